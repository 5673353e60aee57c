#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "ui/aboutbackwidget.h"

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
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QVBoxLayout *m_pLayout;
    haveTitleMoveWidgetTitle *m_pTitle;
    QPointer<aboutBackWidget> m_pBackWidget;
    bool m_bCloseBackdrop;
};
