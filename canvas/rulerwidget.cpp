/*
 * A fixed-size bar coloured by its style sheet; paintEvent draws that background through the
 * widget style, which a QWidget subclass needs.
 */
#include "canvas/rulerwidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

rulerWidget::rulerWidget(int iWidth, int iHeight, QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("background-color:#58B6F3;"));
    setFixedSize(iWidth, iHeight);
}

void rulerWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
