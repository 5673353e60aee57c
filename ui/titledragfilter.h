#pragma once

#include <QObject>
#include <QPoint>

class QEvent;
class QWidget;

// Moves a frameless window by a left-button drag, as a title bar would. Installed on the window
// itself: a press on the window (or on a child that leaves the mouse alone, such as a label)
// records the cursor offset from the window's top-left corner; while a button is held, moves
// above the lower edge of the given edge widget (the title bar or title label) keep that offset;
// the release ends the drag. Children that take the mouse (buttons, text boxes) never start one.
class titleDragFilter : public QObject
{
    Q_OBJECT
public:
    // Watches pWindow (and is owned by it); pEdge's height bounds the area that drags.
    titleDragFilter(QWidget *pWindow, const QWidget *pEdge);

    bool isDragging() const { return m_bDragging; }

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    QWidget *m_pWindow;
    const QWidget *m_pEdge;
    QPoint m_offset;
    bool m_bDragging = false;
};
