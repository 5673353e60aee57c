#include "canvas/myview.h"

#include <QGraphicsProxyWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "canvas/myscene.h"
#include "canvas/picwidget.h"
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
    // Zoom steps place their anchor themselves (zoomAround): the view's own under-mouse
    // anchor re-measures the point at every step and lets it drift.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    // The picture covers the view; the background is filled in drawBackground only where it
    // does not, so a repaint (every guide-line move) does not fill the whole view twice.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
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
    emit editModeMsg(gInitData->bEditMode);
}

void myView::onChangeBigScale()
{
    // From the toolbar buttons the view keeps its centre.
    zoomInAt(QRectF(viewport()->rect()).center());
}

void myView::onChangeSmallScale()
{
    zoomOutAt(QRectF(viewport()->rect()).center());
}

void myView::zoomInAt(const QPointF &viewportPos)
{
    // Move mode first: the view replays the last mouse move after it scrolls, and that must
    // not place the guide lines of edit mode.
    gInitData->bEditMode = false;
    applyMode();
    zoomAround(kZoomStep, viewportPos);
    ++m_iZoomLevel;
    emit scaleMsg(m_iZoomLevel);
}

void myView::zoomOutAt(const QPointF &viewportPos)
{
    if (m_iZoomLevel <= 0)
        return;
    zoomAround(1.0 / kZoomStep, viewportPos);
    --m_iZoomLevel;
    if (m_iZoomLevel == 0) {
        if (!gInitData->bRawView)
            gInitData->bEditMode = true;
        applyMode();
    }
    emit scaleMsg(m_iZoomLevel);
}

QPointF myView::anchorScenePoint(const QPointF &viewportPos) const
{
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (m_bAnchorValid && viewportPos == m_anchorViewport && scroll == m_anchorScroll)
        return m_anchorScene;
    return viewportTransform().inverted().map(viewportPos);
}

void myView::zoomAround(double dFactor, const QPointF &viewportPos)
{
    const QPointF scenePoint = anchorScenePoint(viewportPos);
    if (dFactor < 1.0 && m_iZoomLevel == 1) {
        // Repeated 1.1 and 1/1.1 steps drift; level 0 is exactly the fitted state.
        resetTransform();
    } else {
        scale(dFactor, dFactor);
    }
    // The scroll bars move in whole pixels: the point lands within half a pixel, and the
    // next step at the same place starts again from the same scene point.
    const QPointF shift = viewportTransform().map(scenePoint) - viewportPos;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(shift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(shift.y()));
    m_anchorScene = scenePoint;
    m_anchorViewport = viewportPos;
    m_anchorScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_bAnchorValid = true;
}

void myView::onAdaptScale()
{
    resetTransform();
    m_bAnchorValid = false;
    if (!gInitData->bRawView)
        gInitData->bEditMode = true;
    m_iZoomLevel = 0;
    applyMode();
    emit scaleMsg(0);
}

void myView::onEidtUpdate()
{
    if (m_iZoomLevel <= 0 || gInitData->bRawView) {
        // The mode button may show a change that did not happen.
        emit editModeMsg(gInitData->bEditMode);
        return;
    }
    gInitData->bEditMode = !gInitData->bEditMode;
    applyMode();
}

void myView::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (m_pContainer) {
        const picWidget *pPicture = m_pContainer->scene()->background();
        const QGraphicsProxyWidget *pProxy = pPicture->graphicsProxyWidget();
        const bool bOpaque = pPicture->isVisible() && !pPicture->displayPicture().isNull()
            && !pPicture->displayPicture().hasAlphaChannel();
        if (bOpaque && pProxy && pProxy->sceneBoundingRect().contains(rect))
            return;
    }
    // The margins around a picture that keeps its proportions take the view's background
    // brush (a neutral grey, painted by the base class), else the viewport's own colour.
    if (backgroundBrush().style() == Qt::NoBrush)
        painter->fillRect(rect, viewport()->palette().brush(viewport()->backgroundRole()));
    QGraphicsView::drawBackground(painter, rect);
}

void myView::mousePressEvent(QMouseEvent *event)
{
    // The middle button drags the picture in either mode; the scene never sees it.
    if (event->button() == Qt::MiddleButton) {
        m_bPanning = true;
        m_panLast = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void myView::mouseMoveEvent(QMouseEvent *event)
{
    viewport()->update();
    if (m_bPanning) {
        const QPoint delta = event->pos() - m_panLast;
        m_panLast = event->pos();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void myView::mouseReleaseEvent(QMouseEvent *event)
{
    viewport()->update();
    if (m_bPanning && event->button() == Qt::MiddleButton) {
        m_bPanning = false;
        viewport()->setCursor(gInitData->bEditMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
        event->accept();
        return;
    }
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
