#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "ui/aboutbackwidget.h"

class QMouseEvent;
class QPaintEvent;
class QVBoxLayout;
class haveTitleMoveWidgetTitle;

// A frameless, modal window with a dark title bar above a content widget; it is dragged by its
// title bar. While it exists a backdrop darkens the screen behind it. The backdrop is deleted
// with the window; onCloseButton closes it first when the window was built with closeBackdrop.
class haveTitleMoveWidget : public QDialog
{
    Q_OBJECT
public:
    haveTitleMoveWidget(QWidget *pContent, bool bCloseBackdrop, QWidget *pParent = nullptr);
    ~haveTitleMoveWidget() override;

    // Shows "    " (four blanks) followed by the text, left-aligned.
    void setTitle(const QString &strText);

    haveTitleMoveWidgetTitle *titleBar() const { return m_pTitle; }
    aboutBackWidget *backdrop() const { return m_pBackWidget; }

public slots:
    void onCloseButton();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    int m_iDragX = 0;
    int m_iDragY = 0;
    bool m_bDragging = false;
    QVBoxLayout *m_pLayout;
    haveTitleMoveWidgetTitle *m_pTitle;
    QPointer<aboutBackWidget> m_pBackWidget;
    bool m_bCloseBackdrop;
};
