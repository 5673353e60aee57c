/*
 * Gives the combo box a list-view popup parented to itself and a fixed 28-pixel height.
 */
#include "ui/mycombobox.h"

#include <QListView>

myCombobox::myCombobox(QWidget *parent)
    : QComboBox(parent)
{
    setView(new QListView(this));
    setFixedHeight(28);
}
