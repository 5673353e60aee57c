#include <QtTest>

#include "canvas/boxeditgesture.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/picwidget.h"
#include "canvasfixture.h"

// Shift + drag on the canvas: which part of a box the mouse takes, the cursor that shows it,
// and the box after the gesture. The fixture shows a 1600 x 1200 picture in an 800 x 600 view,
// so a scene unit is two picture pixels.
class tst_boxeditgesture : public QObject
{
    Q_OBJECT

private slots:
    void cursorShowsWhatShiftWouldTake_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("shape");
        // The box spans (100, 100)-(300, 250) in the view.
        QTest::newRow("inside") << QPoint(200, 170) << true << int(Qt::SizeAllCursor);
        QTest::newRow("left edge") << QPoint(103, 170) << true << int(Qt::SizeHorCursor);
        QTest::newRow("right edge, outside") << QPoint(305, 170) << true << int(Qt::SizeHorCursor);
        QTest::newRow("top edge") << QPoint(200, 96) << true << int(Qt::SizeVerCursor);
        QTest::newRow("bottom edge") << QPoint(200, 250) << true << int(Qt::SizeVerCursor);
        QTest::newRow("top-left corner") << QPoint(98, 98) << true << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right corner") << QPoint(302, 253) << true << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-right corner") << QPoint(300, 100) << true << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left corner") << QPoint(100, 250) << true << int(Qt::SizeBDiagCursor);
        QTest::newRow("beyond reach") << QPoint(310, 170) << true << -1;
        QTest::newRow("inside, no Shift") << QPoint(200, 170) << false << -1;
    }

    void cursorShowsWhatShiftWouldTake()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, shift);
        QFETCH(int, shape);
        CanvasFixture fixture;
        fixture.addBox(QStringLiteral("行人"), 100, 100, 300, 250);
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        fixture.mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        const int iExpected = shape == -1 ? int(Qt::ArrowCursor) : shape;
        QCOMPARE(int(fixture.scene()->editGesture()->shownCursor()), iExpected);
        QCOMPARE(int(fixture.viewport()->cursor().shape()), iExpected);
        // Shift let go: the arrow again.
        fixture.hover(at + QPoint(1, 0));
        QCOMPARE(int(fixture.viewport()->cursor().shape()), int(Qt::ArrowCursor));
    }

    // The edge zone is kGrabPixels screen pixels whatever the zoom: at 2x zoom a point 5
    // screen pixels from an edge takes the edge, one 7 pixels inside moves the box, one 7
    // pixels outside is beyond reach.
    void edgeZoneIsScreenPixelsAtZoom_data()
    {
        QTest::addColumn<QPoint>("offset"); // screen pixels from the left edge's middle
        QTest::addColumn<int>("shape");
        QTest::newRow("5 px inside") << QPoint(5, 0) << int(Qt::SizeHorCursor);
        QTest::newRow("5 px outside") << QPoint(-5, 0) << int(Qt::SizeHorCursor);
        QTest::newRow("7 px inside") << QPoint(7, 0) << int(Qt::SizeAllCursor);
        QTest::newRow("7 px outside") << QPoint(-7, 0) << -1;
    }

    void edgeZoneIsScreenPixelsAtZoom()
    {
        QFETCH(QPoint, offset);
        QFETCH(int, shape);
        CanvasFixture fixture;
        fixture.addBox(QStringLiteral("行人"), 100, 100, 300, 250);
        fixture.view()->setTransform(QTransform::fromScale(2.0, 2.0));
        fixture.view()->centerOn(QPointF(100, 175));
        QCOMPARE(fixture.view()->transform().m11(), 2.0);
        const QPoint edge = fixture.view()->mapFromScene(QPointF(100, 175));
        QVERIFY(fixture.viewport()->rect().contains(edge + offset));
        // Scene units of the box's edge, as the view maps them: 1 unit is 2 screen pixels.
        QCOMPARE(fixture.view()->mapFromScene(QPointF(103, 175)).x() - edge.x(), 6);
        fixture.mouse(QEvent::MouseMove, edge + offset, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
        const int iExpected = shape == -1 ? int(Qt::ArrowCursor) : shape;
        QCOMPARE(int(fixture.scene()->editGesture()->shownCursor()), iExpected);
    }

    // Without Shift a drag inside a box draws a new box; with Shift it moves the box, and a
    // Shift drag away from every box still draws.
    void shiftDecidesBetweenDrawingAndMoving()
    {
        CanvasFixture fixture;
        rectWidget *box = fixture.addBox(QStringLiteral("行人"), 100, 100, 300, 250);
        gRedoUndoOperation->reset();
        fixture.drag(QPoint(150, 150), QPoint(200, 200));
        QCOMPARE(fixture.scene()->boxWidgets().size(), 2);
        QCOMPARE(box->left, 100.0);

        const QPointF before = boxEditGesture::wrapperOf(box)->pos();
        fixture.mouse(QEvent::MouseButtonPress, QPoint(120, 230), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        fixture.mouse(QEvent::MouseMove, QPoint(150, 240), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        // The box follows the mouse while the button is down.
        QCOMPARE(box->left, 130.0);
        fixture.mouse(QEvent::MouseMove, QPoint(170, 250), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        fixture.mouse(QEvent::MouseButtonRelease, QPoint(170, 250), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(fixture.scene()->boxWidgets().size(), 2);
        QCOMPARE(box->left, 150.0);
        QCOMPARE(box->top, 120.0);
        QCOMPARE(box->right, 350.0);
        QCOMPARE(box->bottom, 270.0);
        QCOMPARE(boxEditGesture::wrapperOf(box)->pos(), before + QPointF(50, 20));
        QCOMPARE(box->size(), QSize(200, 150));
        QCOMPARE(box->pixelXmin, QStringLiteral("300"));
        QCOMPARE(box->pixelYmax, QStringLiteral("540"));
        QCOMPARE(gRedoUndoOperation->undoCount(), 3);

        // A Shift click that moves nothing records nothing.
        fixture.drag(QPoint(200, 200), QPoint(200, 200), Qt::ShiftModifier);
        QCOMPARE(gRedoUndoOperation->undoCount(), 3);

        fixture.drag(QPoint(500, 400), QPoint(600, 500), Qt::ShiftModifier);
        QCOMPARE(fixture.scene()->boxWidgets().size(), 3);
    }

    // An edge stops at the picture's border and at the smallest box; the opposite edge stays.
    void resizeIsBounded_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRectF>("expected"); // left, top, right, bottom as x, y, width, height fields
        QTest::newRow("right edge wider") << QPoint(300, 170) << QPoint(420, 170) << QRectF(100, 100, 420, 250);
        QTest::newRow("right edge past the left") << QPoint(300, 170) << QPoint(20, 170) << QRectF(100, 100, 105, 250);
        QTest::newRow("left edge past the border") << QPoint(100, 170) << QPoint(-80, 170) << QRectF(0.5, 100, 300, 250);
        QTest::newRow("bottom-right past the border")
            << QPoint(300, 250) << QPoint(900, 700) << QRectF(100, 100, 799.5, 599.5);
    }

    void resizeIsBounded()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRectF, expected);
        CanvasFixture fixture;
        rectWidget *box = fixture.addBox(QStringLiteral("行人"), 100, 100, 300, 250);
        fixture.drag(from, to, Qt::ShiftModifier);
        QCOMPARE(box->left, expected.x());
        QCOMPARE(box->top, expected.y());
        QCOMPARE(box->right, expected.width());
        QCOMPARE(box->bottom, expected.height());
        QVERIFY(box->right - box->left >= boxEditGesture::kMinSceneSize);
    }
};

QTEST_MAIN(tst_boxeditgesture)
#include "tst_boxeditgesture.moc"
