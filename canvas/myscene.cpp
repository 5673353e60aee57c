/*
 * Holds the background picture, the boxes, two guide lines and the right-button menu of the
 * canvas. Each widget is wrapped by embedWidget() in a proxy inside a myQGraphicsWidget. The z
 * value stacks them: picture 0, boxes 1, guides 2. Boxes sit in two parallel lists: m_boxWidgets
 * holds every rectWidget, including detached ones that have no wrapper, and m_boxItems holds the
 * wrappers. Mouse presses go first to the Shift edit gesture, then to rubber-band drawing, which
 * makes a box on release. Menu and direct commands act on gSceneUpdate's target after hitTest()
 * has gathered the boxes under the point.
 */
#include "canvas/myscene.h"

#include <QAction>
#include <QGraphicsGridLayout>
#include <QGraphicsView>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>

#include <cmath>

#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "canvas/boxeditgesture.h"
#include "canvas/menucmd.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/myview.h"
#include "canvas/picwidget.h"
#include "canvas/rectwidget.h"
#include "canvas/redoundooperation.h"
#include "canvas/rulerwidget.h"
#include "canvas/sceneupdate.h"
#include "canvas/viewwidget.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initsystemconfigxml.h"
#include "core/appfolder.h"
#include "core/initdata.h"

myScene::myScene(viewWidget *pContainer)
    : QGraphicsScene(pContainer)
    , m_pContainer(pContainer)
    , m_pEditGesture(new boxEditGesture(this))
{
    // The background sits lowest (z 0) and stays hidden until a picture is shown.
    m_pBackground = new picWidget;
    m_pBackgroundItem = embedWidget(m_pBackground, 0);
    m_pBackground->hide();
}

myScene::~myScene()
{
    // Boxes are torn down before the gesture, and leftover menu records are freed with them.
    clearSceneObject();
    freeMenuCommands();
    delete m_pEditGesture;
}

myQGraphicsWidget *myScene::embedWidget(QWidget *pWidget, qreal dZValue)
{
    // Device-coordinate caching keeps the widget's rendering between repaints. The zero-margin
    // grid makes the wrapper exactly as large as the widget.
    QGraphicsProxyWidget *pProxy = addWidget(pWidget);
    pProxy->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    auto *pGrid = new QGraphicsGridLayout;
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->addItem(pProxy, 0, 0, 1, 1);
    auto *pItem = new myQGraphicsWidget(this);
    pItem->setLayout(pGrid);
    pItem->setZValue(dZValue);
    addItem(pItem);
    return pItem;
}

void myScene::destroyWrapper(myQGraphicsWidget *pItem)
{
    // The proxies would delete their widgets with them; the box widget (and the label it
    // owns) belongs to the box-widget list, so each is taken out of its proxy first and
    // destroyed (or kept) by the list.
    const auto release = [](QGraphicsProxyWidget *pProxy) {
        if (pProxy && pProxy->widget()) {
            QWidget *pWidget = pProxy->widget();
            pProxy->setWidget(nullptr);
            pWidget->hide();
        }
    };
    if (QGraphicsLayout *pLayout = pItem->layout()) {
        for (int i = 0; i < pLayout->count(); ++i) {
            auto *pProxy = dynamic_cast<QGraphicsProxyWidget *>(pLayout->itemAt(i));
            if (!pProxy)
                continue;
            // Child proxies (the box's label from embedBox()) are emptied before their parent, so
            // no widget goes down with a proxy.
            for (QGraphicsItem *pChild : pProxy->childItems())
                release(dynamic_cast<QGraphicsProxyWidget *>(pChild));
            release(pProxy);
        }
    }
    removeItem(pItem);
    delete pItem;
}

myQGraphicsWidget *myScene::embedBox(rectWidget *pBox)
{
    myQGraphicsWidget *pItem = embedWidget(pBox, 1);
    // The wrapper is placed at the box's scene left and top. The box's geometry is fixed at this
    // moment, which is why followViewResize() embeds it again.
    pItem->setPos(pBox->left, pBox->top);
    pItem->setBoxId(pBox->boxId());
    pItem->setCategory(pBox->category());
    // The label lies on the box, in an item of its own that the view's zoom does not scale:
    // it reads the same at every zoom level and hides with the box (category filter).
    auto *pLabelProxy = new QGraphicsProxyWidget(pBox->graphicsProxyWidget());
    pLabelProxy->setWidget(pBox->label());
    pLabelProxy->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    // The mouse works on the box and the picture beneath, never on the text.
    pLabelProxy->setAcceptedMouseButtons(Qt::NoButton);
    pLabelProxy->setAcceptHoverEvents(false);
    // Two units in from the box's top-left corner, in the parent proxy's coordinates.
    pLabelProxy->setPos(2, 2);
    // A new box follows the scene's current label setting rather than its own default.
    pBox->setLabelShown(m_bLabelsShown);
    return pItem;
}

void myScene::onSetShowPic(const QString &strFile)
{
    // The flag is set before loading because the menu, the mouse handlers and the draft keeper all
    // check it.
    m_bPictureShown = true;
    m_pBackground->show();
    // The picture is chosen with the mouse elsewhere (the list, the paint button).
    showGuides(false);
    loadBackground(strFile);
}

void myScene::showDefaultPicture()
{
    m_pBackground->show();
    // The default picture carries no boxes. With the flag false, no box can be drawn and no menu
    // can open on it, and the cursor readout is cleared.
    clearSceneObject();
    showGuides(false);
    m_bPictureShown = false;
    loadBackground(appFolder() + QStringLiteral("/data/pic/dufaultPic.jpg"));
    emit cursorPixelMsg(QPoint(), false);
}

void myScene::loadBackground(const QString &strPath)
{
    m_pBackground->loadPicture(strPath, gInitData->iViewWidth, gInitData->iViewHeight);
    placePicture();
}

QRectF myScene::pictureArea() const
{
    return QRectF(QPointF(0, 0), QSizeF(gInitData->shownPictureSize()));
}

void myScene::placePicture()
{
    // A negative view size counts as 0.
    const QSize view(qMax(0, gInitData->iViewWidth), qMax(0, gInitData->iViewHeight));
    const QSize shown = gInitData->shownPictureSize();
    // Whole view pixels of margin, so the picture's pixels fall on the screen's.
    const QRectF rect(-((view.width() - shown.width()) / 2), -((view.height() - shown.height()) / 2), view.width(),
                      view.height());
    // The picture sits at scene origin, and the rect adds half the spare room on each side using
    // integer division. For a view of 800x600 and a shown picture of 701x600, the rect is (-49, 0,
    // 800, 600), not (-49.5, 0, …).
    setSceneRect(rect);
    // Every view gets the same rect, so none scrolls past the view-sized area.
    for (QGraphicsView *pView : views())
        pView->setSceneRect(rect);
    // The guides exist only after rebuildGuides(). They are moved so they still start at the new
    // left and top margins.
    if (m_pHorizontalItem) {
        m_pHorizontalItem->setPos(rect.left(), m_lastGuidePoint.y());
        m_pVerticalItem->setPos(m_lastGuidePoint.x(), rect.top());
    }
    emit picturePlaced();
}

void myScene::addBox(const CurrentBoxInfo &box, bool bRegisterInDocument, bool bSuppressUndo)
{
    auto *pBox = new rectWidget(box);
    // Each box gets a fresh id, which its wrapper copies so the two can be matched.
    pBox->setBoxId(newBoxId());

    myQGraphicsWidget *pItem = embedBox(pBox);

    m_boxWidgets.append(pBox);
    m_boxItems.append(pItem);

    // bRegisterInDocument adds the box's record to the document. bSuppressUndo skips recording an
    // undo state for this addition.
    if (bRegisterInDocument && gSignPictureXml)
        gSignPictureXml->addDestObject(toObjectInfo(*pBox));
    if (!bSuppressUndo && gRedoUndoOperation)
        gRedoUndoOperation->push();
}

// A detached box joins only the widget list, with no wrapper. It counts in boxRecords() and
// hitTest() but is not placed in the scene, and followViewResize() rescales its edges without
// embedding it.
rectWidget *myScene::addDetachedBox(const CurrentBoxInfo &box)
{
    auto *pBox = new rectWidget(box);
    pBox->setBoxId(newBoxId());
    m_boxWidgets.append(pBox);
    return pBox;
}

// Each predicate applies to its own list. Entries are erased before anything is destroyed, so
// neither list ever holds a dead pointer.
void myScene::removeBoxes(const std::function<bool(const myQGraphicsWidget &)> &itemMatch,
                          const std::function<bool(const rectWidget &)> &widgetMatch)
{
    QList<myQGraphicsWidget *> doomedItems;
    for (auto it = m_boxItems.begin(); it != m_boxItems.end();) {
        if (itemMatch(**it)) {
            doomedItems.append(*it);
            it = m_boxItems.erase(it);
        } else {
            ++it;
        }
    }
    for (myQGraphicsWidget *pItem : qAsConst(doomedItems))
        destroyWrapper(pItem);

    QList<rectWidget *> doomedWidgets;
    for (auto it = m_boxWidgets.begin(); it != m_boxWidgets.end();) {
        if (widgetMatch(**it)) {
            doomedWidgets.append(*it);
            it = m_boxWidgets.erase(it);
        } else {
            ++it;
        }
    }
    // Widgets are deleted only after their wrappers have released them, so no proxy deletes one a
    // second time.
    qDeleteAll(doomedWidgets);
}

void myScene::clearSceneObject()
{
    removeBoxes([](const myQGraphicsWidget &) { return true; }, [](const rectWidget &) { return true; });
}

// Edges are inclusive, so a point on a border hits. Every overlapping box is collected in list
// order, and the count is returned.
int myScene::hitTest(const QPointF &point)
{
    m_hitBoxes.clear();
    for (rectWidget *pBox : qAsConst(m_boxWidgets)) {
        if (pBox->left <= point.x() && point.x() <= pBox->right && pBox->top <= point.y()
            && point.y() <= pBox->bottom)
            m_hitBoxes.append(pBox);
    }
    return m_hitBoxes.size();
}

QList<ObjectInfo> myScene::boxRecords() const
{
    // One record per widget in list order, detached boxes included.
    QList<ObjectInfo> records;
    records.reserve(m_boxWidgets.size());
    for (const rectWidget *pBox : m_boxWidgets)
        records.append(toObjectInfo(*pBox));
    return records;
}

BoxSet myScene::boxSet() const
{
    BoxSet set;
    set.boxes = boxRecords();
    set.picture = m_pBackground->fullPicture();
    set.geometry = SceneGeometry::fromDataModel();
    return set;
}

// Each box's scene edges are scaled by the view's factors. For example, a width change from 800 to
// 1200 gives dFactorX 1.5, and a left edge of 100 becomes 150.
void myScene::followViewResize(double dFactorX, double dFactorY)
{
    for (rectWidget *pBox : qAsConst(m_boxWidgets)) {
        pBox->setRect(pBox->left * dFactorX, pBox->top * dFactorY, pBox->right * dFactorX, pBox->bottom * dFactorY);
        // For a drawn box the pixel texts are kept equal to the new scene edges, with 6
        // significant digits. Boxes read from a file keep their pixel texts.
        if (!pBox->pixelCoordsValid) {
            // Drawn boxes carry their scene edges as their pixel texts.
            pBox->pixelXmin = QString::number(pBox->left, 'g', 6);
            pBox->pixelYmin = QString::number(pBox->top, 'g', 6);
            pBox->pixelXmax = QString::number(pBox->right, 'g', 6);
            pBox->pixelYmax = QString::number(pBox->bottom, 'g', 6);
        }
        // The embedding keeps the size it was made with: the box is embedded afresh, as a new
        // box would be, or it would be painted clipped to its old size.
        QGraphicsProxyWidget *pProxy = pBox->graphicsProxyWidget();
        auto *pOld = pProxy ? dynamic_cast<myQGraphicsWidget *>(pProxy->parentItem()) : nullptr;
        // The new wrapper takes the old one's slot in m_boxItems, so the two lists keep their
        // order. A detached box finds no wrapper and is skipped here.
        const int iItem = m_boxItems.indexOf(pOld);
        if (iItem < 0)
            continue;
        // Re-embedding can change visibility, so the hidden state is saved and set again
        // afterwards. A box hidden by the category filter stays hidden.
        const bool bHidden = pBox->isHidden();
        destroyWrapper(pOld);
        myQGraphicsWidget *pItem = embedBox(pBox);
        pBox->setVisible(!bHidden);
        m_boxItems[iItem] = pItem;
    }
    // The last guide point scales with the boxes, so the guides stay over the same spot of the
    // picture.
    m_lastGuidePoint = QPointF(m_lastGuidePoint.x() * dFactorX, m_lastGuidePoint.y() * dFactorY);
    m_pBackground->setDisplaySize(QSize(gInitData->iViewWidth, gInitData->iViewHeight));
    placePicture();
}

void myScene::setLabelsShown(bool bShown)
{
    // The setting is stored so boxes embedded later pick it up in embedBox().
    m_bLabelsShown = bShown;
    for (rectWidget *pBox : qAsConst(m_boxWidgets))
        pBox->setLabelShown(bShown);
}

void myScene::pointerLeft()
{
    emit cursorPixelMsg(QPoint(), false);
}

// Both ends are converted to picture pixels before subtracting. The absolute values make the drag
// direction irrelevant.
QSize myScene::pixelSpan(const QPointF &from, const QPointF &to)
{
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    return QSize(qAbs(geometry.sceneToPixelX(to.x()) - geometry.sceneToPixelX(from.x())),
                 qAbs(geometry.sceneToPixelY(to.y()) - geometry.sceneToPixelY(from.y())));
}

void myScene::rebuildGuides()
{
    // The previous wrappers are deleted before new guides are made at the current view size.
    if (m_pHorizontalItem) {
        delete m_pHorizontalItem;
        delete m_pVerticalItem;
    }
    const int iWidth = qMax(0, gInitData->iViewWidth);
    const int iHeight = qMax(0, gInitData->iViewHeight);
    // One line is the view's full width and 2 high, the other 2 wide and the view's full height.
    m_pHorizontalGuide = new rulerWidget(iWidth, 2);
    m_pVerticalGuide = new rulerWidget(2, iHeight);
    m_pHorizontalItem = embedWidget(m_pHorizontalGuide, 2);
    m_pVerticalItem = embedWidget(m_pVerticalGuide, 2);
    // The guides cross the whole view, margins included.
    m_pHorizontalItem->setPos(sceneRect().left(), m_lastGuidePoint.y());
    m_pVerticalItem->setPos(m_lastGuidePoint.x(), sceneRect().top());
    // New guides start hidden and appear on the next mouse move.
    m_pHorizontalGuide->hide();
    m_pVerticalGuide->hide();
}

void myScene::moveGuides(const QPointF &point)
{
    if (!m_pHorizontalItem)
        return;
    // Hidden guides show again on any move, even one back to where they were.
    if (!m_pHorizontalGuide->isHidden() && std::trunc(std::fabs(point.x() - m_lastGuidePoint.x())) < 1.0
        && std::trunc(std::fabs(point.y() - m_lastGuidePoint.y())) < 1.0)
        return;
    // Only reached while the guides are hidden, or after a move of at least one whole unit on
    // either axis. A move of dx 0.7 and dy 0.4 is ignored, while dy 1.2 passes because trunc(1.2)
    // is 1.
    m_lastGuidePoint = point;
    m_pHorizontalItem->setPos(sceneRect().left(), point.y());
    m_pVerticalItem->setPos(point.x(), sceneRect().top());
    m_pHorizontalGuide->show();
    m_pVerticalGuide->show();
}

void myScene::showGuides(bool bShow)
{
    // Guides may not exist yet, since rebuildGuides() creates them.
    if (!m_pHorizontalItem)
        return;
    m_pHorizontalGuide->setVisible(bShow);
    m_pVerticalGuide->setVisible(bShow);
}

QMenu *myScene::buildMenu()
{
    // A fresh menu is built on every opening. Each record is listed in m_menuCommands so that
    // freeMenuCommands() frees it and onSelectMenu() can check it.
    auto *pMenu = new QMenu;
    pMenu->setObjectName(QStringLiteral("rightButtonMenu"));
    auto addCommand = [this](QMenu *pTarget, const QString &strText, int iType, const QString &strArg) {
        QAction *pAction = pTarget->addAction(strText);
        auto *pCmd = new menuCmd;
        pCmd->iType = iType;
        pCmd->strArg = strArg;
        m_menuCommands.append(pCmd);
        pAction->setData(QVariant::fromValue(pCmd));
    };
    auto addSubMenu = [pMenu](const QString &strTitle) {
        QMenu *pSub = pMenu->addMenu(strTitle);
        pSub->setObjectName(QStringLiteral("rightButtonMenu"));
        return pSub;
    };

    addCommand(pMenu, QStringLiteral("删除"), menuCmd::DeleteOne, QString());
    addCommand(pMenu, QStringLiteral("删除同类别"), menuCmd::DeleteCategory, QString());
    addCommand(pMenu, QStringLiteral("删除所有"), menuCmd::DeleteAll, QString());

    QMenu *pRenameOne = addSubMenu(QStringLiteral("修正单个标签"));
    QMenu *pRenameAll = addSubMenu(QStringLiteral("修正多个标签"));
    // Each feature whose isDisplay is "true" appears in both rename sub-menus, once to rename the
    // target and once for its whole category.
    if (gFeaturePropertyXml) {
        for (const FeatureInfo *pFeature : gFeaturePropertyXml->featureList()) {
            if (pFeature->isDisplay != QLatin1String("true"))
                continue;
            addCommand(pRenameOne, pFeature->name, menuCmd::RenameOne, pFeature->name);
            addCommand(pRenameAll, pFeature->name, menuCmd::RenameCategory, pFeature->name);
        }
    }

    // The four attribute sub-menus appear only when textShowParm is "2". Each title is prefixed
    // with the target's current value, or with nothing when there is no target.
    if (gSystemConfigXml && gSystemConfigXml->textShowParm == QLatin1String("2")) {
        const rectWidget *pTarget = gSceneUpdate ? gSceneUpdate->target() : nullptr;
        const QString strPose = pTarget ? pTarget->pose : QString();
        const QString strTruncated = pTarget ? pTarget->truncated : QString();
        const QString strDifficult = pTarget ? pTarget->difficult : QString();
        const QString strOccluded = pTarget ? pTarget->occluded : QString();

        QMenu *pPose = addSubMenu(strPose + QStringLiteral(" 修正姿态"));
        addCommand(pPose, QStringLiteral("未指定(默认)"), menuCmd::SetPose, QStringLiteral("Unspecified"));
        addCommand(pPose, QStringLiteral("前"), menuCmd::SetPose, QStringLiteral("Frontal"));
        addCommand(pPose, QStringLiteral("后"), menuCmd::SetPose, QStringLiteral("Rear"));
        addCommand(pPose, QStringLiteral("左"), menuCmd::SetPose, QStringLiteral("Left"));
        addCommand(pPose, QStringLiteral("右"), menuCmd::SetPose, QStringLiteral("Right"));

        QMenu *pTruncated = addSubMenu(strTruncated + QStringLiteral(" 修正是否裁剪"));
        addCommand(pTruncated, QStringLiteral("不裁剪(默认)"), menuCmd::SetTruncated, QStringLiteral("0"));
        addCommand(pTruncated, QStringLiteral("裁剪"), menuCmd::SetTruncated, QStringLiteral("1"));

        QMenu *pDifficult = addSubMenu(strDifficult + QStringLiteral(" 修正是否困难"));
        addCommand(pDifficult, QStringLiteral("不困难(默认)"), menuCmd::SetDifficult, QStringLiteral("0"));
        addCommand(pDifficult, QStringLiteral("困难"), menuCmd::SetDifficult, QStringLiteral("1"));

        QMenu *pOccluded = addSubMenu(strOccluded + QStringLiteral(" 修正是否遮挡"));
        addCommand(pOccluded, QStringLiteral("不遮挡(默认)"), menuCmd::SetOccluded, QStringLiteral("0"));
        addCommand(pOccluded, QStringLiteral("遮挡"), menuCmd::SetOccluded, QStringLiteral("1"));
    }
    return pMenu;
}

void myScene::openMenuAt(const QPointF &scenePoint, const QPoint &screenPos)
{
    if (!m_bPictureShown || !gSceneUpdate)
        return;
    // A right click outside every box opens no menu.
    if (hitTest(scenePoint) == 0)
        return;
    gSceneUpdate->pickTarget();
    gSceneUpdate->highlightTarget();

    QMenu *pMenu = buildMenu();
    // The connection is made before exec(), which blocks until the menu closes. The chosen action
    // runs from within that call.
    connect(pMenu, &QMenu::triggered, this, &myScene::onSelectMenu);
    pMenu->exec(screenPos);
    // The menu and its actions are gone before the records are freed, so no action is left
    // pointing at a freed record.
    delete pMenu;

    freeMenuCommands();
    m_hitBoxes.clear();
    // Hit boxes are cleared and the target is restored on every path after the menu closes,
    // whether or not a command was chosen.
    gSceneUpdate->restoreTarget();
}

void myScene::freeMenuCommands()
{
    qDeleteAll(m_menuCommands);
    m_menuCommands.clear();
}

void myScene::onSelectMenu(QAction *pAction)
{
    if (!pAction || !gSceneUpdate)
        return;
    menuCmd *pCmd = pAction->data().value<menuCmd *>();
    // Only the records of the menu now open are trusted.
    if (!pCmd || !m_menuCommands.contains(pCmd))
        return;

    // By this point the record belongs to the menu now open, so its type and argument go straight
    // to runCommand().
    runCommand(pCmd->iType, pCmd->strArg);
}

// Runs a menu command on the box under a point without opening a menu. It returns false only when
// no picture is shown, there is no scene updater, or no box is hit.
bool myScene::runCommandAt(const QPointF &scenePoint, int iType, const QString &strArg, rectWidget **ppChanged)
{
    if (!m_bPictureShown || !gSceneUpdate || hitTest(scenePoint) == 0)
        return false;
    gSceneUpdate->pickTarget();
    // The QPointer goes null if the command deletes the target, and the contains() check below
    // drops it if it has left the box list.
    const QPointer<rectWidget> pTarget = gSceneUpdate->target();
    m_hitBoxes.clear();
    runCommand(iType, strArg);
    if (ppChanged)
        *ppChanged = pTarget && m_boxWidgets.contains(pTarget.data()) ? pTarget.data() : nullptr;
    return true;
}

// Callers check gSceneUpdate first. Every type, including an unknown one, ends by clearing the
// target and recording an undo state.
void myScene::runCommand(int iType, const QString &strArg)
{
    switch (iType) {
    case menuCmd::DeleteOne:
        gSceneUpdate->deleteTarget();
        break;
    case menuCmd::DeleteCategory:
        gSceneUpdate->deleteTargetCategory();
        break;
    case menuCmd::DeleteAll:
        // Delete all empties the whole scene directly instead of acting on the target.
        clearSceneObject();
        break;
    case menuCmd::RenameOne:
        gSceneUpdate->renameTarget(strArg);
        break;
    case menuCmd::RenameCategory:
        gSceneUpdate->renameTargetCategory(strArg);
        break;
    case menuCmd::SetPose:
        gSceneUpdate->setTargetPose(strArg);
        break;
    case menuCmd::SetTruncated:
        gSceneUpdate->setTargetTruncated(strArg);
        break;
    case menuCmd::SetDifficult:
        gSceneUpdate->setTargetDifficult(strArg);
        break;
    case menuCmd::SetOccluded:
        gSceneUpdate->setTargetOccluded(strArg);
        break;
    default:
        break;
    }
    gSceneUpdate->clearTarget();
    if (gRedoUndoOperation)
        gRedoUndoOperation->push();
}

QWidget *myScene::viewport() const
{
    // Null when the scene has no container.
    return m_pContainer ? m_pContainer->view()->viewport() : nullptr;
}

void myScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Taken by the Shift gesture, the press starts no rubber band and no new box.
    if (event->button() == Qt::LeftButton && m_pEditGesture->press(event->scenePos(), event->modifiers())) {
        // Guides are hidden while the gesture drags a box.
        showGuides(false);
        event->accept();
        return;
    }
    // A left press records where a rubber band starts. A right press opens the menu, which blocks
    // until it closes, before the base handler runs.
    if (event->button() == Qt::LeftButton) {
        m_bLeftPressed = true;
        m_pressPoint = event->scenePos();
        m_currentPoint = event->scenePos();
    } else if (event->button() == Qt::RightButton) {
        openMenuAt(event->scenePos(), event->screenPos());
    }
    QGraphicsScene::mousePressEvent(event);
}

void myScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The cursor readout updates on every move, before the gesture can take the event. Only points
    // in [0, width) by [0, height) of the shown picture give pixel coordinates.
    const QPointF point = event->scenePos();
    const QRectF area = pictureArea();
    const bool bOverPicture = m_bPictureShown && point.x() >= 0 && point.y() >= 0 && point.x() < area.width()
        && point.y() < area.height();
    if (bOverPicture) {
        const SceneGeometry geometry = SceneGeometry::fromDataModel();
        emit cursorPixelMsg(QPoint(geometry.sceneToPixelX(point.x()), geometry.sceneToPixelY(point.y())), true);
    } else {
        emit cursorPixelMsg(QPoint(), false);
    }
    if (m_pEditGesture->isActive()) {
        m_pEditGesture->move(point);
        event->accept();
        return;
    }
    // The gesture also sees moves without a button, with the Shift state passed along.
    m_pEditGesture->hover(point, event->modifiers().testFlag(Qt::ShiftModifier));
    // During a drag, the box size is reported from the clamped ends, the same ends a release would
    // use.
    if (m_bLeftPressed) {
        showGuides(false);
        m_currentPoint = point;
        if (gInitData->bEditMode && viewport())
            viewport()->setCursor(Qt::ArrowCursor);
        if (m_bPictureShown && gInitData->bEditMode)
            emit boxSizeMsg(pixelSpan(keptInPicture(m_pressPoint), keptInPicture(point)));
    } else if (m_bPictureShown && gInitData->bEditMode) {
        // Guides follow only strictly inside the picture and hide only outside it. On the edge at
        // 0 they are left as they are.
        if (point.x() > 0 && point.y() > 0 && point.x() < area.width() && point.y() < area.height())
            moveGuides(point);
        else if (!area.contains(point))
            showGuides(false);
    }
    QGraphicsScene::mouseMoveEvent(event);
}

QPointF myScene::keptInPicture(const QPointF &point) const
{
    // A stretched picture covers the view, and a drag that leaves it keeps its edges as
    // they are; a picture that keeps its proportions takes no box into its margins.
    if (!gInitData->bKeepAspect)
        return point;
    const QRectF area = pictureArea();
    // With a kept aspect, a point outside the picture is clamped to it. For a 700x600 area, (-20,
    // 650) becomes (0, 600).
    return QPointF(qBound(area.left(), point.x(), area.right()), qBound(area.top(), point.y(), area.bottom()));
}

void myScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pEditGesture->release(event->scenePos())) {
        // After the gesture's release, hovering is refreshed so the cursor matches the point it
        // ended on.
        m_pEditGesture->hover(event->scenePos(), event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    // A release without a press on this scene (the press went to a dialog, say) has no
    // press point of its own and makes no box.
    const bool bWasPressed = m_bLeftPressed;
    // The flag is cleared on any button release, so a stray second release cannot reuse an old
    // press point.
    m_bLeftPressed = false;
    if (bWasPressed && event->button() == Qt::LeftButton)
        emit boxSizeMsg(QSize());
    if (bWasPressed && event->button() == Qt::LeftButton && m_bPictureShown && gInitData->bEditMode) {
        m_currentPoint = event->scenePos();
        const QPointF from = keptInPicture(m_pressPoint);
        const QPointF to = keptInPicture(m_currentPoint);
        const double dXmin = qMin(from.x(), to.x());
        const double dXmax = qMax(from.x(), to.x());
        const double dYmin = qMin(from.y(), to.y());
        const double dYmax = qMax(from.y(), to.y());
        // Both sides must be at least 5 scene units. A drag from (100, 80) to (103, 200) is 3 wide
        // and makes no box.
        if (dXmax - dXmin >= 5 && dYmax - dYmin >= 5) {
            CurrentBoxInfo box;
            box.setTexts(gInitData->strFeature, gInitData->strPose, gInitData->strTruncated, gInitData->strDifficult,
                         gInitData->strOccluded);
            box.setRect(dXmin, dYmin, dXmax, dYmax);
            // A drawn box has no file pixels: it is marked not pixel-valid, and its scene edges
            // serve as pixel texts until followViewResize() updates them.
            box.setPixels(false, QString::number(dXmin, 'g', 6), QString::number(dYmin, 'g', 6),
                          QString::number(dXmax, 'g', 6), QString::number(dYmax, 'g', 6));
            // The box is registered in the document and an undo state is recorded.
            addBox(box, true, false);
        }
    }
    QGraphicsScene::mouseReleaseEvent(event);
}

void myScene::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Control, so Ctrl+Shift+Z triggers neither undo nor redo. The
    // key still reaches the base handler.
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Z)
            emit sendUndoMsg();
        else if (event->key() == Qt::Key_Y)
            emit sendRedoMsg();
    }
    QGraphicsScene::keyPressEvent(event);
}
