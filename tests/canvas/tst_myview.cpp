/*
 * Drives the canvas view container, its view and scene with Qt Test. It checks zoom steps and
 * their percentage text, the edit and move modes, Ctrl+wheel zooming, middle-button panning, the
 * blue guide lines, and how a picture is fitted when its proportions are kept or stretched. Most
 * tests build a CanvasFixture or the local AspectFixture. Each fixture writes a configuration,
 * resets the stores, shows an 800 x 600 container and loads a picture, which sets the shared
 * gInitData and gRedoUndoOperation state that the assertions read back. Input arrives as synthetic
 * mouse and wheel events sent straight to the viewport. Results are read from the model (box
 * edges, saved pixel rectangles, zoom level) and from a grab of the painted viewport.
 */
#include <QGraphicsProxyWidget>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include "annotation/scenegeometry.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/picwidget.h"
#include "canvas/rulerwidget.h"
#include "tests/canvas/canvasfixture.h"
#include "ui/maintitle.h"

namespace {

// A shown 800 x 600 canvas with its title bar, showing a white picture of the given size with
// a black circle in its middle. iKeepAspect is the configuration's keepAspectParm (-1: the
// element is missing).
struct AspectFixture : StoreFixture
{
    // The steps run in a fixed order: the configuration is written before resetStoresForTest, and
    // the title is attached before the picture loads. That way the title's percentage label is
    // already wired when keptProportions reads it straight after construction.
    AspectFixture(int iKeepAspect, const QSize &pictureSize)
    {
        QByteArray config = canvasSystemConfigXml(QStringLiteral("2"));
        // A non-negative value is spliced in just before the closing systemConfig tag. A negative
        // value leaves the element out, which is the missing-element row of
        // stretchedWithoutKeepAspect.
        if (iKeepAspect >= 0)
            config.replace("</systemConfig>", QStringLiteral("    <keepAspectParm value=\"%1\"/>\n</systemConfig>")
                                                  .arg(iKeepAspect)
                                                  .toUtf8());
        sandbox.writeFile(QStringLiteral("data/systemConfig/systemConfig.xml"), config);
        resetStoresForTest();
        container.reset(new viewWidget);
        title.attachView(container.get());
        container->resize(800, 600);
        container->show();
        // An unexposed window only warns here; the later geometry and pixel checks are what fail.
        if (!QTest::qWaitForWindowExposed(container.get()))
            qWarning("canvas test container was not exposed");
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            // The circle's diameter is 0.8 of the shorter side, so a 1080 x 1920 picture gets an
            // 864-pixel circle. Its on-screen bounding box shows whether both axes share one
            // scale.
            const double dDiameter = 0.8 * qMin(pictureSize.width(), pictureSize.height());
            painter.drawEllipse(QPointF(pictureSize.width() / 2.0, pictureSize.height() / 2.0), dDiameter / 2,
                                dDiameter / 2);
        }
        picturePath = sandbox.filePath(QStringLiteral("pics/circle.jpg"));
        QDir().mkpath(QFileInfo(picturePath).absolutePath());
        // The picture is saved as a JPEG at quality 95. With the antialiased edge, this is why
        // circleOnScreen keeps only clearly dark pixels.
        picture.save(picturePath, "JPG", 95);
        container->scene()->onSetShowPic(picturePath);
        // Empties the shared undo history after setup, so undo counts read by a test start from
        // the loaded picture.
        gRedoUndoOperation->reset();
        // Lets queued layout and paint work finish before a test reads geometry or grabs the
        // viewport.
        QApplication::processEvents();
    }

    myScene *scene() const { return container->scene(); }
    myView *view() const { return container->view(); }
    QWidget *viewport() const { return container->view()->viewport(); }
    // The picture as the view shows it, in viewport pixels.
    QRectF pictureOnScreen() const
    {
        const QGraphicsItem *item = scene()->background()->graphicsProxyWidget();
        // viewportTransform includes the zoom and the scroll position, so the rectangle stays
        // right after onChangeBigScale or a scroll bar change.
        return view()->viewportTransform().mapRect(item->sceneBoundingRect());
    }
    // The viewport point showing the picture pixel (x, y).
    QPoint atPixel(double dX, double dY) const
    {
        const QRectF shown = pictureOnScreen();
        const QSize size = scene()->background()->pictureSize();
        // Interpolates linearly inside the shown rectangle and rounds to whole viewport pixels.
        // Example: with the portrait picture kept at 337 x 600 from left 231, pixel x 540 gives
        // 231 + 540 * 337 / 1080 = 399.5, which rounds to 400.
        return QPointF(shown.left() + dX * shown.width() / size.width(), shown.top() + dY * shown.height() / size.height())
            .toPoint();
    }
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons) const
    {
        // The event carries the changing button and the held buttons separately, because a move
        // has NoButton but still holds the pressed button. The global position is derived from the
        // viewport.
        QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void drag(const QPoint &from, const QPoint &to, Qt::MouseButton button = Qt::LeftButton) const
    {
        mouse(QEvent::MouseButtonPress, from, button, button);
        // The midpoint move gives the view at least one intermediate move before the end point.
        // For (100, 60) to (300, 210) it lands on (200, 135).
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // The dark pixels' bounding box in the painted viewport: the circle as the operator sees it.
    QRect circleOnScreen() const
    {
        const QImage shot = viewport()->grab().toImage();
        // Starts with an empty, inverted box. If no pixel is dark, left stays above right and the
        // returned rectangle is invalid, which keptProportions checks with isValid.
        int iLeft = shot.width(), iRight = -1, iTop = shot.height(), iBottom = -1;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                // A grey level under 60 keeps only near-black pixels. The white picture, the 0x5A
                // margins and the blue guides all stay above it.
                if (qGray(shot.pixel(x, y)) < 60) {
                    iLeft = qMin(iLeft, x);
                    iRight = qMax(iRight, x);
                    iTop = qMin(iTop, y);
                    iBottom = qMax(iBottom, y);
                }
            }
        }
        return QRect(QPoint(iLeft, iTop), QPoint(iRight, iBottom));
    }
    // The saved picture-pixel rectangle of a box, as the annotation writer converts it.
    static QRect savedPixels(const rectWidget *box)
    {
        // Rebuilt from the data model on every call, so it follows the current picture area, for
        // example after the resize in keptProportionsFollowAResize.
        return SceneGeometry::fromDataModel().pixelRect(toObjectInfo(*box));
    }

    // Declared before container, so C++ destroys it after the container it is attached to.
    mainTitle title;
    std::unique_ptr<viewWidget> container;
    // Kept so a test can load the same picture again with onSetShowPic.
    QString picturePath;
};

} // namespace

// The view container and the view: resize, zoom levels and their percentages, edit and move
// modes, Ctrl+wheel, the guide lines, the title bar connections.
class tst_myview : public QObject
{
    Q_OBJECT
private slots:
    void resizeSizesSceneAndGuides();
    void viewSettings();
    void areaOutsideThePictureIsPaintedPlain();
    // A _data function fills rows for the slot of the same name, and QtTest runs that slot once
    // per row.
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
    void keptProportions_data();
    void keptProportions();
    void stretchedWithoutKeepAspect_data();
    void stretchedWithoutKeepAspect();
    void noBoxOutsideAPictureThatKeepsItsProportions();
    void savedCoordinatesAreTheShownPicturePixels_data();
    void savedCoordinatesAreTheShownPicturePixels();
    void keptProportionsFollowAResize();
    void zoomKeepsThePointUnderTheCursor_data();
    void zoomKeepsThePointUnderTheCursor();
    void middleDragPansInEitherMode_data();
    void middleDragPansInEitherMode();
    void modeButtonShowsMoveModeChecked();
};

void tst_myview::resizeSizesSceneAndGuides()
{
    CanvasFixture f;
    QCOMPARE(gInitData->iViewWidth, 800);
    QCOMPARE(gInitData->iViewHeight, 600);
    // A hover shows the guides first, so the later check proves the resize hides them.
    f.hover(QPoint(100, 100));
    QVERIFY(f.scene()->horizontalGuide()->isVisible());
    // Two boxes, the second hidden by the category filter.
    f.drag(QPoint(100, 60), QPoint(300, 210));
    f.drag(QPoint(400, 300), QPoint(480, 420));
    f.scene()->boxWidgets().at(1)->hide();

    // Grows the view from 800 x 600 to 1000 x 700, which is 1.25 times across and 7/6 times down.
    f.container->resize(1000, 700);
    // The boxes take the new scale (1.25 across, 7/6 down) and keep their visibility.
    const rectWidget *shown = f.scene()->boxWidgets().at(0);
    // Worked through: 100 * 1.25 = 125, 300 * 1.25 = 375, 60 * 7/6 = 70 and 210 * 7/6 = 245, a box
    // of 250 x 175.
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
    // Counts the proxies that hold a rulerWidget. Exactly two shows the resize resized the guides
    // rather than adding a second pair.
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
    // The source size stays 1600 x 1200 while only the displayed copy is stretched to the view.
    QCOMPARE(f.scene()->background()->pictureSize(), QSize(1600, 1200));
    // Loading the picture again at the new size must still fill 1000 x 700, not the old 800 x 600.
    f.scene()->onSetShowPic(f.picturePath);
    QCOMPARE(f.scene()->background()->label()->size(), QSize(1000, 700));
    QCOMPARE(f.scene()->background()->displayPicture().size(), QSize(1000, 700));
}

void tst_myview::viewSettings()
{
    CanvasFixture f;
    myView *view = f.view();
    // These settings are read straight after construction, before any zoom or mode change.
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
    // Built without a loaded picture, as the following check expects. The picture is loaded
    // further down with onSetShowPic.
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
    // A tolerance of 8 per channel allows for small colour differences in the painted picture.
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
    // The percentage is 1.1 to the power of the level, cut to a whole number: 1.1^2 = 1.21 gives
    // 121, 1.1^3 = 1.331 gives 133, 1.1^7 is about 1.9487 and gives 194.
    QTest::newRow("start") << QString() << 0 << true << QStringLiteral("显示百分比：100%");
    QTest::newRow("in") << QStringLiteral("+") << 1 << false << QStringLiteral("显示百分比：110%");
    QTest::newRow("in in") << QStringLiteral("++") << 2 << false << QStringLiteral("显示百分比：121%");
    QTest::newRow("3 in") << QStringLiteral("+++") << 3 << false << QStringLiteral("显示百分比：133%");
    QTest::newRow("3 in 1 out") << QStringLiteral("+++-") << 2 << false << QStringLiteral("显示百分比：121%");
    QTest::newRow("7 in") << QStringLiteral("+++++++") << 7 << false << QStringLiteral("显示百分比：194%");
    QTest::newRow("in out") << QStringLiteral("+-") << 0 << true << QStringLiteral("显示百分比：100%");
    // Zooming in switches to move mode, and e flips it back. The "+ee" row flips it twice and ends
    // in move mode, and "+e+" shows a further zoom step returns to move mode.
    QTest::newRow("in edit") << QStringLiteral("+e") << 1 << true << QStringLiteral("显示百分比：110%");
    QTest::newRow("in edit edit") << QStringLiteral("+ee") << 1 << false << QStringLiteral("显示百分比：110%");
    QTest::newRow("in edit in") << QStringLiteral("+e+") << 2 << false << QStringLiteral("显示百分比：121%");
    // Fit returns to level 0 and edit mode at once, whatever the level was.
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
    // Connected by hand because this test's title is not attached to a container.
    connect(f.view(), &myView::scaleMsg, &title, &mainTitle::onSetPercentText);
    QSignalSpy spy(f.view(), &myView::scaleMsg);
    // Each character is one slot call: + zooms in, - zooms out, f fits, and any other character
    // toggles edit and move.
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
    // Comparing m11 with 1.1^level within 1e-9 shows each step scales by exactly 1.1 and a step
    // out undoes one in, so no drift builds up.
    QVERIFY(qAbs(f.view()->transform().m11() - std::pow(1.1, level)) < 1e-9);
    QCOMPARE(gInitData->bEditMode, editMode);
    QCOMPARE(f.view()->dragMode(), editMode ? QGraphicsView::RubberBandDrag : QGraphicsView::ScrollHandDrag);
    QCOMPARE(f.view()->viewport()->cursor().shape(), editMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
    QCOMPARE(f.scene()->background()->cursor().shape(), editMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
    // The edit toggle emits no scale message, so only +, - and f are counted. No row zooms out at
    // level 0, where nothing is emitted.
    QCOMPARE(spy.count(), steps.count(QLatin1Char('+')) + steps.count(QLatin1Char('-'))
                              + steps.count(QLatin1Char('f')));
    // The signal's first argument is the new zoom level.
    if (!spy.isEmpty())
        QCOMPARE(spy.last().at(0).toInt(), level);
    QCOMPARE(title.percentLabel()->text(), percent);
}

void tst_myview::zoomOutAtLevelZeroDoesNothing()
{
    CanvasFixture f;
    QSignalSpy spy(f.view(), &myView::scaleMsg);
    // At level 0 a zoom-out step neither scales nor emits.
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
    // Each of the 40 steps in and 40 steps out emitted once: 80 in all.
    QCOMPARE(spy.count(), 80);
}

void tst_myview::editMoveToggleOnlyWhenZoomed()
{
    CanvasFixture f;
    // At level 0 the toggle leaves the canvas in edit mode.
    f.view()->onEidtUpdate();
    QVERIFY(gInitData->bEditMode);
    QCOMPARE(f.view()->dragMode(), QGraphicsView::RubberBandDrag);
}

void tst_myview::rawViewLockKeepsMoveMode()
{
    CanvasFixture f;
    // The raw-view flag is set directly in the shared state, and applyMode then reapplies the drag
    // mode from it.
    gInitData->bRawView = true;
    gInitData->bEditMode = false;
    f.view()->applyMode();
    QCOMPARE(f.view()->dragMode(), QGraphicsView::ScrollHandDrag);
    f.view()->onChangeBigScale();
    // With raw view set, none of the toggle, stepping back to 0 or fitting turns edit mode on, and
    // the cursor stays an open hand.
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
    // Once the flag is cleared, fitting restores edit mode again.
    f.view()->onAdaptScale();
    QVERIFY(gInitData->bEditMode);
}

void tst_myview::ctrlWheelZooms_data()
{
    // Deltas are space-separated wheel steps, 120 being one notch, sent one after another.
    QTest::addColumn<QString>("deltas");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("emitted");
    QTest::newRow("ctrl up") << QStringLiteral("120") << int(Qt::ControlModifier) << 1 << 1;
    QTest::newRow("ctrl up x3") << QStringLiteral("120 120 120") << int(Qt::ControlModifier) << 3 << 3;
    // Two steps in and one out leave level 1, and all three steps emit.
    QTest::newRow("ctrl up up down") << QStringLiteral("120 120 -120") << int(Qt::ControlModifier) << 1 << 3;
    QTest::newRow("ctrl down at 0") << QStringLiteral("-120") << int(Qt::ControlModifier) << 0 << 0;
    // Only Control on its own zooms. Adding Shift or using Alt or no modifier leaves the level and
    // the signal count at 0.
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
    // Scrolls halfway down, so the view is in a state where a wheel turn could scroll it instead
    // of zooming.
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
    // A negative delta scrolls down, so the value grows while the level stays at 5.
    QVERIFY(f.view()->verticalScrollBar()->value() > iScroll);
    QCOMPARE(f.view()->zoomLevel(), 5);
}

void tst_myview::wheelOverDefaultPictureDoesNothing()
{
    CanvasFixture f;
    // Swaps in the default picture; Ctrl+wheel over it then neither zooms nor emits.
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
    viewWidget container;
    // Attaching the view connects the title's buttons and percentage label to it, as the clicks
    // below show.
    title.attachView(&container);
    container.resize(640, 480);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QTest::mouseClick(title.zoomInButton(), Qt::LeftButton);
    QTest::mouseClick(title.zoomInButton(), Qt::LeftButton);
    QCOMPARE(container.view()->zoomLevel(), 2);
    QCOMPARE(title.percentLabel()->text(), QStringLiteral("显示百分比：121%"));
    QTest::mouseClick(title.editMoveButton(), Qt::LeftButton);
    QVERIFY(gInitData->bEditMode);
    // Zooming out from level 2 gives 1.1^1, shown as 110%.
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
    // The horizontal guide sits at x 0 on the mouse's row and the vertical one at y 0 on its
    // column.
    QCOMPARE(scene->horizontalGuideItem()->pos(), QPointF(0, 150));
    QCOMPARE(scene->verticalGuideItem()->pos(), QPointF(200, 0));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200, 150));

    // Below one unit in both directions nothing moves.
    scene->moveGuides(QPointF(200.6, 150.6));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200, 150));
    QCOMPARE(scene->verticalGuideItem()->pos(), QPointF(200, 0));
    // A change of a full unit on one axis is enough, and the exact point is then kept.
    scene->moveGuides(QPointF(200.6, 151.0));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));

    // No guides over the left or top edge, nor in move mode, nor without a picture.
    f.hover(QPoint(0, 300));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));
    // Zooming in switches to move mode, where hovering leaves the guides alone.
    f.view()->onChangeBigScale();
    f.hover(QPoint(300, 300));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));
    // Fitting returns to edit mode, so only the default picture keeps the guides away on the next
    // hover.
    f.view()->onAdaptScale();
    scene->showDefaultPicture();
    f.hover(QPoint(300, 300));
    QCOMPARE(scene->lastGuidePoint(), QPointF(200.6, 151.0));
    QVERIFY(scene->horizontalGuide()->isHidden());

    // The painted guide is the blue line.
    scene->onSetShowPic(f.picturePath);
    f.hover(QPoint(400, 300));
    const QImage shot = f.viewport()->grab().toImage();
    // The pixel at (100, 300) lies on the horizontal guide's row and (400, 100) on the vertical
    // guide's column. Both show the guide colour from its style sheet.
    QCOMPARE(shot.pixelColor(100, 300), QColor(0x58, 0xB6, 0xF3));
    QCOMPARE(shot.pixelColor(400, 100), QColor(0x58, 0xB6, 0xF3));
}

void tst_myview::guidesHideOnDragLeaveAndMoveMode()
{
    CanvasFixture f;
    myScene *scene = f.scene();
    f.hover(QPoint(200, 150));
    f.mouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    // Moving with the left button held starts drawing a box, and the guides hide for it. The
    // release then adds exactly one box.
    f.mouse(QEvent::MouseMove, QPoint(260, 220), Qt::NoButton, Qt::LeftButton);
    QVERIFY(scene->horizontalGuide()->isHidden());
    f.mouse(QEvent::MouseButtonRelease, QPoint(260, 220), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(scene->boxWidgets().size(), 1);

    f.hover(QPoint(300, 300));
    QVERIFY(scene->horizontalGuide()->isVisible());
    QEvent leave(QEvent::Leave);
    // The Leave event goes to the container, not the viewport, and hides the guides.
    QApplication::sendEvent(f.container.get(), &leave);
    QVERIFY(scene->horizontalGuide()->isHidden());

    f.hover(QPoint(320, 320));
    // Switches the scene alone into move mode, which hides the guides and shows an open hand over
    // the picture.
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

void tst_myview::keptProportions_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("percent");
    // Kept proportions use the smaller ratio. For 1080 x 1920, min(800/1080, 600/1920) = 0.3125
    // gives 337.5 x 600, stored as 337 and shown as 31%.
    QTest::newRow("portrait") << QSize(1080, 1920) << QSize(337, 600) << QStringLiteral("显示百分比：31%");
    // For 3200 x 600 the ratio is min(0.25, 1) = 0.25, giving 800 x 150 and 25%.
    QTest::newRow("panorama") << QSize(3200, 600) << QSize(800, 150) << QStringLiteral("显示百分比：25%");
    QTest::newRow("the view's proportions") << QSize(1600, 1200) << QSize(800, 600) << QStringLiteral("显示百分比：50%");
    // A small picture is scaled up: min(800/300, 600/200) is about 2.667, giving 800 x 533 and
    // 266%.
    QTest::newRow("smaller than the view") << QSize(300, 200) << QSize(800, 533) << QStringLiteral("显示百分比：266%");
}

void tst_myview::keptProportions()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, shown);
    QFETCH(QString, percent);
    AspectFixture f(1, pictureSize);
    QVERIFY(gInitData->bKeepAspect);
    // The picture area starts at the scene origin. The view centres it by moving the scene
    // rectangle's origin into negative coordinates by the margins.
    QCOMPARE(f.scene()->pictureArea(), QRectF(QPointF(0, 0), QSizeF(shown)));
    // Integer halves, so for the portrait row (800 - 337) / 2 gives 231 and the vertical margin is
    // 0.
    const int iMarginX = (800 - shown.width()) / 2;
    const int iMarginY = (600 - shown.height()) / 2;
    QCOMPARE(f.scene()->sceneRect(), QRectF(-iMarginX, -iMarginY, 800, 600));
    QCOMPARE(f.view()->sceneRect(), f.scene()->sceneRect());

    // One scale for both axes, the picture centred.
    const QRectF onScreen = f.pictureOnScreen();
    // Compares the shown width-to-height ratio with the source's. A 2% tolerance covers the
    // rounding of 337.5 down to 337.
    const double dRatioError = (onScreen.width() / onScreen.height())
        / (double(pictureSize.width()) / pictureSize.height()) - 1.0;
    QVERIFY2(std::fabs(dRatioError) < 0.02, qPrintable(QString::number(dRatioError)));
    // The left and right margins, and the top and bottom ones, differ by at most one pixel.
    QVERIFY(std::fabs(onScreen.left() - (800 - onScreen.right())) <= 1.0);
    QVERIFY(std::fabs(onScreen.top() - (600 - onScreen.bottom())) <= 1.0);
    // The circle is painted round.
    const QRect circle = f.circleOnScreen();
    QVERIFY(circle.isValid());
    const double dCircleError = double(circle.width()) / circle.height() - 1.0;
    QVERIFY2(std::fabs(dCircleError) < 0.02, qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));
    // Neutral margins.
    const QImage shot = f.viewport()->grab().toImage();
    // Samples the middle of each margin, and only when the margin is wider than two pixels. The
    // 1600 x 1200 row has none.
    if (iMarginX > 2)
        QCOMPARE(shot.pixelColor(iMarginX / 2, 300), QColor(0x5A, 0x5A, 0x5A));
    if (iMarginY > 2)
        QCOMPARE(shot.pixelColor(400, iMarginY / 2), QColor(0x5A, 0x5A, 0x5A));
    // The percentage is the true scale, zoomed or not.
    QCOMPARE(f.title.percentLabel()->text(), percent);
    f.view()->onChangeBigScale();
    // Takes the larger of the two ratios. For the portrait row max(337/1080, 600/1920) = 0.3125,
    // so one step in shows floor(34.375) = 34%. The 1e-9 keeps floor from dropping a value like 55
    // that lands just under a whole number.
    const double dScale = qMax(double(shown.width()) / pictureSize.width(), double(shown.height()) / pictureSize.height());
    QCOMPARE(f.title.percentLabel()->text(),
             QStringLiteral("显示百分比：%1%").arg(int(std::floor(100.0 * dScale * 1.1 + 1e-9))));
    f.view()->onAdaptScale();
    QCOMPARE(f.title.percentLabel()->text(), percent);
}

void tst_myview::stretchedWithoutKeepAspect_data()
{
    QTest::addColumn<int>("keepAspect");
    QTest::newRow("element missing") << -1;
    QTest::newRow("0") << 0;
}

void tst_myview::stretchedWithoutKeepAspect()
{
    QFETCH(int, keepAspect);
    // Stretching is what happens both when the element is missing and when it is 0.
    AspectFixture f(keepAspect, QSize(1080, 1920));
    QVERIFY(!gInitData->bKeepAspect);
    // As before: the picture covers the whole view and the toolbar says 100 %.
    QCOMPARE(f.scene()->sceneRect(), QRectF(0, 0, 800, 600));
    QCOMPARE(f.scene()->pictureArea(), QRectF(0, 0, 800, 600));
    QCOMPARE(f.pictureOnScreen(), QRectF(0, 0, 800, 600));
    const QRect circle = f.circleOnScreen();
    // Stretching 1080 x 1920 onto 800 x 600 scales by about 0.741 across and 0.3125 down. The
    // 864-pixel circle becomes about 640 x 270, wider than twice its height.
    QVERIFY2(double(circle.width()) / circle.height() > 2.0, qPrintable(QString::number(circle.width())));
    QCOMPARE(f.title.percentLabel()->text(), QStringLiteral("显示百分比：100%"));
    // A drag into the view's corner keeps its edges.
    f.drag(QPoint(700, 500), QPoint(799, 599));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QCOMPARE(f.scene()->boxWidgets().first()->right, 799.0);
}

void tst_myview::noBoxOutsideAPictureThatKeepsItsProportions()
{
    AspectFixture f(1, QSize(1080, 1920));
    const QRectF onScreen = f.pictureOnScreen();
    // The 337-pixel-wide picture starts at (800 - 337) / 2 = 231 in the viewport.
    QCOMPARE(onScreen.left(), 231.0);
    // Wholly in the left margin: no box.
    f.drag(QPoint(20, 100), QPoint(200, 300));
    QVERIFY(f.scene()->boxWidgets().isEmpty());
    // From the margin into the picture: cut at the picture's left edge.
    f.drag(QPoint(100, 100), QPoint(300, 250));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    const rectWidget *cut = f.scene()->boxWidgets().at(0);
    QCOMPARE(cut->left, 0.0);
    QCOMPARE(f.AspectFixture::savedPixels(cut).left(), 0);
    // Out over the right margin and the bottom edge: cut at the picture's right and bottom.
    f.drag(QPoint(400, 400), QPoint(790, 650));
    QCOMPARE(f.scene()->boxWidgets().size(), 2);
    const rectWidget *toCorner = f.scene()->boxWidgets().at(1);
    QCOMPARE(toCorner->right, 337.0);
    QCOMPARE(toCorner->bottom, 600.0);
    QCOMPARE(f.AspectFixture::savedPixels(toCorner).right(), 1080);
    QCOMPARE(f.AspectFixture::savedPixels(toCorner).bottom(), 1920);
    // No box reaches outside the picture area.
    for (const rectWidget *box : f.scene()->boxWidgets())
        QVERIFY(f.scene()->pictureArea().contains(QRectF(QPointF(box->left, box->top), QPointF(box->right, box->bottom))));
    // The undo history holds what was drawn.
    QCOMPARE(gRedoUndoOperation->undoCount(), 3);
}

void tst_myview::savedCoordinatesAreTheShownPicturePixels_data()
{
    QTest::addColumn<int>("keepAspect");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("zoomSteps");
    QTest::newRow("kept, portrait") << 1 << QSize(1080, 1920) << 0;
    QTest::newRow("kept, portrait, zoomed and scrolled") << 1 << QSize(1080, 1920) << 4;
    QTest::newRow("kept, panorama") << 1 << QSize(3200, 600) << 0;
    QTest::newRow("kept, panorama, zoomed and scrolled") << 1 << QSize(3200, 600) << 6;
    QTest::newRow("stretched, portrait") << 0 << QSize(1080, 1920) << 0;
}

void tst_myview::savedCoordinatesAreTheShownPicturePixels()
{
    QFETCH(int, keepAspect);
    QFETCH(QSize, pictureSize);
    QFETCH(int, zoomSteps);
    AspectFixture f(keepAspect, pictureSize);
    for (int i = 0; i < zoomSteps; ++i)
        f.view()->onChangeBigScale();
    // Zooming in switches to move mode. The view is scrolled a third of the way on both bars, then
    // edit mode is restored so the drag draws a box.
    if (zoomSteps > 0) {
        f.view()->horizontalScrollBar()->setValue(f.view()->horizontalScrollBar()->maximum() / 3);
        f.view()->verticalScrollBar()->setValue(f.view()->verticalScrollBar()->maximum() / 3);
        f.view()->onEidtUpdate();
        QVERIFY(gInitData->bEditMode);
    }
    // The picture pixel under a viewport point, read off the painted picture's place alone.
    const QRectF onScreen = f.pictureOnScreen();
    // Uses only the painted picture's place, not SceneGeometry, so it checks the writer
    // independently. For the unzoomed portrait, viewport x 400 gives floor((400 - 231) * 1080 /
    // 337) = 541.
    const auto pixelUnder = [&](const QPoint &point) {
        return QPoint(int(std::floor((point.x() - onScreen.left()) * pictureSize.width() / onScreen.width())),
                      int(std::floor((point.y() - onScreen.top()) * pictureSize.height() / onScreen.height())));
    };
    // The drag runs from 30%, 35% to 45%, 60% of the picture. The check below makes sure both ends
    // are visible after scrolling.
    const QPoint from = f.atPixel(pictureSize.width() * 0.30, pictureSize.height() * 0.35);
    const QPoint to = f.atPixel(pictureSize.width() * 0.45, pictureSize.height() * 0.60);
    QVERIFY(f.viewport()->rect().contains(from) && f.viewport()->rect().contains(to));
    f.drag(from, to);
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    const QRect saved = AspectFixture::savedPixels(f.scene()->boxWidgets().first());
    const QPoint expectedFrom = pixelUnder(from);
    const QPoint expectedTo = pixelUnder(to);
    // Within the rounding of one picture pixel to the screen.
    const QString strWhat = QStringLiteral("saved %1,%2-%3,%4 expected %5,%6-%7,%8")
                                .arg(saved.left()).arg(saved.top()).arg(saved.right()).arg(saved.bottom())
                                .arg(expectedFrom.x()).arg(expectedFrom.y()).arg(expectedTo.x()).arg(expectedTo.y());
    // Each edge may differ by one pixel, because a picture pixel is rounded to whole screen
    // pixels.
    QVERIFY2(qAbs(saved.left() - expectedFrom.x()) <= 1 && qAbs(saved.top() - expectedFrom.y()) <= 1
                 && qAbs(saved.right() - expectedTo.x()) <= 1 && qAbs(saved.bottom() - expectedTo.y()) <= 1,
             qPrintable(strWhat));

    // A box read from a file is shown over its own pixels and saved with them unchanged.
    CurrentBoxInfo fromFile;
    fromFile.setTexts(QStringLiteral("汽车"), QStringLiteral("Unspecified"), QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("0"));
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    // The scene rectangle comes from the same geometry as the stored pixels, as a box read from a
    // file would have.
    fromFile.setRect(geometry.pixelToSceneX(101), geometry.pixelToSceneY(57), geometry.pixelToSceneX(503),
                     geometry.pixelToSceneY(433));
    fromFile.setPixels(true, QStringLiteral("101"), QStringLiteral("57"), QStringLiteral("503"),
                       QStringLiteral("433"));
    f.scene()->addBox(fromFile, false, true);
    const rectWidget *read = f.scene()->boxWidgets().last();
    // The pixels set on the box are saved back exactly, with no round trip through screen
    // coordinates.
    QCOMPARE(AspectFixture::savedPixels(read), QRect(QPoint(101, 57), QPoint(503, 433)));
    // The box's top-left corner, mapped into the viewport, must land where pixel (101, 57) is
    // painted, within one pixel in total.
    const QPointF corner = f.view()->viewportTransform().map(QPointF(read->left, read->top));
    const QPointF expectedCorner(onScreen.left() + 101.0 * onScreen.width() / pictureSize.width(),
                                 onScreen.top() + 57.0 * onScreen.height() / pictureSize.height());
    QVERIFY2((corner - expectedCorner).manhattanLength() < 1.0,
             qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

void tst_myview::keptProportionsFollowAResize()
{
    AspectFixture f(1, QSize(1080, 1920));
    // Draws over picture pixels 300,500 to 700,1400 before the resize.
    f.drag(f.atPixel(300, 500), f.atPixel(700, 1400));
    const QRect before = AspectFixture::savedPixels(f.scene()->boxWidgets().first());
    f.container->resize(1000, 700);
    QApplication::processEvents();
    // At 1000 x 700 the ratio is min(1000/1080, 700/1920), about 0.3646. The width becomes 393.75,
    // stored as 393, and the margin is (1000 - 393) / 2 = 303.
    QCOMPARE(f.scene()->pictureArea(), QRectF(0, 0, 393, 700));
    QCOMPARE(f.scene()->sceneRect(), QRectF(-303, 0, 1000, 700));
    const QRectF onScreen = f.pictureOnScreen();
    QCOMPARE(onScreen, QRectF(303, 0, 393, 700));
    // The box's saved pixels survive the resize within one pixel per edge.
    const QRect after = AspectFixture::savedPixels(f.scene()->boxWidgets().first());
    QVERIFY2(qAbs(after.left() - before.left()) <= 1 && qAbs(after.top() - before.top()) <= 1
                 && qAbs(after.right() - before.right()) <= 1 && qAbs(after.bottom() - before.bottom()) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3,%4").arg(after.left()).arg(after.top()).arg(after.right()).arg(after.bottom())));
    // The circle is still round (the box's dark label plate aside).
    f.scene()->setLabelsShown(false);
    const QRect circle = f.circleOnScreen();
    QVERIFY(std::fabs(double(circle.width()) / circle.height() - 1.0) < 0.02);
    // The horizontal guide is widened to the new view width.
    QCOMPARE(f.scene()->horizontalGuide()->size(), QSize(1000, 2));
}

void tst_myview::zoomKeepsThePointUnderTheCursor_data()
{
    QTest::addColumn<int>("keepAspect");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPoint>("cursor");
    // Stretched rows zoom 12 or 24 steps. 1.1^24 is about 9.85 times, enough for rounding errors
    // to show if the anchor drifted.
    QTest::newRow("stretched, 12 steps") << 0 << 12 << QPoint(150, 120);
    QTest::newRow("stretched, 24 steps") << 0 << 24 << QPoint(620, 410);
    QTest::newRow("stretched, 24 steps near a corner") << 0 << 24 << QPoint(770, 570);
    QTest::newRow("kept, 12 steps") << 1 << 12 << QPoint(400, 300);
    QTest::newRow("kept, 24 steps") << 1 << 24 << QPoint(300, 200);
    // (100, 450) lies in the left margin of a kept portrait picture, which starts at x 231.
    QTest::newRow("kept, 24 steps in the margin") << 1 << 24 << QPoint(100, 450);
}

void tst_myview::zoomKeepsThePointUnderTheCursor()
{
    QFETCH(int, keepAspect);
    QFETCH(int, steps);
    QFETCH(QPoint, cursor);
    AspectFixture f(keepAspect, QSize(1080, 1920));
    // The scene point under the cursor before zooming, found through the inverse viewport
    // transform.
    const QPointF under = f.view()->viewportTransform().inverted().map(QPointF(cursor));
    for (int i = 0; i < steps; ++i) {
        QWheelEvent event(QPointF(cursor), QPointF(f.viewport()->mapToGlobal(cursor)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // Marked spontaneous and sent through qApp->notify, so it is handled like a wheel turn
        // from the window system.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(f.viewport(), &event);
        // The scroll bars come and go between steps, as they do for the operator.
        QApplication::processEvents();
    }
    QCOMPARE(f.view()->zoomLevel(), steps);
    // After all the steps, the same scene point must still sit under the cursor within one pixel
    // on each axis.
    const QPointF now = f.view()->viewportTransform().map(under);
    QVERIFY2(std::fabs(now.x() - cursor.x()) <= 1.0 && std::fabs(now.y() - cursor.y()) <= 1.0,
             qPrintable(QStringLiteral("%1, %2").arg(now.x()).arg(now.y())));
}

void tst_myview::middleDragPansInEitherMode_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::newRow("move mode") << false;
    QTest::newRow("edit mode") << true;
}

void tst_myview::middleDragPansInEitherMode()
{
    QFETCH(bool, editMode);
    AspectFixture f(1, QSize(1080, 1920));
    // Eight steps, about 2.14 times, leave room to scroll both ways. Zooming also switches to move
    // mode, and edit mode is then restored only for the edit-mode row.
    for (int i = 0; i < 8; ++i)
        f.view()->onChangeBigScale();
    QApplication::processEvents();
    if (editMode)
        f.view()->onEidtUpdate();
    QCOMPARE(gInitData->bEditMode, editMode);
    QScrollBar *across = f.view()->horizontalScrollBar();
    QScrollBar *down = f.view()->verticalScrollBar();
    // Centres both scroll bars, so the pan can move in either direction without hitting a limit.
    across->setValue((across->minimum() + across->maximum()) / 2);
    down->setValue((down->minimum() + down->maximum()) / 2);
    const QPoint scroll(across->value(), down->value());
    // Dragging the content 100 left and 60 up scrolls right and down by the same amounts.
    f.drag(QPoint(400, 300), QPoint(300, 240), Qt::MiddleButton);
    QCOMPARE(QPoint(across->value(), down->value()), scroll + QPoint(100, 60));
    QVERIFY(f.scene()->boxWidgets().isEmpty());
    // After the release panning has ended and the cursor is back to the mode's own shape.
    QVERIFY(!f.view()->isPanning());
    QCOMPARE(f.viewport()->cursor().shape(), editMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
    // A left drag still does what the mode says.
    f.drag(QPoint(300, 200), QPoint(360, 260));
    // In edit mode a left drag adds one box. In move mode it adds none.
    QCOMPARE(f.scene()->boxWidgets().size(), editMode ? 1 : 0);
}

void tst_myview::modeButtonShowsMoveModeChecked()
{
    AspectFixture f(1, QSize(1080, 1920));
    QPushButton *mode = f.title.editMoveButton();
    QVERIFY(mode->isCheckable());
    // A checked button means move mode, so it starts unchecked in edit mode at level 0.
    QVERIFY(!mode->isChecked());
    // At level 0 the canvas stays in edit mode, and the button says so.
    QTest::mouseClick(mode, Qt::LeftButton);
    QVERIFY(gInitData->bEditMode);
    QVERIFY(!mode->isChecked());
    // Zooming in switches to move mode, and the button follows to checked.
    QTest::mouseClick(f.title.zoomInButton(), Qt::LeftButton);
    QVERIFY(!gInitData->bEditMode);
    QVERIFY(mode->isChecked());
    QTest::mouseClick(mode, Qt::LeftButton);
    QVERIFY(gInitData->bEditMode);
    QVERIFY(!mode->isChecked());
    QTest::mouseClick(mode, Qt::LeftButton);
    QVERIFY(mode->isChecked());
    // Fitting returns to level 0 and edit mode, unchecking the button.
    QTest::mouseClick(f.title.adaptButton(), Qt::LeftButton);
    QVERIFY(gInitData->bEditMode);
    QVERIFY(!mode->isChecked());
}

// QTEST_MAIN creates the application object and runs every private slot in declaration order. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_myview)
#include "tst_myview.moc"
