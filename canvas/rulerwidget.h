#pragma once

#include <QWidget>

// One guide line: a thin blue bar of fixed size (W x 2 horizontal, 2 x H vertical)
// embedded above the boxes. It paints its style-sheet background itself.
class rulerWidget : public QWidget
{
    Q_OBJECT
public:
    rulerWidget(int iWidth, int iHeight, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
