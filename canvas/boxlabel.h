#pragma once

#include <QColor>
#include <QLabel>

// The text of a box as the canvas shows it: the category colour (from its style sheet) on a
// dark translucent plate, so that the text reads on a picture of any colour, a red car under
// red text included; a dark category colour is lifted until it reads on the plate. The plate
// is painted here, once, with the same alpha on every platform; the label has no other
// background (no window fill).
class boxLabel : public QLabel
{
    Q_OBJECT
public:
    static const QColor kPlateColor;

    explicit boxLabel(QWidget *parent = nullptr);

    // The colour the text is painted in for a category colour.
    static QColor readableOnPlate(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
};
