/*
 * Drives myScene through a CanvasFixture view of 800 x 600 pixels: mouse drags draw boxes, right
 * clicks open the box menu whose entries carry menuCmd records, and key presses emit the undo and
 * redo signals. Each test then checks the scene's two parallel lists, boxWidgets for the
 * rectWidget boxes and boxItems for their wrapper items. It also checks the global state the scene
 * writes: gRedoUndoOperation's snapshot history, gSignPictureXml's records, gInitData's mode flags
 * and picture size, and gSceneUpdate's menu target. The picture tests load files written into the
 * fixture's sandbox, including broken and truncated ones.
 */
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "canvas/menucmd.h"
#include "canvas/myqgraphicswidget.h"
#include "canvas/picwidget.h"
#include "canvas/rulerwidget.h"
#include "canvas/sceneshowfilter.h"
#include "canvas/sceneupdate.h"
#include "tests/canvas/canvasfixture.h"

// The annotation scene on a real view: drawing by drag, the right-button menu and its
// commands, the undo/redo keys, the background picture.
class tst_myscene : public QObject
{
    Q_OBJECT
private slots:
    void viewPixelsAreSceneUnits();
    void dragMakesBoxOfAtLeastFiveUnits_data();
    void dragMakesBoxOfAtLeastFiveUnits();
    void drawnBoxCarriesPanelAttributesAndIsRecorded();
    void dragEndingOutsideTheViewStillMakesABox();
    void noBoxWithoutPictureOrInMoveMode();
    void undoRedoKeys_data();
    void undoRedoKeys();
    void menuEntriesFollowTextShowParm_data();
    void menuEntriesFollowTextShowParm();
    void menuWithEmptyFeatureList();
    void noMenuOutsideBoxesOrOverDefaultPicture();
    void menuHighlightsTargetAndRestoresIt();
    void menuCommandActsOnTargetAndPushesOneSnapshot_data();
    void menuCommandActsOnTargetAndPushesOneSnapshot();
    void nestedBoxesChooseInnermostTarget_data();
    void nestedBoxesChooseInnermostTarget();
    void hiddenBoxesAreReachedByMenuAndCategoryCommands();
    void sharedIdBoxesChangeTogether();
    void menuWorksInMoveModeAndRawView();
    void hitTestEdgesAreInclusive();
    void pictureIsStretchedToTheView();
    void unreadablePictureGivesZeroSize();
    void defaultPictureClearsAndDisablesDrawing();
    void boxRecordsFollowBoxList();
    void detachedBoxIsNeverShown();
};

void tst_myscene::viewPixelsAreSceneUnits()
{
    CanvasFixture f;
    // The scene rect equals the viewport and the mapping is the identity, so the view pixels used
    // by every drag below are also scene units.
    QCOMPARE(f.scene()->sceneRect(), QRectF(0, 0, 800, 600));
    QCOMPARE(f.view()->mapToScene(QPoint(10, 10)), QPointF(10, 10));
    QCOMPARE(f.view()->mapToScene(QPoint(799, 599)), QPointF(799, 599));
}

void tst_myscene::dragMakesBoxOfAtLeastFiveUnits_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("made");
    // A box is made only when both sides are at least 5 units, in any drag direction; 4 x 30 fails
    // on width, 30 x 4 fails on height, and a click fails on both.
    QTest::newRow("5x5") << QPoint(10, 10) << QPoint(15, 15) << true;
    QTest::newRow("5x5 reversed") << QPoint(15, 15) << QPoint(10, 10) << true;
    QTest::newRow("5x5 right to left") << QPoint(15, 10) << QPoint(10, 15) << true;
    QTest::newRow("4x30") << QPoint(10, 10) << QPoint(14, 40) << false;
    QTest::newRow("4x30 reversed") << QPoint(14, 40) << QPoint(10, 10) << false;
    QTest::newRow("30x4") << QPoint(10, 10) << QPoint(40, 14) << false;
    QTest::newRow("click") << QPoint(10, 10) << QPoint(10, 10) << false;
}

void tst_myscene::dragMakesBoxOfAtLeastFiveUnits()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, made);
    CanvasFixture f;
    f.drag(from, to);
    QCOMPARE(f.scene()->boxWidgets().size(), made ? 1 : 0);
    QCOMPARE(f.scene()->boxItems().size(), made ? 1 : 0);
    QCOMPARE(gSignPictureXml->destObjectCount(), made ? 1 : 0);
    // The history starts with one snapshot and a made box pushes one more, so the count is 2 when
    // a box is made and 1 otherwise.
    QCOMPARE(gRedoUndoOperation->undoCount(), made ? 2 : 1);
    if (!made)
        return;
    const rectWidget *box = f.scene()->boxWidgets().first();
    // Edges are normalised: the smaller coordinates become left and top whatever the drag
    // direction.
    QCOMPARE(box->left, double(qMin(from.x(), to.x())));
    QCOMPARE(box->right, double(qMax(from.x(), to.x())));
    QCOMPARE(box->top, double(qMin(from.y(), to.y())));
    QCOMPARE(box->bottom, double(qMax(from.y(), to.y())));
    QCOMPARE(box->size(), QSize(5, 5));
    const myQGraphicsWidget *item = f.scene()->boxItems().first();
    // The wrapper item sits at the box's top-left corner above the picture and shares the box id,
    // and the proxy covers exactly the 5 x 5 unit rectangle.
    QCOMPARE(item->pos(), QPointF(box->left, box->top));
    QCOMPARE(item->zValue(), 1.0);
    QCOMPARE(item->boxId(), box->boxId());
    QCOMPARE(box->graphicsProxyWidget()->sceneBoundingRect(), QRectF(box->left, box->top, 5, 5));
}

void tst_myscene::drawnBoxCarriesPanelAttributesAndIsRecorded()
{
    CanvasFixture f;
    // A new box takes its category and attributes from the panel values in gInitData set before
    // the drag.
    gInitData->strFeature = QStringLiteral("汽车");
    gInitData->strPose = QStringLiteral("Left");
    gInitData->strTruncated = QStringLiteral("1");
    gInitData->strDifficult = QStringLiteral("0");
    gInitData->strOccluded = QStringLiteral("1");
    f.drag(QPoint(100, 50), QPoint(300, 250));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    const rectWidget *box = f.scene()->boxWidgets().first();
    QCOMPARE(box->category(), QStringLiteral("汽车"));
    QCOMPARE(box->pose, QStringLiteral("Left"));
    QCOMPARE(box->truncated + box->difficult + box->occluded, QStringLiteral("101"));
    // A drawn box has no valid pixel coordinates; its pixel texts are its scene edges written as
    // whole numbers, "100" and "250".
    QVERIFY(!box->pixelCoordsValid);
    QCOMPARE(box->pixelXmin, QStringLiteral("100"));
    QCOMPARE(box->pixelYmax, QStringLiteral("250"));
    QCOMPARE(box->label()->text(), QStringLiteral("汽车\nLeft\n1_0_1"));

    // The drag also adds a record to gSignPictureXml with the edges as plain numbers, unlike the
    // 20-decimal form stored in the history snapshot below.
    const ObjectInfo *record = gSignPictureXml->destInfo.objects.first();
    QCOMPARE(record->name, QStringLiteral("汽车"));
    QCOMPARE(record->xmin, QStringLiteral("100"));
    QCOMPARE(record->xmax, QStringLiteral("300"));
    QCOMPARE(record->ymin, QStringLiteral("50"));
    QCOMPARE(record->ymax, QStringLiteral("250"));
    QCOMPARE(record->occluded, QStringLiteral("1"));
    QVERIFY(!record->pixelCoordsValid);

    // The new state is the last snapshot of the history.
    const redoUndoOperation::Snapshot &last = gRedoUndoOperation->undoList().last();
    QCOMPARE(last.size(), 1);
    QCOMPARE(last.first().xmin, QStringLiteral("100.00000000000000000000"));
}

void tst_myscene::dragEndingOutsideTheViewStillMakesABox()
{
    CanvasFixture f;
    // The drag starts inside the view and ends 70 pixels beyond its corner; the box keeps edges
    // past the 800 x 600 scene rect, and hitTest still finds it there.
    f.drag(QPoint(780, 580), QPoint(850, 650));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    const rectWidget *box = f.scene()->boxWidgets().first();
    QCOMPARE(box->right, 850.0);
    QCOMPARE(box->bottom, 650.0);
    QCOMPARE(f.scene()->hitTest(QPointF(840, 640)), 1);
}

void tst_myscene::noBoxWithoutPictureOrInMoveMode()
{
    {
        // With the third fixture argument false the scene has no picture, and a drag draws no box.
        CanvasFixture f(QStringLiteral("2"), canvasFeatureXml(), false);
        f.drag(QPoint(10, 10), QPoint(100, 100));
        QVERIFY(f.scene()->boxWidgets().isEmpty());
    }
    {
        CanvasFixture f;
        // Zooming in takes the view out of edit mode; onEidtUpdate puts it back, and only then
        // does a drag draw a box.
        f.view()->onChangeBigScale();
        QVERIFY(!gInitData->bEditMode);
        f.drag(QPoint(100, 100), QPoint(200, 200));
        QVERIFY(f.scene()->boxWidgets().isEmpty());
        f.view()->onEidtUpdate();
        QVERIFY(gInitData->bEditMode);
        f.drag(QPoint(100, 100), QPoint(200, 200));
        QCOMPARE(f.scene()->boxWidgets().size(), 1);
    }
}

void tst_myscene::undoRedoKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("undos");
    QTest::addColumn<int>("redos");
    // Only an exact Control modifier counts: Ctrl+Z emits sendUndoMsg and Ctrl+Y emits
    // sendRedoMsg, while an extra Shift, no modifier, or Alt emits neither.
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << 1 << 0;
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << 0 << 1;
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << 0;
    QTest::newRow("Z") << int(Qt::Key_Z) << int(Qt::NoModifier) << 0 << 0;
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << int(Qt::AltModifier) << 0 << 0;
}

void tst_myscene::undoRedoKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, undos);
    QFETCH(int, redos);
    CanvasFixture f;
    QSignalSpy undoSpy(f.scene(), &myScene::sendUndoMsg);
    QSignalSpy redoSpy(f.scene(), &myScene::sendRedoMsg);
    QTest::keyClick(f.view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(undoSpy.count(), undos);
    QCOMPARE(redoSpy.count(), redos);
}

namespace {

// The menu as flat lists: the top-level texts, the object names of the menu and of each submenu,
// the leaf entry texts sorted by parent submenu, and the menuCmd type and argument of each leaf
// action.
struct MenuShape
{
    QStringList topTexts;
    QStringList objectNames;
    QStringList renameOne;
    QStringList renameAll;
    QStringList poseEntries;
    QList<int> types;
    QStringList args;
};

// Walks one submenu level deep; an action with a submenu contributes only its leaves to types and
// args, while an action without one contributes itself. An action with no menuCmd in its data
// shows as type -1 with argument "?".
MenuShape readMenu(QMenu *menu)
{
    MenuShape shape;
    shape.objectNames << menu->objectName();
    for (QAction *action : menu->actions()) {
        shape.topTexts << action->text();
        if (QMenu *sub = action->menu()) {
            shape.objectNames << sub->objectName();
            for (QAction *entry : sub->actions()) {
                auto *cmd = entry->data().value<menuCmd *>();
                shape.types << (cmd ? cmd->iType : -1);
                shape.args << (cmd ? cmd->strArg : QStringLiteral("?"));
                // Leaf texts are filed by the parent's text: the two rename submenus by exact
                // title, and the pose submenu by its suffix, because its title begins with the
                // target's current pose.
                if (action->text() == QStringLiteral("修正单个标签"))
                    shape.renameOne << entry->text();
                else if (action->text() == QStringLiteral("修正多个标签"))
                    shape.renameAll << entry->text();
                else if (action->text().endsWith(QStringLiteral(" 修正姿态")))
                    shape.poseEntries << entry->text();
            }
        } else {
            auto *cmd = action->data().value<menuCmd *>();
            shape.types << (cmd ? cmd->iType : -1);
            shape.args << (cmd ? cmd->strArg : QStringLiteral("?"));
        }
    }
    return shape;
}

} // namespace

void tst_myscene::menuEntriesFollowTextShowParm_data()
{
    QTest::addColumn<QString>("textShow");
    QTest::addColumn<bool>("attributeMenus");
    QTest::newRow("2") << QStringLiteral("2") << true;
    QTest::newRow("1") << QStringLiteral("1") << false;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("3") << QStringLiteral("3") << false;
}

void tst_myscene::menuEntriesFollowTextShowParm()
{
    QFETCH(QString, textShow);
    QFETCH(bool, attributeMenus);
    CanvasFixture f(textShow);
    // Panel values set before the drag give the box pose Rear and difficult 1, which the attribute
    // submenu titles must show.
    gInitData->strPose = QStringLiteral("Rear");
    gInitData->strDifficult = QStringLiteral("1");
    f.drag(QPoint(100, 100), QPoint(200, 200));

    MenuShape shape;
    int iCommandsWhileOpen = 0;
    // The callback runs while the menu is open, the only time its entries and command records
    // exist.
    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) {
        shape = readMenu(menu);
        iCommandsWhileOpen = f.scene()->menuCommands().size();
    }));

    QStringList expectedTop = {QStringLiteral("删除"), QStringLiteral("删除同类别"), QStringLiteral("删除所有"),
                               QStringLiteral("修正单个标签"), QStringLiteral("修正多个标签")};
    // Types in leaf order: 0, 1 and 2 for the three delete entries, then 3 twice and 4 twice, one
    // per shown category in each rename submenu. With textShowParm "2" there are also five pose
    // entries of type 5 and two entries each of types 6, 7 and 8.
    QList<int> expectedTypes = {0, 1, 2, 3, 3, 4, 4};
    if (attributeMenus) {
        expectedTop << QStringLiteral("Rear 修正姿态") << QStringLiteral("0 修正是否裁剪")
                    << QStringLiteral("1 修正是否困难") << QStringLiteral("0 修正是否遮挡");
        expectedTypes << 5 << 5 << 5 << 5 << 5 << 6 << 6 << 7 << 7 << 8 << 8;
    }
    QCOMPARE(shape.topTexts, expectedTop);
    QCOMPARE(shape.types, expectedTypes);
    // Every leaf has its own command record while the menu is open: 7 of them without attribute
    // menus, 18 with them.
    QCOMPARE(iCommandsWhileOpen, expectedTypes.size());
    for (const QString &name : qAsConst(shape.objectNames))
        QCOMPARE(name, QStringLiteral("rightButtonMenu"));
    // Only shown categories, in file order, with their names as arguments.
    const QStringList shown = {QStringLiteral("行人"), QStringLiteral("汽车")};
    QCOMPARE(shape.renameOne, shown);
    QCOMPARE(shape.renameAll, shown);
    // Arguments 3 to 6 are the category names of both rename submenus; from index 7 on come the
    // pose codes and then the 0 and 1 values of the three flags.
    QCOMPARE(shape.args.mid(3, 4), shown + shown);
    if (attributeMenus) {
        QCOMPARE(shape.poseEntries, (QStringList{QStringLiteral("未指定(默认)"), QStringLiteral("前"),
                                                QStringLiteral("后"), QStringLiteral("左"), QStringLiteral("右")}));
        QCOMPARE(shape.args.mid(7), (QStringList{QStringLiteral("Unspecified"), QStringLiteral("Frontal"),
                                                 QStringLiteral("Rear"), QStringLiteral("Left"),
                                                 QStringLiteral("Right"), QStringLiteral("0"), QStringLiteral("1"),
                                                 QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                                                 QStringLiteral("1")}));
    }
    // Closing the menu frees its records and the hit list; nothing changed.
    QVERIFY(f.scene()->menuCommands().isEmpty());
    QVERIFY(f.scene()->hitBoxes().isEmpty());
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    // The history holds only the fixture's first snapshot and the drawn box's snapshot.
    QCOMPARE(gRedoUndoOperation->undoCount(), 2);
}

void tst_myscene::menuWithEmptyFeatureList()
{
    // The empty <feature/> list gives no categories, so the drawn box gets an empty category and
    // both rename submenus have no entries.
    CanvasFixture f(QStringLiteral("2"), QByteArrayLiteral("<feature/>"));
    gInitData->strFeature.clear();
    f.drag(QPoint(100, 100), QPoint(200, 200));
    QCOMPARE(f.scene()->boxWidgets().first()->category(), QString());
    MenuShape shape;
    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) { shape = readMenu(menu); }));
    QVERIFY(shape.renameOne.isEmpty());
    QVERIFY(shape.renameAll.isEmpty());
    // The rest of the menu stays: three delete entries, two rename submenus and four attribute
    // submenus make 9.
    QCOMPARE(shape.topTexts.size(), 9);
}

void tst_myscene::noMenuOutsideBoxesOrOverDefaultPicture()
{
    CanvasFixture f;
    f.drag(QPoint(100, 100), QPoint(200, 200));
    // A right click away from every box opens no menu and leaves no hit list behind.
    QVERIFY(!f.rightClick(QPoint(300, 300), [](QMenu *) {}));
    QVERIFY(f.scene()->hitBoxes().isEmpty());

    // Over the default picture no menu opens, even on a box, and no target is set.
    f.scene()->showDefaultPicture();
    f.addBox(QStringLiteral("行人"), 100, 100, 200, 200);
    QVERIFY(!f.rightClick(QPoint(150, 150), [](QMenu *) {}));
    QVERIFY(!gSceneUpdate->target());
}

void tst_myscene::menuHighlightsTargetAndRestoresIt()
{
    CanvasFixture f;
    rectWidget *box = f.addBox(QStringLiteral("汽车"), 100, 100, 200, 200);
    QCOMPARE(box->styleSheet(), QStringLiteral("border:2px solid #0000FF"));
    QString styleWhileOpen;
    QColor paintedWhileOpen;
    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *) {
        styleWhileOpen = box->styleSheet();
        paintedWhileOpen = f.viewport()->grab().toImage().pixelColor(150, 180);
    }));
    // While the menu is open the target's frame style is replaced by a solid fill, painted as 0.9
    // × 0x96 + 0.1 × 90 = 144 red and 0.9 × 0xB2 + 0.1 × 150 ≈ 175 blue.
    QCOMPARE(styleWhileOpen, QStringLiteral("background-color:#9699B2;"));
    // The highlight is painted (0.9 of #9699B2 over the picture), and gone afterwards.
    QVERIFY2(qAbs(paintedWhileOpen.red() - 144) <= 6 && qAbs(paintedWhileOpen.blue() - 175) <= 6,
             qPrintable(paintedWhileOpen.name()));
    // Once the menu closes, the frame style and the plain picture colour come back.
    QCOMPARE(box->styleSheet(), QStringLiteral("border:2px solid #0000FF"));
    const QColor paintedAfter = f.viewport()->grab().toImage().pixelColor(150, 180);
    QVERIFY2(qAbs(paintedAfter.red() - 90) <= 8 && qAbs(paintedAfter.blue() - 150) <= 8, qPrintable(paintedAfter.name()));
    // The label shows the fixture's default panel values: Unspecified and 0_0_0.
    QCOMPARE(box->label()->text(), QStringLiteral("汽车\nUnspecified\n0_0_0"));
}

void tst_myscene::menuCommandActsOnTargetAndPushesOneSnapshot_data()
{
    // Boxes: 0 行人 (100..200), 1 行人 elsewhere, 2 汽车 elsewhere. Target: box 0.
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("targetAttributes");
    QTest::newRow("删除") << QStringList{QStringLiteral("删除")}
                        << QStringList{QStringLiteral("行人"), QStringLiteral("汽车")} << QString();
    QTest::newRow("删除同类别") << QStringList{QStringLiteral("删除同类别")} << QStringList{QStringLiteral("汽车")}
                             << QString();
    QTest::newRow("删除所有") << QStringList{QStringLiteral("删除所有")} << QStringList() << QString();
    QTest::newRow("修正单个标签")
        << QStringList{QStringLiteral("修正单个标签"), QStringLiteral("汽车")}
        << QStringList{QStringLiteral("汽车"), QStringLiteral("行人"), QStringLiteral("汽车")}
        << QStringLiteral("Unspecified 000");
    QTest::newRow("修正多个标签")
        << QStringList{QStringLiteral("修正多个标签"), QStringLiteral("汽车")}
        << QStringList{QStringLiteral("汽车"), QStringLiteral("汽车"), QStringLiteral("汽车")}
        << QStringLiteral("Unspecified 000");
    // Attribute rows keep all three categories; targetAttributes is the pose, a space, then the
    // truncated, difficult and occluded flags, so "Right 000" means only the pose changed.
    const QStringList all = {QStringLiteral("行人"), QStringLiteral("行人"), QStringLiteral("汽车")};
    QTest::newRow("pose") << QStringList{QStringLiteral("Unspecified 修正姿态"), QStringLiteral("右")} << all
                          << QStringLiteral("Right 000");
    QTest::newRow("truncated") << QStringList{QStringLiteral("0 修正是否裁剪"), QStringLiteral("裁剪")} << all
                               << QStringLiteral("Unspecified 100");
    QTest::newRow("difficult") << QStringList{QStringLiteral("0 修正是否困难"), QStringLiteral("困难")} << all
                               << QStringLiteral("Unspecified 010");
    QTest::newRow("occluded") << QStringList{QStringLiteral("0 修正是否遮挡"), QStringLiteral("遮挡")} << all
                              << QStringLiteral("Unspecified 001");
}

void tst_myscene::menuCommandActsOnTargetAndPushesOneSnapshot()
{
    QFETCH(QStringList, entry);
    QFETCH(QStringList, categories);
    QFETCH(QString, targetAttributes);
    CanvasFixture f;
    rectWidget *target = f.addBox(QStringLiteral("行人"), 100, 100, 200, 200);
    rectWidget *other = f.addBox(QStringLiteral("行人"), 400, 100, 500, 200);
    // The target gets valid pixel texts so the checks below can confirm that commands keep them.
    target->pixelCoordsValid = true;
    target->pixelXmin = QStringLiteral("201");
    gRedoUndoOperation->reset();
    f.addBox(QStringLiteral("汽车"), 400, 300, 500, 400);
    // After this reset the history holds one snapshot, so a single push by the command makes the
    // count 2.
    gRedoUndoOperation->reset();

    // triggerEntry finds the entry by its top-level text and, when given, its submenu text, and
    // fires it while the menu is open.
    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) { QVERIFY(CanvasFixture::triggerEntry(menu, entry)); }));

    QStringList actual;
    for (const rectWidget *box : f.scene()->boxWidgets())
        actual << box->category();
    QCOMPARE(actual, categories);
    QCOMPARE(f.scene()->boxItems().size(), categories.size());
    for (int i = 0; i < categories.size(); ++i)
        QCOMPARE(f.scene()->boxItems().at(i)->category(), categories.at(i));
    QCOMPARE(gRedoUndoOperation->undoCount(), 2);
    // That one snapshot holds one record per remaining box.
    QCOMPARE(gRedoUndoOperation->undoList().last().size(), categories.size());
    // After the command both the menu target and the command records are cleared.
    QVERIFY(!gSceneUpdate->target());
    QVERIFY(f.scene()->menuCommands().isEmpty());
    // The annotation document is rebuilt from the scene when saving; commands leave it alone.
    QCOMPARE(gSignPictureXml->destObjectCount(), 0);

    if (!targetAttributes.isEmpty()) {
        // The target was added first, so it stays first in boxWidgets in every row that keeps it.
        const rectWidget *changed = f.scene()->boxWidgets().first();
        QCOMPARE(changed->pose + QLatin1Char(' ') + changed->truncated + changed->difficult + changed->occluded,
                 targetAttributes);
        QCOMPARE(changed->label()->text(), changed->category() + QLatin1Char('\n') + changed->pose + QLatin1Char('\n')
                                               + changed->truncated + QLatin1Char('_') + changed->difficult
                                               + QLatin1Char('_') + changed->occluded);
        QCOMPARE(changed->styleSheet(),
                 changed->category() == QStringLiteral("汽车") ? QStringLiteral("border:2px solid #0000FF")
                                                             : QStringLiteral("border:2px solid #00FF00"));
        // Pixel texts survive every change of category or attributes.
        QVERIFY(changed->pixelCoordsValid);
        QCOMPARE(changed->pixelXmin, QStringLiteral("201"));
        // The other 行人 box keeps its default attributes, because the attribute commands change
        // only the target.
        QCOMPARE(other->pose, QStringLiteral("Unspecified"));
        QCOMPARE(other->truncated + other->difficult + other->occluded, QStringLiteral("000"));
    }
}

void tst_myscene::nestedBoxesChooseInnermostTarget_data()
{
    QTest::addColumn<double>("leftA");
    QTest::addColumn<double>("leftB");
    QTest::addColumn<QString>("deleted");
    // Box A spans from leftA to 300 and box B, added later, spans from leftB to 200; both contain
    // the click at (100, 100), and each row names which box becomes the target of 删除.
    QTest::newRow("B at 10.3 wins over A at 10.7") << 10.7 << 10.3 << QStringLiteral("B");
    QTest::newRow("B at exactly 10 loses") << 10.7 << 10.0 << QStringLiteral("A");
    QTest::newRow("B further right") << 10.7 << 30.0 << QStringLiteral("B");
    QTest::newRow("both left of 1") << 0.5 << 0.2 << QStringLiteral("B");
    QTest::newRow("none right of 0") << -5.0 << -2.0 << QStringLiteral("A");
}

void tst_myscene::nestedBoxesChooseInnermostTarget()
{
    QFETCH(double, leftA);
    QFETCH(double, leftB);
    QFETCH(QString, deleted);
    CanvasFixture f;
    rectWidget *a = f.addBox(QStringLiteral("行人"), leftA, 10, 300, 300);
    rectWidget *b = f.addBox(QStringLiteral("汽车"), leftB, 20, 200, 200);
    const QString survivor = deleted == QStringLiteral("A") ? b->boxId() : a->boxId();
    QVERIFY(f.rightClick(QPoint(100, 100), [&](QMenu *menu) {
        // Both boxes are in the hit list, but the command deletes only the chosen target.
        QCOMPARE(f.scene()->hitBoxes().size(), 2);
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("删除")}));
    }));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QCOMPARE(f.scene()->boxWidgets().first()->boxId(), survivor);
}

void tst_myscene::hiddenBoxesAreReachedByMenuAndCategoryCommands()
{
    CanvasFixture f;
    rectWidget *hidden = f.addBox(QStringLiteral("行人"), 100, 100, 200, 200);
    rectWidget *hiddenToo = f.addBox(QStringLiteral("行人"), 400, 100, 500, 200);
    f.addBox(QStringLiteral("汽车"), 400, 300, 500, 400);
    // The filter shows only 汽车, which hides both 行人 boxes.
    gSceneShowFilter->onSetFilter(QStringLiteral("汽车"));
    QVERIFY(hidden->isHidden() && hiddenToo->isHidden());

    // Renaming the category reaches the hidden boxes, which stay hidden under their new name.
    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) {
        // The click lands on a hidden box, and the menu still opens for it.
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("修正多个标签"), QStringLiteral("汽车")}));
    }));
    QCOMPARE(hidden->category(), QStringLiteral("汽车"));
    QCOMPARE(hiddenToo->category(), QStringLiteral("汽车"));
    QVERIFY(hidden->isHidden() && hiddenToo->isHidden());

    // Deleting the category takes hidden and shown boxes alike.
    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) {
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("删除同类别")}));
    }));
    QVERIFY(f.scene()->boxWidgets().isEmpty());
    QVERIFY(f.scene()->boxItems().isEmpty());
    // Adding boxes records nothing, so the first snapshot plus one per command gives 3.
    QCOMPARE(gRedoUndoOperation->undoCount(), 3);
}

void tst_myscene::sharedIdBoxesChangeTogether()
{
    CanvasFixture f;
    rectWidget *first = f.addBox(QStringLiteral("行人"), 100, 100, 200, 200);
    rectWidget *twin = f.addBox(QStringLiteral("行人"), 400, 100, 500, 200);
    rectWidget *stranger = f.addBox(QStringLiteral("行人"), 400, 300, 500, 400);
    // The first two boxes, widget and wrapper item alike, get one shared id; the third keeps its
    // own.
    const QString sharedId = QStringLiteral("20260101120000123");
    for (int i = 0; i < 2; ++i) {
        f.scene()->boxWidgets().at(i)->setBoxId(sharedId);
        f.scene()->boxItems().at(i)->setBoxId(sharedId);
    }

    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) {
        // The pose command on the first box also changes its twin, found by the shared id, and
        // rebuilds the twin's label.
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("Unspecified 修正姿态"), QStringLiteral("左")}));
    }));
    QCOMPARE(first->pose, QStringLiteral("Left"));
    QCOMPARE(twin->pose, QStringLiteral("Left"));
    QCOMPARE(stranger->pose, QStringLiteral("Unspecified"));
    QCOMPARE(twin->label()->text(), QStringLiteral("行人\nLeft\n0_0_0"));

    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) {
        // Renaming a single box renames its twin too, both the widget and its wrapper item at
        // index 1.
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("修正单个标签"), QStringLiteral("汽车")}));
    }));
    QCOMPARE(first->category(), QStringLiteral("汽车"));
    QCOMPARE(twin->category(), QStringLiteral("汽车"));
    QCOMPARE(f.scene()->boxItems().at(1)->category(), QStringLiteral("汽车"));
    QCOMPARE(stranger->category(), QStringLiteral("行人"));

    // Deleting through the twin, clicked at its own position, removes both boxes and their items;
    // three commands on top of the first snapshot make 4.
    QVERIFY(f.rightClick(QPoint(450, 150), [&](QMenu *menu) {
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("删除")}));
    }));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QCOMPARE(f.scene()->boxWidgets().first(), stranger);
    QCOMPARE(f.scene()->boxItems().size(), 1);
    QCOMPARE(gRedoUndoOperation->undoCount(), 4);
}

void tst_myscene::menuWorksInMoveModeAndRawView()
{
    CanvasFixture f;
    f.addBox(QStringLiteral("行人"), 100, 100, 200, 200);
    // Raw view and move mode, once applied to the view, do not block the menu or its commands.
    gInitData->bRawView = true;
    gInitData->bEditMode = false;
    f.view()->applyMode();
    QVERIFY(f.rightClick(QPoint(150, 150), [&](QMenu *menu) {
        QVERIFY(CanvasFixture::triggerEntry(menu, {QStringLiteral("删除所有")}));
    }));
    QVERIFY(f.scene()->boxWidgets().isEmpty());
    QCOMPARE(gRedoUndoOperation->undoCount(), 2);
}

void tst_myscene::hitTestEdgesAreInclusive()
{
    CanvasFixture f;
    f.addBox(QStringLiteral("行人"), 100, 100, 200, 200);
    f.addBox(QStringLiteral("汽车"), 150, 150, 250, 250);
    // hitTest counts the boxes that contain the point, with every edge inclusive. (100, 100) is
    // the first box's corner, (200, 200) is the first box's corner and inside the second, (250,
    // 250) is the second box's corner, and a point just past either edge counts nothing.
    QCOMPARE(f.scene()->hitTest(QPointF(100, 100)), 1);
    QCOMPARE(f.scene()->hitTest(QPointF(200, 200)), 2);
    QCOMPARE(f.scene()->hitTest(QPointF(250, 250)), 1);
    QCOMPARE(f.scene()->hitTest(QPointF(250.01, 250)), 0);
    QCOMPARE(f.scene()->hitTest(QPointF(99.99, 150)), 0);
    // The right edge of a box is hit through the real menu path too.
    QVERIFY(f.rightClick(QPoint(250, 250), [](QMenu *) {}));
}

void tst_myscene::pictureIsStretchedToTheView()
{
    CanvasFixture f;
    picWidget *background = f.scene()->background();
    QVERIFY(f.scene()->isPictureShown());
    QVERIFY(background->isVisible());
    // The picture is 1600 x 1200; the width and height texts and gInitData keep its real size,
    // while the display copy is scaled to the 800 x 600 view.
    QCOMPARE(background->widthText(), QStringLiteral("1600"));
    QCOMPARE(background->heightText(), QStringLiteral("1200"));
    QCOMPARE(background->pictureSize(), QSize(1600, 1200));
    QCOMPARE(background->fullPicture().size(), QSize(1600, 1200));
    QCOMPARE(background->displayPicture().size(), QSize(800, 600));
    QCOMPARE(background->label()->size(), QSize(800, 600));
    // The label scales its contents, so it fills the view whatever the picture's size.
    QVERIFY(background->label()->hasScaledContents());
    QCOMPARE(gInitData->iPicWidth, 1600);
    QCOMPARE(gInitData->iPicHeight, 1200);
    QCOMPARE(f.scene()->backgroundItem()->zValue(), 0.0);
    QCOMPARE(background->graphicsProxyWidget()->sceneBoundingRect(), QRectF(0, 0, 800, 600));

    // What is painted is the picture: its colour fills the view.
    const QImage shot = f.view()->viewport()->grab().toImage();
    const QColor centre = shot.pixelColor(400, 300);
    QVERIFY2(qAbs(centre.red() - 90) < 8 && qAbs(centre.blue() - 150) < 8, qPrintable(centre.name()));

    // The boxes stay when another picture is shown.
    f.addBox(QStringLiteral("行人"), 10, 10, 50, 50);
    // A 640 x 480 picture is still displayed at 800 x 600, and the existing box is kept.
    f.sandbox.writeJpeg(QStringLiteral("pics/two.jpg"), 640, 480);
    f.scene()->onSetShowPic(f.sandbox.filePath(QStringLiteral("pics/two.jpg")));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QCOMPARE(gInitData->iPicWidth, 640);
    QCOMPARE(background->displayPicture().size(), QSize(800, 600));
}

void tst_myscene::unreadablePictureGivesZeroSize()
{
    CanvasFixture f;
    // A file that is not an image leaves the picture flagged as shown but empty, with null
    // pictures and sizes of 0.
    f.sandbox.writeFile(QStringLiteral("pics/broken.jpg"), QByteArrayLiteral("not a picture"));
    f.scene()->onSetShowPic(f.sandbox.filePath(QStringLiteral("pics/broken.jpg")));
    QVERIFY(f.scene()->isPictureShown());
    QVERIFY(!f.scene()->background()->hasPicture());
    QVERIFY(f.scene()->background()->fullPicture().isNull());
    QVERIFY(f.scene()->background()->displayPicture().isNull());
    QCOMPARE(f.scene()->background()->widthText(), QStringLiteral("0"));
    QCOMPARE(f.scene()->background()->heightText(), QStringLiteral("0"));
    QCOMPARE(gInitData->iPicWidth, 0);
    QCOMPARE(gInitData->iPicHeight, 0);
    // A missing file also gives a size of 0.
    f.scene()->onSetShowPic(f.sandbox.filePath(QStringLiteral("pics/missing.jpg")));
    QCOMPARE(gInitData->iPicWidth, 0);
    // A JPEG cut short keeps its header size and shows what could be decoded.
    const QByteArray whole = f.sandbox.readFile(f.picturePath);
    f.sandbox.writeFile(QStringLiteral("pics/short.jpg"), whole.left(whole.size() / 3));
    f.scene()->onSetShowPic(f.sandbox.filePath(QStringLiteral("pics/short.jpg")));
    // A third of a JPEG may decode to a partial picture of the header's size, or may fail; both
    // outcomes are accepted.
    QVERIFY(gInitData->iPicWidth == 1600 || gInitData->iPicWidth == 0);
    // Drawing and painting still work.
    f.drag(QPoint(10, 10), QPoint(60, 60));
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QVERIFY(!f.view()->viewport()->grab().isNull());
}

void tst_myscene::defaultPictureClearsAndDisablesDrawing()
{
    CanvasFixture f;
    f.drag(QPoint(10, 10), QPoint(60, 60));
    // Hovering first shows the guides, so the check after the switch can see them hidden.
    f.hover(QPoint(300, 300));
    QVERIFY(f.scene()->horizontalGuide()->isVisible());
    // The default picture removes every box, hides the guides and marks the scene as having no
    // picture, which stops drawing; its width text is the default picture's own width.
    f.scene()->showDefaultPicture();
    QVERIFY(!f.scene()->isPictureShown());
    QVERIFY(f.scene()->boxWidgets().isEmpty());
    QVERIFY(f.scene()->horizontalGuide()->isHidden());
    QVERIFY(f.scene()->background()->isVisible());
    QCOMPARE(f.scene()->background()->widthText(), QStringLiteral("320"));
    f.drag(QPoint(10, 10), QPoint(60, 60));
    QVERIFY(f.scene()->boxWidgets().isEmpty());
}

void tst_myscene::boxRecordsFollowBoxList()
{
    CanvasFixture f;
    // Fractional edges show the 20-decimal text form, and the first box's valid pixel text shows
    // that pixel data is carried into its record.
    rectWidget *first = f.addBox(QStringLiteral("行人"), 10.5, 20.25, 30, 40);
    first->pixelCoordsValid = true;
    first->pixelXmin = QStringLiteral("21");
    f.addBox(QStringLiteral("汽车"), 100, 100, 200, 200);
    // boxRecords builds one ObjectInfo per box, in boxWidgets order.
    const QList<ObjectInfo> records = f.scene()->boxRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).name, QStringLiteral("行人"));
    QCOMPARE(records.at(0).xmin, QStringLiteral("10.50000000000000000000"));
    QCOMPARE(records.at(0).ymin, QStringLiteral("20.25000000000000000000"));
    QVERIFY(records.at(0).pixelCoordsValid);
    QCOMPARE(records.at(0).pixelXmin, QStringLiteral("21"));
    QCOMPARE(records.at(1).name, QStringLiteral("汽车"));
}

void tst_myscene::detachedBoxIsNeverShown()
{
    CanvasFixture f;
    CurrentBoxInfo box;
    box.setTexts(QStringLiteral("行人"), QStringLiteral("Unspecified"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0"));
    box.setRect(10, 10, 100, 100);
    // A detached box joins boxWidgets with no wrapper item and no proxy in the scene, so it is
    // never painted, even when the filter shows everything.
    rectWidget *detached = f.scene()->addDetachedBox(box);
    QCOMPARE(f.scene()->boxWidgets().size(), 1);
    QVERIFY(f.scene()->boxItems().isEmpty());
    QVERIFY(!detached->graphicsProxyWidget());
    gSceneShowFilter->onSetFilter(QStringLiteral("显示所有"));
    QVERIFY(!detached->isVisible());
    // Adding the detached box records no snapshot, and clearSceneObject removes it along with the
    // rest.
    QCOMPARE(gRedoUndoOperation->undoCount(), 1);
    f.scene()->clearSceneObject();
    QVERIFY(f.scene()->boxWidgets().isEmpty());
}

QTEST_MAIN(tst_myscene)
#include "tst_myscene.moc"
