#include "canvas/boxlabel.h"

#include <QPainter>

const QColor boxLabel::kPlateColor(0, 0, 0, 170);

boxLabel::boxLabel(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A tag read from a file is shown as it is, never as markup.
    setTextFormat(Qt::PlainText);
}

QColor boxLabel::readableOnPlate(const QColor &color)
{
    // A dark category colour is lifted to a lightness that reads on the plate; its hue and
    // saturation stay, so the category is still told by its colour.
    const double kMinLightness = 0.6;
    if (!color.isValid() || color.lightnessF() >= kMinLightness)
        return color;
    return QColor::fromHslF(color.hslHueF() < 0 ? 0 : color.hslHueF(), color.hslSaturationF(), kMinLightness);
}

void boxLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPlateColor);
    painter.setFont(font());
    painter.setPen(readableOnPlate(palette().color(foregroundRole())));
    painter.drawText(contentsRect(), int(alignment()), text());
}
