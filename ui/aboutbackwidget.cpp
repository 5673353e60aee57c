/*
 * Sets up the backdrop window's flags, opacity and geometry and hands its painting to the shared
 * style painter.
 */
#include "ui/aboutbackwidget.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/widgetfactory.h"

aboutBackWidget::aboutBackWidget(QWidget *pParent)
    : QWidget(pParent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("aboutBackWidget"));
    setWindowOpacity(0.7);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without a primary screen the window keeps its default size and position.
    if (const QScreen *pScreen = QGuiApplication::primaryScreen()) {
        const QRect area = pScreen->availableGeometry();
        setFixedSize(area.size());
        move(area.topLeft());
    }
}

void aboutBackWidget::paintEvent(QPaintEvent *)
{
    widgetFactory::paintStyleBackground(this);
}
