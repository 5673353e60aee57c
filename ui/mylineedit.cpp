/*
 * Only fixes the edit's height at 28 pixels; everything else is plain QLineEdit.
 */
#include "ui/mylineedit.h"

myLineEdit::myLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFixedHeight(28);
}
