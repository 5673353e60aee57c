#pragma once

#include <QWidget>

class QPaintEvent;

// The screen-dimming backdrop behind a framed window: a frameless, 70 % opaque window named
// "aboutBackWidget" (the style sheet paints it black) that covers the available area of the
// primary screen.
class aboutBackWidget : public QWidget
{
    Q_OBJECT
public:
    explicit aboutBackWidget(QWidget *pParent = nullptr);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
};
