#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "canvas/myqgraphicswidget.h"
#include "canvas/picwidget.h"
#include "canvas/rulerwidget.h"
#include "tests/canvas/canvasfixture.h"
#include "ui/maintitle.h"

// The view container and the view: resize, zoom levels and their percentages, edit and move
// modes, Ctrl+wheel, the guide lines, the title bar connections.
class tst_myview : public QObject
{
    Q_OBJECT
private slots:
    void resizeSizesSceneAndGuides();
    void viewSettings();
    void areaOutsideThePictureIsPaintedPlain();
    void zoomStepsFollowTheTable_data();
    void zoomStepsFollowTheTable();
    void zoomOutAtLevelZeroDoesNothing();
    void editMoveToggleOnlyWhenZoomed();
    void rawViewLockKeepsMoveMode();
    void ctrlWheelZooms_data();
    void ctrlWheelZooms();
    void ctrlWheelZoomsAlsoWhenTheViewCouldScroll();
    void wheelOverDefaultPictureDoesNothing();
    void titleButtonsDriveTheView();
    void guidesFollowTheMouse();
    void guidesHideOnDragLeaveAndMoveMode();
};

void tst_myview::resizeSizesSceneAndGuides()
{
    CanvasFixture f;
    QCOMPARE(gInitData->iViewWidth, 800);
    QCOMPARE(gInitData->iViewHeight, 600);
    f.hover(QPoint(100, 100));
    QVERIFY(f.scene()->horizontalGuide()->isVisible());
    // Two boxes, the second hidden by the category filter.
    f.drag(QPoint(100, 60), QPoint(300, 210));
    f.drag(QPoint(400, 300), QPoint(480, 420));
    f.scene()->boxWidgets().at(1)->hide();

    f.container->resize(1000, 700);
    // The boxes take the new scale (1.25 across, 7/6 down) and keep their visibility.
    const rectWidget *shown = f.scene()->boxWidgets().at(0);
    QCOMPARE(QRectF(QPointF(shown->left, shown->top), QPointF(shown->right, shown->bottom)),
             QRectF(QPointF(125, 70), QPointF(375, 245)));
    QCOMPARE(shown->size(), QSize(250, 175));
    QCOMPARE(shown->graphicsProxyWidget()->size(), QSizeF(250, 175));
    QVERIFY(!shown->isHidden());
    QVERIFY(f.scene()->boxWidgets().at(1)->isHidden());
    QCOMPARE(f.scene()->boxItems().size(), 2);
    QCOMPARE(f.scene()->sceneRect(), QRectF(0, 0, 1000, 700));
    QCOMPARE(f.view()->sceneRect(), QRectF(0, 0, 1000, 700));
    QCOMPARE(f.view()->size(), QSize(1000, 700));
    QCOMPARE(gInitData->iViewWidth, 1000);
    QCOMPARE(gInitData->iViewHeight, 700);
    // A single pair of guides of the new size, hidden.
    int iRulers = 0;
    for (QGraphicsItem *item : f.scene()->items()) {
        if (auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(item))
            iRulers += qobject_cast<rulerWidget *>(proxy->widget()) ? 1 : 0;
    }
    QCOMPARE(iRulers, 2);
    QCOMPARE(f.scene()->horizontalGuide()->size(), QSize(1000, 2));
    QCOMPARE(f.scene()->verticalGuide()->size(), QSize(2, 700));
    QVERIFY(f.scene()->horizontalGuide()->isHidden());
    QVERIFY(f.scene()->verticalGuide()->isHidden());
    QCOMPARE(f.scene()->horizontalGuide()->styleSheet(), QStringLiteral("background-color:#58B6F3;"));
    // The picture follows the new size at once (boxes too: see the main window's tests).
    QCOMPARE(f.scene()->background()->label()->size(), QSize(1000, 700));
    QCOMPARE(f.scene()->background()->displayPicture().size(), QSize(1000, 700));
    QCOMPARE(f.scene()->background()->pictureSize(), QSize(1600, 1200));
    f.scene()->onSetShowPic(f.picturePath);
    QCOMPARE(f.scene()->background()->label()->size(), QSize(1000, 700));
    QCOMPARE(f.scene()->background()->displayPicture().size(), QSize(1000, 700));
}

void tst_myview::viewSettings()
{
    CanvasFixture f;
    myView *view = f.view();
    QVERIFY(!(view->renderHints() & QPainter::Antialiasing));
    QCOMPARE(view->dragMode(), QGraphicsView::RubberBandDrag);
    QVERIFY(view->optimizationFlags() & QGraphicsView::DontSavePainterState);
    QCOMPARE(view->viewportUpdateMode(), QGraphicsView::BoundingRectViewportUpdate);
    // Zoom steps anchor themselves (the point under the cursor, or the centre).
    QCOMPARE(view->transformationAnchor(), QGraphicsView::NoAnchor);
    QCOMPARE(view->styleSheet(), QStringLiteral("padding:0px;border:0px"));
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(view->zoomLevel(), 0);
}

void tst_myview::areaOutsideThePictureIsPaintedPlain()
{
    CanvasFixture f(QStringLiteral("2"), canvasFeatureXml(), false);
    const QColor base = f.viewport()->palette().color(f.viewport()->backgroundRole());
    // No picture yet: the whole view is plain.
    QImage shot = f.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(400, 300), base);
    QCOMPARE(shot.pixelColor(5, 5), base);

    f.scene()->onSetShowPic(f.picturePath);
    f.container->resize(1000, 700);
    QApplication::processEvents();
    shot = f.viewport()->grab().toImage();
    const QColor picture = shot.pixelColor(400, 300);
    QVERIFY2(qAbs(picture.red() - 90) < 8 && qAbs(picture.blue() - 150) < 8, qPrintable(picture.name()));
    // The picture is stretched over the grown view as well.
    for (const QPoint &point : {QPoint(900, 300), QPoint(400, 650), QPoint(995, 695)}) {
        const QColor grown = shot.pixelColor(point);
        QVERIFY2(qAbs(grown.red() - 90) < 8 && qAbs(grown.blue() - 150) < 8, qPrintable(grown.name()));
    }
}

void tst_myview::zoomStepsFollowTheTable_data()
{
    // Steps: + zoom in, - zoom out, f fit, e edit/move toggle.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<QString>("percent");
    QTest::newRow("start") << QString() << 0 << true << QStringLiteral("显示百分比：100%");
    QTest::newRow("in") << QStringLiteral("+") << 1 << false << QStringLiteral("显示百分比：110%");
    QTest::newRow("in in") << QStringLiteral("++") << 2 << false << QStringLiteral("显示百分比：121%");
    QTest::newRow("3 in") << QStringLiteral("+++") << 3 << false << QStringLiteral("显示百分比：133%");
    QTest::newRow("3 in 1 out") << QStringLiteral("+++-") << 2 << false << QStringLiteral("显示百分比：121%");
    QTest::newRow("7 in") << QStringLiteral("+++++++") << 7 << false << QStringLiteral("显示百分比：194%");
    QTest::newRow("in out") << QStringLiteral("+-") << 0 << true << QStringLiteral("显示百分比：100%");
    QTest::newRow("in edit") << QStringLiteral("+e") << 1 << true << QStringLiteral("显示百分比：110%");
    QTest::newRow("in edit edit") << QStringLiteral("+ee") << 1 << false << QStringLiteral("显示百分比：110%");
    QTest::newRow("in edit in") << QStringLiteral("+e+") << 2 << false << QStringLiteral("显示百分比：121%");
    QTest::newRow("fit") << QStringLiteral("+++f") << 0 << true << QStringLiteral("显示百分比：100%");
}

void tst_myview::zoomStepsFollowTheTable()
{
    QFETCH(QString, steps);
    QFETCH(int, level);
    QFETCH(bool, editMode);
    QFETCH(QString, percent);
    mainTitle title;
    CanvasFixture f;
    connect(f.view(), &myView::scaleMsg, &title, &mainTitle::onSetPercentText);
    QSignalSpy spy(f.view(), &myView::scaleMsg);
    for (const QChar step : steps) {
        if (step == QLatin1Char('+'))
            f.view()->onChangeBigScale();
        else if (step == QLatin1Char('-'))
            f.view()->onChangeSmallScale();
        else if (step == QLatin1Char('f'))
            f.view()->onAdaptScale();
        else
            f.view()->onEidtUpdate();
    }
    QCOMPARE(f.view()->zoomLevel(), level);
    QVERIFY(qAbs(f.view()->transform().m11() - std::pow(1.1, level)) < 1e-9);
    QCOMPARE(gInitData->bEditMode, editMode);
    QCOMPARE(f.view()->dragMode(), editMode ? QGraphicsView::RubberBandDrag : QGraphicsView::ScrollHandDrag);
    QCOMPARE(f.view()->viewport()->cursor().shape(), editMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
    QCOMPARE(f.scene()->background()->cursor().shape(), editMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
    QCOMPARE(spy.count(), steps.count(QLatin1Char('+')) + steps.count(QLatin1Char('-'))
                              + steps.count(QLatin1Char('f')));
    if (!spy.isEmpty())
        QCOMPARE(spy.last().at(0).toInt(), level);
    QCOMPARE(title.percentLabel()->text(), percent);
}

void tst_myview::zoomOutAtLevelZeroDoesNothing()
{
    CanvasFixture f;
    QSignalSpy spy(f.view(), &myView::scaleMsg);
    f.view()->onChangeSmallScale();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.view()->zoomLevel(), 0);
    QVERIFY(f.view()->transform().isIdentity());
    // No upper limit on zooming in.
    for (int i = 0; i < 40; ++i)
        f.view()->onChangeBigScale();
    QCOMPARE(f.view()->zoomLevel(), 40);
    for (int i = 0; i < 40; ++i)
        f.view()->onChangeSmallScale();
    QCOMPARE(f.view()->zoomLevel(), 0);
    QVERIFY(f.view()->transform().isIdentity());
    QCOMPARE(spy.count(), 80);
}

void tst_myview::editMoveToggleOnlyWhenZoomed()
{
    CanvasFixture f;
    f.view()->onEidtUpdate();
    QVERIFY(gInitData->bEditMode);
    QCOMPARE(f.view()->dragMode(), QGraphicsView::RubberBandDrag);
}

void tst_myview::rawViewLockKeepsMoveMode()
{
    CanvasFixture f;
    gInitData->bRawView = true;
    gInitData->bEditMode = false;
    f.view()->applyMode();
    QCOMPARE(f.view()->dragMode(), QGraphicsView::ScrollHandDrag);
    f.view()->onChangeBigScale();
    f.view()->onEidtUpdate();
    QVERIFY(!gInitData->bEditMode);
    f.view()->onChangeSmallScale();
    QCOMPARE(f.view()->zoomLevel(), 0);
    QVERIFY(!gInitData->bEditMode);
    f.view()->onChangeBigScale();
    f.view()->onAdaptScale();
    QVERIFY(!gInitData->bEditMode);
    QCOMPARE(f.view()->viewport()->cursor().shape(), Qt::OpenHandCursor);
    gInitData->bRawView = false;
    f.view()->onAdaptScale();
    QVERIFY(gInitData->bEditMode);
}

void tst_myview::ctrlWheelZooms_data()
{
    QTest::addColumn<QString>("deltas");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("emitted");
    QTest::newRow("ctrl up") << QStringLiteral("120") << int(Qt::ControlModifier) << 1 << 1;
    QTest::newRow("ctrl up x3") << QStringLiteral("120 120 120") << int(Qt::ControlModifier) << 3 << 3;
    QTest::newRow("ctrl up up down") << QStringLiteral("120 120 -120") << int(Qt::ControlModifier) << 1 << 3;
    QTest::newRow("ctrl down at 0") << QStringLiteral("-120") << int(Qt::ControlModifier) << 0 << 0;
    QTest::newRow("ctrl+shift up") << QStringLiteral("120") << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << 0;
    QTest::newRow("plain up") << QStringLiteral("120") << int(Qt::NoModifier) << 0 << 0;
    QTest::newRow("alt up") << QStringLiteral("120") << int(Qt::AltModifier) << 0 << 0;
}

void tst_myview::ctrlWheelZooms()
{
    QFETCH(QString, deltas);
    QFETCH(int, modifiers);
    QFETCH(int, level);
    QFETCH(int, emitted);
    CanvasFixture f;
    QSignalSpy spy(f.view(), &myView::scaleMsg);
    for (const QString &delta : deltas.split(QLatin1Char(' ')))
        f.wheel(delta.toInt(), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.view()->zoomLevel(), level);
    QCOMPARE(spy.count(), emitted);
}

void tst_myview::ctrlWheelZoomsAlsoWhenTheViewCouldScroll()
{
    CanvasFixture f;
    for (int i = 0; i < 5; ++i)
        f.view()->onChangeBigScale();
    f.view()->verticalScrollBar()->setValue(f.view()->verticalScrollBar()->maximum() / 2);
    const int iScroll = f.view()->verticalScrollBar()->value();
    f.wheel(120, Qt::ControlModifier);
    QCOMPARE(f.view()->zoomLevel(), 6);
    f.wheel(-120, Qt::ControlModifier);
    QCOMPARE(f.view()->zoomLevel(), 5);
    // A plain wheel turn scrolls the zoomed view.
    f.view()->resetTransform();
    for (int i = 0; i < 5; ++i)
        f.view()->scale(1.1, 1.1);
    f.view()->verticalScrollBar()->setValue(iScroll);
    f.wheel(-120, Qt::NoModifier);
    QVERIFY(f.view()->verticalScrollBar()->value() > iScroll);
    QCOMPARE(f.view()->zoomLevel(), 5);
}

void tst_myview::wheelOverDefaultPictureDoesNothing()
{
    CanvasFixture f;
    f.scene()->showDefaultPicture();
    QSignalSpy spy(f.view(), &myView::scaleMsg);
    f.wheel(120, Qt::ControlModifier);
    QCOMPARE(f.view()->zoomLevel(), 0);
    QCOMPARE(spy.count(), 0);
}

void tst_myview::titleButtonsDriveTheView()
{
    StoreFixture stores;
    mainTitle title;
    viewWidget container(&title);
    container.resize(640, 480);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QTest::mouseClick(title.zoomInButton(), Qt::LeftButton);
    QTest::mouseClick(title.zoomInButton(), Qt::LeftButton);
    QCOMPARE(container.view()->zoomLevel(), 2);
    QCOMPARE(title.percentLabel()->text(), QStringLiteral("显示百分比：121%"));
    QTest::mouseClick(title.editMoveButton(), Qt::LeftButton);
    QVERIFY(gInitData->bEditMode);
    QTest::mouseClick(title.zoomOutButton(), Qt::LeftButton);
    QCOMPARE(title.percentLabel()->text(), QStringLiteral("显示百分比：110%"));
    QTest::mouseClick(title.adaptButton(), Qt::LeftButton);
    QCOMPARE(container.view()->zoomLevel(), 0);
    QCOMPARE(title.percentLabel()->text(), QStringLiteral("显示百分比：100%"));
}

void tst_myview::guidesFollowTheMouse()
{
    CanvasFixture f;
    myScene *scene = f.scene();
    QVERIFY(scene->horizontalGuide()->isHidden());
    f.hover(QPoint(200, 150));
    QVERIFY(scene->horizontalGuide()->isVisible());
    QVERIFY(scene->verticalGuide()->isVisible());
    QCOMPARE(scene->horizontalGuideItem()->pos(), QPointF(0, 150));
    QCOMPARE(scene->verticalGuideItem()->pos(), QPointF(200, 0));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200, 150));

    // Below one unit in both directions nothing moves.
    scene->moveGuides(QPointF(200.6, 150.6));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200, 150));
    QCOMPARE(scene->verticalGuideItem()->pos(), QPointF(200, 0));
    scene->moveGuides(QPointF(200.6, 151.0));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));

    // No guides over the left or top edge, nor in move mode, nor without a picture.
    f.hover(QPoint(0, 300));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));
    f.view()->onChangeBigScale();
    f.hover(QPoint(300, 300));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));
    f.view()->onAdaptScale();
    scene->showDefaultPicture();
    f.hover(QPoint(300, 300));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));
    QVERIFY(scene->horizontalGuide()->isHidden());

    // The painted guide is the blue line.
    scene->onSetShowPic(f.picturePath);
    f.hover(QPoint(400, 300));
    const QImage shot = f.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(100, 300), QColor(0x58, 0xB6, 0xF3));
    QCOMPARE(shot.pixelColor(400, 100), QColor(0x58, 0xB6, 0xF3));
}

void tst_myview::guidesHideOnDragLeaveAndMoveMode()
{
    CanvasFixture f;
    myScene *scene = f.scene();
    f.hover(QPoint(200, 150));
    f.mouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, QPoint(260, 220), Qt::NoButton, Qt::LeftButton);
    QVERIFY(scene->horizontalGuide()->isHidden());
    f.mouse(QEvent::MouseButtonRelease, QPoint(260, 220), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(scene->boxWidgets().size(), 1);

    f.hover(QPoint(300, 300));
    QVERIFY(scene->horizontalGuide()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.container.get(), &leave);
    QVERIFY(scene->horizontalGuide()->isHidden());

    f.hover(QPoint(320, 320));
    f.container->applyModeToScene(false);
    QVERIFY(scene->horizontalGuide()->isHidden());
    QCOMPARE(scene->background()->cursor().shape(), Qt::OpenHandCursor);
    // Back in edit mode they stay hidden until the mouse moves over the canvas, and then
    // show where it is, even right where they were before.
    f.container->applyModeToScene(true);
    QVERIFY(scene->horizontalGuide()->isHidden());
    f.hover(QPoint(320, 320));
    QVERIFY(scene->horizontalGuide()->isVisible());
    QCOMPARE(scene->horizontalGuideItem()->pos(), QPointF(0, 320));
    f.hover(QPoint(150, 90));
    QCOMPARE(scene->verticalGuideItem()->pos(), QPointF(150, 0));

    // Choosing a picture (the mouse is on the list) hides them as well.
    scene->onSetShowPic(f.picturePath);
    QVERIFY(scene->horizontalGuide()->isHidden());
    QVERIFY(scene->verticalGuide()->isHidden());
}

QTEST_MAIN(tst_myview)
#include "tst_myview.moc"
