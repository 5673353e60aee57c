#pragma once

#include <QWidget>

class QLabel;
class QPaintEvent;
class QPushButton;

// Title bar of a framed window: logo block, title label and close button on the dark strip
// named "haveTitleMoveWidget", 45 pixels high. It takes no mouse presses itself, so a press on
// it reaches the framed window, which drags.
class haveTitleMoveWidgetTitle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 45;

    explicit haveTitleMoveWidgetTitle(QWidget *pParent = nullptr);

    QPushButton *closeButton() const { return m_pCloseButton; }
    QLabel *titleLabel() const { return m_pTitleLabel; }

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QPushButton *m_pCloseButton;
    QLabel *m_pTitleLabel;
};
