/*
 * Moves a frameless window by left-button drags, filtering events on the window itself. A press
 * stores the cursor's offset from the window position. Later moves with a button held, above the
 * edge widget's lower edge, keep that offset, and a release ends the drag but is passed on.
 */
#include "ui/titledragfilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

titleDragFilter::titleDragFilter(QWidget *pWindow, const QWidget *pEdge)
    : QObject(pWindow)
    , m_pWindow(pWindow)
    , m_pEdge(pEdge)
{
    pWindow->installEventFilter(this);
}

bool titleDragFilter::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pWatched != m_pWindow)
        return false;
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto *pMouse = static_cast<QMouseEvent *>(pEvent);
        if (pMouse->button() != Qt::LeftButton)
            return false;
        m_bDragging = true;
        m_offset = pMouse->globalPos() - m_pWindow->pos();
        pMouse->accept();
        return true;
    }
    case QEvent::MouseMove: {
        auto *pMouse = static_cast<QMouseEvent *>(pEvent);
        // Moves at or below the edge widget's height plus one, in window coordinates, are passed
        // on; the drag stays armed for when the cursor comes back up.
        if (!m_bDragging || pMouse->buttons() == Qt::NoButton || pMouse->pos().y() >= m_pEdge->height() + 1)
            return false;
        m_pWindow->move(pMouse->globalPos() - m_offset);
        pMouse->accept();
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_bDragging = false;
        return false;
    default:
        return false;
    }
}
