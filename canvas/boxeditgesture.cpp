/*
 * Lets the user move or resize a canvas box by Shift-dragging it, with the geometry worked out in
 * whole picture pixels. press() uses boxAt() to pick the box and the part under the pointer. It
 * stores the press point and the box's starting pixel rectangle. Each move() rebuilds the
 * rectangle from that start plus the pointer's offset in adjusted() and writes it back through
 * applyPixelRect(). release() applies the last position, ends the gesture and pushes one undo step
 * if the rectangle changed. m_pBox is a QPointer, so a box deleted mid-drag ends the gesture.
 * hover() and clearHover() handle only the cursor.
 */
#include "canvas/boxeditgesture.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>

#include <cmath>

#include "annotation/scenegeometry.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/myscene.h"
#include "canvas/picwidget.h"
#include "canvas/redoundooperation.h"
#include "canvas/rulerwidget.h"
#include "canvas/sceneupdate.h"
#include "core/initdata.h"

boxEditGesture::boxEditGesture(myScene *pScene)
    : m_pScene(pScene)
{
}

double boxEditGesture::grabDistance() const
{
    const QList<QGraphicsView *> views = m_pScene->views();
    // m11 is the horizontal scale of the first view. At zoom 2, the 6 screen pixels become 3 scene
    // units. With no view, or a scale that is not positive, the distance stays 6.
    const double dScale = views.isEmpty() ? 1.0 : views.first()->transform().m11();
    return dScale > 0.0 ? kGrabPixels / dScale : kGrabPixels;
}

myQGraphicsWidget *boxEditGesture::wrapperOf(const rectWidget *pBox)
{
    const QGraphicsProxyWidget *pProxy = pBox ? pBox->graphicsProxyWidget() : nullptr;
    // The wrapper is the parent of the box's proxy. A null box, a box without a proxy, or a parent
    // of another type gives nullptr.
    return pProxy ? qobject_cast<myQGraphicsWidget *>(pProxy->parentWidget()) : nullptr;
}

rectWidget *boxEditGesture::boxAt(const QPointF &scenePoint, int *pPart) const
{
    *pPart = None;
    const double dGrab = grabDistance();
    QList<rectWidget *> candidates;
    for (rectWidget *pBox : m_pScene->boxWidgets()) {
        // Boxes the category filter hides, and boxes without a place in the scene, cannot be
        // taken by the mouse.
        if (pBox->isHidden() || !wrapperOf(pBox))
            continue;
        // The box rectangle is grown by the grab distance on every side, so a press just outside
        // an edge still takes that edge.
        if (pBox->left - dGrab <= scenePoint.x() && scenePoint.x() <= pBox->right + dGrab
            && pBox->top - dGrab <= scenePoint.y() && scenePoint.y() <= pBox->bottom + dGrab)
            candidates.append(pBox);
    }
    rectWidget *pBox = sceneUpdate::innermost(candidates);
    if (!pBox)
        return nullptr;

    // A small box keeps an inside that moves it: the edge zones take at most a quarter each.
    const double dGrabX = qMin(dGrab, (pBox->right - pBox->left) / 4.0);
    const double dGrabY = qMin(dGrab, (pBox->bottom - pBox->top) / 4.0);
    const double dLeft = std::fabs(scenePoint.x() - pBox->left);
    const double dRight = std::fabs(scenePoint.x() - pBox->right);
    const double dTop = std::fabs(scenePoint.y() - pBox->top);
    const double dBottom = std::fabs(scenePoint.y() - pBox->bottom);
    int iPart = None;
    // A point outside the box, inside the grab margin, always counts as an edge. The nearer side
    // wins, and a tie goes to left (or top). For box 100..200 x 50..150 with a grab of 6, point
    // (103, 100) gives LeftEdge, and (150, 100) gives no bit, hence Whole. qMax(..., 0) keeps an
    // inverted box from having a negative zone.
    if (qMin(dLeft, dRight) <= qMax(dGrabX, 0.0) || scenePoint.x() < pBox->left || scenePoint.x() > pBox->right)
        iPart |= dLeft <= dRight ? LeftEdge : RightEdge;
    if (qMin(dTop, dBottom) <= qMax(dGrabY, 0.0) || scenePoint.y() < pBox->top || scenePoint.y() > pBox->bottom)
        iPart |= dTop <= dBottom ? TopEdge : BottomEdge;
    *pPart = iPart == None ? int(Whole) : iPart;
    return pBox;
}

Qt::CursorShape boxEditGesture::cursorFor(int iPart)
{
    // Every value not listed, None included, gives the arrow.
    switch (iPart) {
    case Whole:
        return Qt::SizeAllCursor;
    case LeftEdge:
    case RightEdge:
        return Qt::SizeHorCursor;
    case TopEdge:
    case BottomEdge:
        return Qt::SizeVerCursor;
    case LeftEdge | TopEdge:
    case RightEdge | BottomEdge:
        return Qt::SizeFDiagCursor;
    case RightEdge | TopEdge:
    case LeftEdge | BottomEdge:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QRect boxEditGesture::pixelRect(const rectWidget &box)
{
    // Goes through the current data model's geometry, so the result depends on the picture now
    // shown.
    return SceneGeometry::fromDataModel().pixelRect(toObjectInfo(box));
}

void boxEditGesture::applyPixelRect(rectWidget *pBox, const QRect &pixels)
{
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    // Each pixel corner is turned into scene units. The pixel texts then take the same integers,
    // so the file holds exactly these pixels, with no scene-to-pixel rounding.
    pBox->setRect(geometry.pixelToSceneX(pixels.left()), geometry.pixelToSceneY(pixels.top()),
                  geometry.pixelToSceneX(pixels.right()), geometry.pixelToSceneY(pixels.bottom()));
    pBox->pixelCoordsValid = true;
    pBox->pixelXmin = QString::number(pixels.left());
    pBox->pixelYmin = QString::number(pixels.top());
    pBox->pixelXmax = QString::number(pixels.right());
    pBox->pixelYmax = QString::number(pixels.bottom());
    // Without a wrapper, only the widget's own data changes.
    if (myQGraphicsWidget *pItem = wrapperOf(pBox))
        pItem->setPos(pBox->left, pBox->top);
}

bool boxEditGesture::press(const QPointF &scenePoint, Qt::KeyboardModifiers modifiers)
{
    // A picture size that is not positive is refused here because adjusted() scales by it and
    // clamps to size - 1.
    if (!(modifiers & Qt::ShiftModifier) || !m_pScene->isPictureShown() || !gInitData->bEditMode
        || gInitData->iPicWidth <= 0 || gInitData->iPicHeight <= 0)
        return false;
    int iPart = None;
    rectWidget *pBox = boxAt(scenePoint, &iPart);
    if (!pBox)
        return false;
    m_pBox = pBox;
    m_iPart = iPart;
    m_pressPoint = scenePoint;
    // Every move adds its offset to this start, so rounding from earlier moves never adds up.
    m_startPixels = pixelRect(*pBox);
    showSize();
    return true;
}

void boxEditGesture::showSize() const
{
    // The status bar follows the box while it changes; an invalid size when no box does.
    QSize span;
    if (m_pBox) {
        const QRect pixels = pixelRect(*m_pBox);
        // The span is right - left, not QRect::width(). Pixels 10 to 59 give 49. With no box, the
        // default QSize is invalid.
        span = QSize(pixels.right() - pixels.left(), pixels.bottom() - pixels.top());
    }
    emit m_pScene->boxSizeMsg(span);
}

QRect boxEditGesture::adjusted(const QPointF &scenePoint) const
{
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    const int iPicWidth = geometry.iPicWidth;
    const int iPicHeight = geometry.iPicHeight;
    // The pointer's offset in picture pixels. With a picture 2,000 px wide over a scene 1,000
    // units wide, a move of 3.3 units gives 6.6, rounded to 7.
    const int iDx = qRound((scenePoint.x() - m_pressPoint.x()) * iPicWidth / geometry.dSceneWidth);
    const int iDy = qRound((scenePoint.y() - m_pressPoint.y()) * iPicHeight / geometry.dSceneHeight);
    // The smallest pixel span that is still kMinSceneSize scene units.
    const int iMinWidth = qMax(1, int(std::ceil(kMinSceneSize * iPicWidth / geometry.dSceneWidth - 1e-9)));
    const int iMinHeight = qMax(1, int(std::ceil(kMinSceneSize * iPicHeight / geometry.dSceneHeight - 1e-9)));

    // The picture's edges as an annotation file can hold them: 1 to size - 1.
    const int iMaxX = iPicWidth - 1;
    const int iMaxY = iPicHeight - 1;
    int iLeft = m_startPixels.left();
    int iRight = m_startPixels.right();
    int iTop = m_startPixels.top();
    int iBottom = m_startPixels.bottom();
    if (m_iPart == Whole) {
        const int iWidth = iRight - iLeft;
        const int iHeight = iBottom - iTop;
        // Moving keeps the size and clamps the position to 1..max - size. A 100 px wide box at 850
        // in a 1,000 px picture, moved by +100, stops at min(950, 899) = 899, so its right edge is
        // 999.
        iLeft = qMax(1, qMin(iLeft + iDx, iMaxX - iWidth));
        iTop = qMax(1, qMin(iTop + iDy, iMaxY - iHeight));
        iRight = iLeft + iWidth;
        iBottom = iTop + iHeight;
    } else {
        // A dragged edge stays inside the picture and at least the minimum span from the opposite
        // edge. Left 100, right 110, minimum 10 and iDx +20 give min(120, 100) = 100.
        if (m_iPart & LeftEdge)
            iLeft = qMax(1, qMin(iLeft + iDx, iRight - iMinWidth));
        if (m_iPart & RightEdge)
            iRight = qMin(iMaxX, qMax(iRight + iDx, iLeft + iMinWidth));
        if (m_iPart & TopEdge)
            iTop = qMax(1, qMin(iTop + iDy, iBottom - iMinHeight));
        if (m_iPart & BottomEdge)
            iBottom = qMin(iMaxY, qMax(iBottom + iDy, iTop + iMinHeight));
    }
    return QRect(QPoint(iLeft, iTop), QPoint(iRight, iBottom));
}

void boxEditGesture::move(const QPointF &scenePoint)
{
    if (!m_pBox)
        return;
    const QRect pixels = adjusted(scenePoint);
    // The box is written only when its pixel rectangle changes, so pointer moves within a pixel
    // leave it untouched.
    if (pixels != pixelRect(*m_pBox))
        applyPixelRect(m_pBox, pixels);
    showSize();
}

bool boxEditGesture::release(const QPointF &scenePoint)
{
    // Also false when the box was deleted during the drag, since the QPointer is then null.
    if (!m_pBox)
        return false;
    // The release point counts as a last move. The box is cleared before showSize(), so listeners
    // get the invalid size that ends the readout.
    move(scenePoint);
    const bool bChanged = pixelRect(*m_pBox) != m_startPixels;
    m_pBox = nullptr;
    m_iPart = None;
    showSize();
    // One undo step per gesture, and none when the box ends where it started.
    if (bChanged && gRedoUndoOperation)
        gRedoUndoOperation->push();
    return true;
}

void boxEditGesture::hover(const QPointF &scenePoint, bool bShiftHeld)
{
    // Without Shift, a shown picture or edit mode, no box may show a move or size cursor.
    if (!bShiftHeld || !m_pScene->isPictureShown() || !gInitData->bEditMode) {
        clearHover();
        return;
    }
    int iPart = None;
    if (!boxAt(scenePoint, &iPart)) {
        clearHover();
        return;
    }
    m_bCursorShown = true;
    m_shownCursor = cursorFor(iPart);
    applyCursor(m_shownCursor);
}

void boxEditGesture::clearHover()
{
    // Only a cursor this gesture set is reset: back to the arrow in edit mode, or the open hand
    // otherwise.
    if (!m_bCursorShown)
        return;
    m_bCursorShown = false;
    applyCursor(gInitData->bEditMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
}

void boxEditGesture::applyCursor(Qt::CursorShape shape)
{
    // A proxy takes the cursor of its widget when the mouse is over it, and the view shows the
    // cursor of the topmost item that has one: the guide lines (always under the mouse), a box
    // or the picture. All of them carry the cursor to show.
    QList<QWidget *> widgets{m_pScene->background(), m_pScene->horizontalGuide(), m_pScene->verticalGuide()};
    for (rectWidget *pBox : m_pScene->boxWidgets())
        widgets.append(pBox);
    for (QWidget *pWidget : qAsConst(widgets)) {
        // The background or a guide may be missing; those entries are skipped.
        if (!pWidget)
            continue;
        pWidget->setCursor(shape);
        if (QGraphicsProxyWidget *pProxy = pWidget->graphicsProxyWidget())
            pProxy->setCursor(shape);
    }
    // Without a mouse move (Shift pressed or let go) the view does not look again.
    for (QGraphicsView *pView : m_pScene->views())
        pView->viewport()->setCursor(shape);
}

Qt::CursorShape boxEditGesture::shownCursor() const
{
    // The last cursor set by hover(), as long as clearHover() has not reset it.
    return m_bCursorShown ? m_shownCursor : Qt::ArrowCursor;
}
