#include "canvas/viewwidget.h"

#include <QColor>
#include <QResizeEvent>
#include <QWheelEvent>

#include "annotation/initsignpicturexml.h"
#include "canvas/myscene.h"
#include "canvas/myview.h"
#include "canvas/pictureread.h"
#include "canvas/picwidget.h"
#include "canvas/rectwidget.h"
#include "canvas/redoundooperation.h"
#include "canvas/sceneshowfilter.h"
#include "canvas/sceneupdate.h"
#include "config/initsystemconfigxml.h"
#include "core/initdata.h"
#include "workspace/stores.h"

viewWidget::viewWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pScene = new myScene(this);
    m_pView = new myView(this, this);
    m_pView->setScene(m_pScene);

    createStores();
    gInitData->bKeepAspect = gSystemConfigXml && gSystemConfigXml->keepAspectParm != 0;
    gPictureRead = new pictureRead(m_pScene, this);
    gSceneShowFilter = new sceneShowFilter(m_pScene, this);
    gSceneUpdate = new sceneUpdate(m_pScene, this);
    gRedoUndoOperation = new redoUndoOperation(m_pScene, this);

    m_pView->setStyleSheet(QStringLiteral("padding:0px;border:0px"));
    m_pView->viewport()->setCursor(Qt::ArrowCursor);
    // Neutral margins: they tint no colour of the picture beside them.
    if (gInitData->bKeepAspect)
        m_pView->setBackgroundBrush(QColor(0x5A, 0x5A, 0x5A));

    connect(m_pScene, &myScene::picturePlaced, this, &viewWidget::onPicturePlaced);
}

double viewWidget::pictureScale()
{
    // A stretched picture has one scale per axis and shows as 100 %, as it always did.
    if (!gInitData->bKeepAspect || gInitData->iPicWidth <= 0 || gInitData->iPicHeight <= 0)
        return 1.0;
    // The fitted size is whole pixels: the axis that fills the view gives the exact scale.
    const QSize shown = gInitData->shownPictureSize();
    return qMax(double(shown.width()) / gInitData->iPicWidth, double(shown.height()) / gInitData->iPicHeight);
}

void viewWidget::onPicturePlaced()
{
    emit pictureScaleChanged(pictureScale());
}

viewWidget::~viewWidget()
{
    // The companions die with this container; their global pointers must not outlive them.
    if (gPictureRead && gPictureRead->parent() == this)
        gPictureRead = nullptr;
    if (gSceneShowFilter && gSceneShowFilter->parent() == this)
        gSceneShowFilter = nullptr;
    if (gSceneUpdate && gSceneUpdate->parent() == this)
        gSceneUpdate = nullptr;
    if (gRedoUndoOperation && gRedoUndoOperation->parent() == this)
        gRedoUndoOperation = nullptr;
    // The scene's boxes go before the companions that reach them.
    delete m_pView;
    m_pView = nullptr;
    delete m_pScene;
    m_pScene = nullptr;
}

void viewWidget::applyModeToScene(bool bEditMode)
{
    // A mode change comes from a button, the list or a tab, with the mouse elsewhere: the
    // guide lines stay hidden until the mouse moves over the canvas and shows where it is.
    m_pScene->showGuides(false);
    m_pScene->background()->setEditCursor(bEditMode);
}

void viewWidget::resizeEvent(QResizeEvent *event)
{
    const int iOldWidth = m_iWidth;
    const int iOldHeight = m_iHeight;
    const QSize oldShown = gInitData->shownPictureSize();
    m_iWidth = event->size().width();
    m_iHeight = event->size().height();
    m_pView->resize(m_iWidth, m_iHeight);
    gInitData->setViewSize(m_iWidth, m_iHeight);
    const QSize newShown = gInitData->shownPictureSize();
    if (iOldWidth > 0 && iOldHeight > 0 && m_iWidth > 0 && m_iHeight > 0 && !oldShown.isEmpty()
        && !newShown.isEmpty() && (iOldWidth != m_iWidth || iOldHeight != m_iHeight)) {
        // Scene units follow the shown picture: after a resize (restore, maximise) the picture
        // and every box, shown, kept in the annotation list or in the history, take the new
        // scale, so saving converts them with the new size to the same picture pixels as before.
        const double dFactorX = double(newShown.width()) / oldShown.width();
        const double dFactorY = double(newShown.height()) / oldShown.height();
        m_pScene->followViewResize(dFactorX, dFactorY);
        if (gSignPictureXml) {
            for (ObjectInfo *pInfo : qAsConst(gSignPictureXml->destInfo.objects))
                scaleSceneEdges(*pInfo, dFactorX, dFactorY);
        }
        if (gRedoUndoOperation)
            gRedoUndoOperation->scaleSnapshots(dFactorX, dFactorY);
    } else {
        m_pScene->placePicture();
    }
    m_pScene->rebuildGuides();
    m_pView->viewport()->update();
    QWidget::resizeEvent(event);
}

void viewWidget::wheelEvent(QWheelEvent *event)
{
    if (m_pScene->isPictureShown() && event->modifiers() == Qt::ControlModifier) {
        // The zoom keeps the picture point under the cursor where it is.
        const QWidget *pViewport = m_pView->viewport();
        const QPoint cursor = pViewport->mapFrom(this, event->position().toPoint());
        const QPointF anchor(qBound(0, cursor.x(), qMax(0, pViewport->width() - 1)),
                             qBound(0, cursor.y(), qMax(0, pViewport->height() - 1)));
        const int iDelta = event->angleDelta().y();
        if (iDelta > 0)
            m_pView->zoomInAt(anchor);
        else if (iDelta < 0)
            m_pView->zoomOutAt(anchor);
    }
    m_pView->viewport()->update();
    event->accept();
}

void viewWidget::leaveEvent(QEvent *event)
{
    m_pScene->showGuides(false);
    m_pScene->pointerLeft();
    QWidget::leaveEvent(event);
}
