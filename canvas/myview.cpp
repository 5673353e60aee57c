#include "canvas/myview.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include "canvas/viewwidget.h"
#include "core/initdata.h"

namespace {
const double kZoomStep = 1.1;
}

myView::myView(viewWidget *pContainer, QWidget *parent)
    : QGraphicsView(parent)
    , m_pContainer(pContainer)
{
    setRenderHint(QPainter::Antialiasing, false);
    setDragMode(QGraphicsView::RubberBandDrag);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

void myView::applyMode()
{
    if (gInitData->bEditMode) {
        if (m_pContainer)
            m_pContainer->applyModeToScene(true);
        setDragMode(QGraphicsView::RubberBandDrag);
        viewport()->setCursor(Qt::ArrowCursor);
    } else {
        if (m_pContainer)
            m_pContainer->applyModeToScene(false);
        setDragMode(QGraphicsView::ScrollHandDrag);
        viewport()->setCursor(Qt::OpenHandCursor);
    }
    viewport()->update();
}

void myView::onChangeBigScale()
{
    // The under-mouse anchor keeps the point under the cursor in place when the wheel zooms;
    // from the toolbar buttons the view keeps its centre.
    scale(kZoomStep, kZoomStep);
    ++m_iZoomLevel;
    gInitData->bEditMode = false;
    applyMode();
    emit scaleMsg(m_iZoomLevel);
}

void myView::onChangeSmallScale()
{
    if (m_iZoomLevel <= 0)
        return;
    scale(1.0 / kZoomStep, 1.0 / kZoomStep);
    --m_iZoomLevel;
    if (m_iZoomLevel == 0) {
        // Repeated 1.1 and 1/1.1 steps drift; level 0 is exactly the fitted state.
        resetTransform();
        if (!gInitData->bRawView)
            gInitData->bEditMode = true;
        applyMode();
    }
    emit scaleMsg(m_iZoomLevel);
}

void myView::onAdaptScale()
{
    resetTransform();
    if (!gInitData->bRawView)
        gInitData->bEditMode = true;
    m_iZoomLevel = 0;
    applyMode();
    emit scaleMsg(0);
}

void myView::onEidtUpdate()
{
    if (m_iZoomLevel <= 0 || gInitData->bRawView)
        return;
    gInitData->bEditMode = !gInitData->bEditMode;
    applyMode();
}

void myView::mouseMoveEvent(QMouseEvent *event)
{
    viewport()->update();
    QGraphicsView::mouseMoveEvent(event);
}

void myView::mouseReleaseEvent(QMouseEvent *event)
{
    viewport()->update();
    QGraphicsView::mouseReleaseEvent(event);
}

void myView::wheelEvent(QWheelEvent *event)
{
    // Ctrl+wheel belongs to the container's zoom, also when the zoomed view could scroll.
    if (event->modifiers() == Qt::ControlModifier) {
        event->ignore();
        return;
    }
    QGraphicsView::wheelEvent(event);
}
