/*
 * Tests the global undo history `gRedoUndoOperation` against a real canvas built by
 * `CanvasFixture`: drags, menu commands and explicit `push()` calls add states, and
 * `undo()`/`redo()` rebuild the box widgets and items from stored snapshots. A fresh fixture
 * starts with exactly one state and an empty redo stack, and the annotation document
 * `gSignPictureXml` is checked to follow every rebuild. The last test covers `holdHistory()`,
 * `restoreHeldHistory()` and `reset()` together.
 */
#include <QtTest>

#include "canvas/myqgraphicswidget.h"
#include "canvas/sceneshowfilter.h"
#include "tests/canvas/canvasfixture.h"

// The undo history on a real canvas: snapshots of the box list, the depth of 30, redo
// cleared by a new push, rebuilding boxes and the annotation document.
class tst_redoundooperation : public QObject
{
    Q_OBJECT
private slots:
    void thirtyOneBoxesLeaveThirtyStates();
    void newPushClearsRedo();
    void undoRedoRoundTrip();
    void undoAfterDeleteAllBringsBoxesBackWithNewIds();
    void undoRestoresCategoryAndShowsHiddenBoxes();
    void nothingToUndoOrRedo();
    void snapshotRecordsEveryField();
    void heldHistoryComesBackWhole_data();
    void heldHistoryComesBackWhole();
};

namespace {

// Collects each box widget's left edge as text, in scene order, so a comparison shows exactly
// which boxes a rebuild kept and in what order.
QStringList boxLefts(const myScene *scene)
{
    QStringList lefts;
    for (const rectWidget *box : scene->boxWidgets())
        lefts << QString::number(box->left);
    return lefts;
}

} // namespace

// Starting from one state, the 29 drags push one state each to reach 30. The two extra drags then
// push the 31st and 32nd states, so the two oldest states are dropped. Those held 0 and 1 boxes,
// so the oldest kept state has 2 boxes, from the first two drags at lefts 10 and 10+20=30.
void tst_redoundooperation::thirtyOneBoxesLeaveThirtyStates()
{
    CanvasFixture f;
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
    for (int i = 0; i < 29; ++i)
        f.drag(QPoint(10 + 20 * i, 10), QPoint(25 + 20 * i, 30));
    QCOMPARE(gRedoUndoOperation->undoCount(), 30);
    // From the 30th state on, each push drops the oldest and says so.
    QTest::ignoreMessage(QtDebugMsg, "size() >= 30 ");
    f.drag(QPoint(10, 100), QPoint(25, 120));
    QTest::ignoreMessage(QtDebugMsg, "size() >= 30 ");
    f.drag(QPoint(30, 100), QPoint(45, 120));
    QCOMPARE(f.scene()->boxWidgets().size(), 31);
    QCOMPARE(gRedoUndoOperation->undoCount(), 30);
    QCOMPARE(gRedoUndoOperation->undoList().first().size(), 2);

    for (int i = 0; i < 29; ++i)
        gRedoUndoOperation->undo();
    QCOMPARE(f.scene()->boxWidgets().size(), 2);
    QCOMPARE(f.scene()->boxItems().size(), 2);
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
    QCOMPARE(gRedoUndoOperation->redoCount(), 29);
    QCOMPARE(boxLefts(f.scene()), (QStringList{QStringLiteral("10"), QStringLiteral("30")}));
    // The document follows the canvas.
    QCOMPARE(gSignPictureXml->destObjectCount(), 2);

    // With only one state left, undo does nothing: that state is never popped, the boxes stay and
    // no redo entry is added.
    gRedoUndoOperation->undo();
    QCOMPARE(f.scene()->boxWidgets().size(), 2);
    QCOMPARE(gRedoUndoOperation->redoCount(), 29);
}

void tst_redoundooperation::newPushClearsRedo()
{
    CanvasFixture f;
    // One drag pushes one state, so a single undo empties the canvas and leaves exactly one redo
    // entry.
    f.drag(QPoint(10, 10), QPoint(60, 60));
    gRedoUndoOperation->undo();
    QVERIFY(f.scene()->boxWidgets().isEmpty());
    QCOMPARE(gRedoUndoOperation->redoCount(), 1);
    f.drag(QPoint(100, 100), QPoint(160, 160));
    QCOMPARE(gRedoUndoOperation->redoCount(), 0);
    gRedoUndoOperation->redo();
    QCOMPARE(boxLefts(f.scene()), QStringList{QStringLiteral("100")});
    QCOMPARE(gRedoUndoOperation->undoCount(), 2);

    // A menu command is a push too: it drops the states undone before it.
    f.drag(QPoint(300, 300), QPoint(360, 360));
    gRedoUndoOperation->undo();
    QCOMPARE(gRedoUndoOperation->redoCount(), 1);
    // The right-click at 130,130 lands inside the box spanning 100..160, and the nested entry it
    // triggers pushes a state like a drag does.
    QVERIFY(f.rightClick(QPoint(130, 130), [](QMenu *menu) {
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("修正单个标签"), QStringLiteral("汽车")}));
    }));
    QCOMPARE(gRedoUndoOperation->redoCount(), 0);
    // With the redo stack empty, redo is a no-op, and the box at 300 stays undone.
    gRedoUndoOperation->redo();
    QCOMPARE(boxLefts(f.scene()), QStringList{QStringLiteral("100")});
}

void tst_redoundooperation::undoRedoRoundTrip()
{
    CanvasFixture f;
    f.drag(QPoint(10, 10), QPoint(60, 60));
    f.drag(QPoint(100, 10), QPoint(160, 60));
    f.drag(QPoint(200, 10), QPoint(260, 60));
    // After two undos only the first drag's box remains; each redo then brings back one box in
    // drag order.
    gRedoUndoOperation->undo();
    gRedoUndoOperation->undo();
    QCOMPARE(boxLefts(f.scene()), QStringList{QStringLiteral("10")});
    gRedoUndoOperation->redo();
    QCOMPARE(boxLefts(f.scene()), (QStringList{QStringLiteral("10"), QStringLiteral("100")}));
    gRedoUndoOperation->redo();
    QCOMPARE(boxLefts(f.scene()), (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("200")}));
    // This third redo finds nothing left to redo, so the count stays 3. The document is checked
    // too: its second object carries the second box's xmin.
    gRedoUndoOperation->redo();
    QCOMPARE(f.scene()->boxWidgets().size(), 3);
    QCOMPARE(gSignPictureXml->destObjectCount(), 3);
    QCOMPARE(gSignPictureXml->destInfo.objects.at(1)->xmin, QStringLiteral("100"));
}

void tst_redoundooperation::undoAfterDeleteAllBringsBoxesBackWithNewIds()
{
    CanvasFixture f;
    f.drag(QPoint(10, 10), QPoint(60, 60));
    f.drag(QPoint(100, 10), QPoint(160, 60));
    QStringList idsBefore;
    // The boxes are renamed "old0" and "old1" so that originals can be told apart from rebuilt
    // boxes after the undo.
    for (rectWidget *box : f.scene()->boxWidgets()) {
        box->setBoxId(QStringLiteral("old") + QString::number(idsBefore.size()));
        idsBefore << box->boxId();
    }
    QVERIFY(f.rightClick(QPoint(30, 30), [](QMenu *menu) {
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("删除所有")}));
    }));
    QVERIFY(f.scene()->boxWidgets().isEmpty());
    gRedoUndoOperation->undo();
    QCOMPARE(boxLefts(f.scene()), (QStringList{QStringLiteral("10"), QStringLiteral("100")}));
    // Undo builds new boxes rather than reinserting the deleted ones, so no old id comes back.
    // Widgets and items still pair up by index with equal ids.
    for (const rectWidget *box : f.scene()->boxWidgets())
        QVERIFY(!idsBefore.contains(box->boxId()));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(f.scene()->boxItems().at(i)->boxId(), f.scene()->boxWidgets().at(i)->boxId());
}

void tst_redoundooperation::undoRestoresCategoryAndShowsHiddenBoxes()
{
    CanvasFixture f;
    f.drag(QPoint(10, 10), QPoint(60, 60));
    // The first box is drawn before the feature is set, so after the undo it reverts to the
    // category and green border expected below.
    gInitData->strFeature = QStringLiteral("汽车");
    f.drag(QPoint(100, 10), QPoint(160, 60));
    QVERIFY(f.rightClick(QPoint(30, 30), [](QMenu *menu) {
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("修正单个标签"), QStringLiteral("汽车")}));
    }));
    QCOMPARE(f.scene()->boxWidgets().first()->category(), QStringLiteral("汽车"));
    // Hiding every box before the undo checks that rebuilding shows all boxes. The filter is
    // applied again before the redo so redo is checked the same way.
    gSceneShowFilter->onSetFilter(QStringLiteral("隐藏所有"));
    QVERIFY(f.scene()->boxWidgets().first()->isHidden());

    gRedoUndoOperation->undo();
    QCOMPARE(f.scene()->boxWidgets().first()->category(), QStringLiteral("行人"));
    QCOMPARE(f.scene()->boxWidgets().first()->styleSheet(), QStringLiteral("border:2px solid #00FF00"));
    for (const rectWidget *box : f.scene()->boxWidgets())
        QVERIFY(box->isVisible());
    gSceneShowFilter->onSetFilter(QStringLiteral("隐藏所有"));
    gRedoUndoOperation->redo();
    QCOMPARE(f.scene()->boxWidgets().first()->category(), QStringLiteral("汽车"));
    for (const rectWidget *box : f.scene()->boxWidgets())
        QVERIFY(box->isVisible());
}

void tst_redoundooperation::nothingToUndoOrRedo()
{
    CanvasFixture f;
    f.addBox(QStringLiteral("行人"), 10, 10, 50, 50);
    // After a reset with one box on the canvas, that box's state is the only one, so undo and redo
    // have nothing to do and must keep the very same widget pointer.
    gRedoUndoOperation->reset();
    const rectWidget *before = f.scene()->boxWidgets().first();
    gRedoUndoOperation->undo();
    gRedoUndoOperation->redo();
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QCOMPARE(f.scene()->boxWidgets().first(), before);
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
    QCOMPARE(gRedoUndoOperation->redoCount(), 0);

    // A fresh history (before any reset) has nothing to undo either.
    redoUndoOperation fresh(f.scene());
    fresh.undo();
    fresh.redo();
    QCOMPARE(f.scene()->boxWidgets().first(), before);
}

void tst_redoundooperation::snapshotRecordsEveryField()
{
    CanvasFixture f;
    // The fractional edges show the snapshot's text format: fixed notation with 20 decimals, so
    // 10.25 is stored as "10.25000000000000000000".
    rectWidget *box = f.addBox(QStringLiteral("汽车"), 10.25, 20.5, 30.75, 40.125);
    box->pose = QStringLiteral("Frontal");
    box->difficult = QStringLiteral("1");
    box->pixelCoordsValid = true;
    box->pixelXmin = QStringLiteral("21");
    box->pixelYmin = QStringLiteral("41");
    box->pixelXmax = QStringLiteral("61");
    box->pixelYmax = QStringLiteral("80");
    f.addBox(QStringLiteral("行人"), 100, 100, 200, 200);
    // The filter is set before the push, yet the snapshot must still hold both boxes.
    gSceneShowFilter->onSetFilter(QStringLiteral("行人"));
    gRedoUndoOperation->push();
    const redoUndoOperation::Snapshot snapshot = gRedoUndoOperation->undoList().last();
    QCOMPARE(snapshot.size(), 2);
    const ObjectInfo &info = snapshot.first();
    QCOMPARE(info.name, QStringLiteral("汽车"));
    QCOMPARE(info.pose, QStringLiteral("Frontal"));
    // Only `difficult` was set, to "1", so "010" means `truncated` and `occluded` were recorded as
    // "0".
    QCOMPARE(info.truncated + info.difficult + info.occluded, QStringLiteral("010"));
    QCOMPARE(info.xmin, QStringLiteral("10.25000000000000000000"));
    QCOMPARE(info.xmax, QStringLiteral("30.75000000000000000000"));
    QCOMPARE(info.ymin, QStringLiteral("20.50000000000000000000"));
    QCOMPARE(info.ymax, QStringLiteral("40.12500000000000000000"));
    QVERIFY(info.pixelCoordsValid);
    QCOMPARE(info.pixelXmin + info.pixelYmin + info.pixelXmax + info.pixelYmax, QStringLiteral("21416180"));

    // Rebuilt from it: same edges, attributes and pixel texts; registered in the document
    // with six significant digits.
    f.addBox(QStringLiteral("行人"), 300, 300, 400, 400, false, false);
    gRedoUndoOperation->undo();
    const rectWidget *rebuilt = f.scene()->boxWidgets().first();
    QCOMPARE(rebuilt->left, 10.25);
    QCOMPARE(rebuilt->bottom, 40.125);
    QCOMPARE(rebuilt->pose, QStringLiteral("Frontal"));
    QCOMPARE(rebuilt->difficult, QStringLiteral("1"));
    QVERIFY(rebuilt->pixelCoordsValid);
    QCOMPARE(rebuilt->pixelYmax, QStringLiteral("80"));
    QCOMPARE(gSignPictureXml->destObjectCount(), 2);
    // The document gets the shorter six-significant-digit text "40.125", while the snapshot keeps
    // the 20-decimal form.
    QCOMPARE(gSignPictureXml->destInfo.objects.first()->ymax, QStringLiteral("40.125"));
    QCOMPARE(gSignPictureXml->destInfo.objects.first()->pixelXmin, QStringLiteral("21"));
}

QTEST_MAIN(tst_redoundooperation)
#include "tst_redoundooperation.moc"

void tst_redoundooperation::heldHistoryComesBackWhole_data()
{
    // Both rows run the same hold, drag and push steps; they differ only in whether `reset()` runs
    // before the restore.
    QTest::addColumn<bool>("resetWhileHeld");
    QTest::newRow("restored") << false;
    QTest::newRow("reset drops the held history") << true;
}

void tst_redoundooperation::heldHistoryComesBackWhole()
{
    QFETCH(bool, resetWhileHeld);
    CanvasFixture f;
    f.drag(QPoint(10, 10), QPoint(60, 60));
    f.drag(QPoint(100, 100), QPoint(160, 160));
    gRedoUndoOperation->undo();
    QCOMPARE(gRedoUndoOperation->undoCount(), 2);
    QCOMPARE(gRedoUndoOperation->redoCount(), 1);

    // Holding happens at undo 2 / redo 1. The drag and the explicit push that follow clear the
    // redo stack as usual even while the history is held.
    gRedoUndoOperation->holdHistory();
    gRedoUndoOperation->holdHistory();
    f.drag(QPoint(300, 300), QPoint(360, 360));
    gRedoUndoOperation->push();
    QCOMPARE(gRedoUndoOperation->redoCount(), 0);
    if (resetWhileHeld)
        gRedoUndoOperation->reset();
    // Restoring after a reset yields the single fresh state, so the reset discarded the held copy.
    gRedoUndoOperation->restoreHeldHistory();
    if (resetWhileHeld) {
        QCOMPARE(gRedoUndoOperation->undoCount(), 1);
        QCOMPARE(gRedoUndoOperation->redoCount(), 0);
        return;
    }
    // Without a reset, the restore returns the counts held before the drag. Its last state has
    // only the first box, not the box drawn at 300.
    QCOMPARE(gRedoUndoOperation->undoCount(), 2);
    QCOMPARE(gRedoUndoOperation->redoCount(), 1);
    QCOMPARE(gRedoUndoOperation->undoList().last().size(), 1);
    // A second restore without a hold changes nothing.
    gRedoUndoOperation->restoreHeldHistory();
    QCOMPARE(gRedoUndoOperation->undoCount(), 2);
}
