/*
 * Drives checkWidget, the crop-check dialog, with real clicks and key events under QtTest. Before
 * each case there is a fresh TestSandbox folder, reset stores, and a SeamRecorder that answers the
 * folder chooser and records message boxes. The choose helper hands the recorder a folder, shows
 * the window if it is hidden, clicks browse and by default waits until thumbnail loading ends. The
 * tick helper clicks one cell's check box. Cases then inspect the grid, the cells, the recorded
 * messages and the PictureInfo lists sent by errorPictureMsg, and free any received entries with
 * qDeleteAll.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include "config/initpicturelistxml.h"
#include "core/initdata.h"
#include "core/pictureinfo.h"
#include "workspace/stores.h"
#include "tests/support/seamrecorder.h"
#include "tests/support/testsandbox.h"
#include "ui/checkwidget.h"
#include "ui/modalseam.h"
#include "ui/pictureunitwidget.h"

// The crop check window on real widgets: the folder choice and its refusals, the grid,
// ticking, the error records it hands back, thumbnails decoded on a worker at cell size.
class tst_checkwidget : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the sandbox is made and verified first, then the stores are reset so that
    // globals written by an earlier case do not leak in, and the recorder is created last with a
    // fixed string argument.
    void init();
    // Tears down in reverse order of init, so the recorder goes before the sandbox whose folders
    // the cases point it at.
    void cleanup();

    void tickedPairGivesOneErrorRecord_data();
    void tickedPairGivesOneErrorRecord();
    void cellsFillRowsOfEight_data();
    void cellsFillRowsOfEight();
    void confirmWithoutTickSendsEmptyListAndCloses();
    void closeButtonRejectsWithoutSignal();
    void folderOutsideCropIsRefused();
    void folderWithoutJpgIsRefusedAndTableKept();
    void cancelledChooserChangesNothing();
    void unreadableCropIsEmptyCellThatCounts();
    void buttonsAreDisabledWhileSearching();
    void sourceOfCrop_data();
    void sourceOfCrop();
    void largeFolderKeepsWidgetsOnlyForRowsOnScreen();
    void secondFolderReplacesFirstWhileLoading();
    void cellScalesPictureOnceNarrowerAndNeverBack();
    void longNamesKeepTheirCounterVisible();
    void dragByTitleMovesWindow();

private:
    // Chooses strFolder through the real browse button and waits for the grid to stand.
    void choose(checkWidget &window, const QString &strFolder, bool bWait = true);
    // Clicks the check box at (10, 10) inside it and then verifies the tick took. A failed QVERIFY
    // here only returns from this helper, and the calling case goes on.
    void tick(checkWidget &window, int iIndex);

    // Held by unique_ptr so that init and cleanup can rebuild it for every case.
    std::unique_ptr<TestSandbox> m_pSandbox;
    // Its strFolder is what the next browse click receives, and its messages list collects every
    // box the window raised.
    std::unique_ptr<SeamRecorder> m_pSeam;
};

void tst_checkwidget::init()
{
    m_pSandbox = std::make_unique<TestSandbox>();
    QVERIFY(m_pSandbox->isValid());
    resetStoresForTest();
    m_pSeam = std::make_unique<SeamRecorder>(QStringLiteral("选择路径"));
}

void tst_checkwidget::cleanup()
{
    m_pSeam.reset();
    m_pSandbox.reset();
}

void tst_checkwidget::choose(checkWidget &window, const QString &strFolder, bool bWait)
{
    // Set before the click, because the browse click is what asks the recorder for a folder.
    m_pSeam->strFolder = strFolder;
    if (!window.isVisible()) {
        // Sizes to 1600x900 only on the first showing, so a second choose keeps the geometry; the
        // large-folder case depends on the viewport height that results.
        window.resize(1600, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QTest::mouseClick(window.browseButton(), Qt::LeftButton);
    // Cases that expect a refusal or a cancel, or that must catch loading midway, pass false.
    // QTRY_VERIFY keeps the event loop running while it polls, so the worker's results can arrive.
    if (bWait)
        QTRY_VERIFY(!window.isLoadingThumbnails());
}

void tst_checkwidget::tick(checkWidget &window, int iIndex)
{
    pictureUnitWidget *pCell = window.cellAt(iIndex);
    QVERIFY(pCell);
    QTest::mouseClick(pCell->checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(pCell->isChecked());
}

void tst_checkwidget::tickedPairGivesOneErrorRecord_data()
{
    // Each row runs the same flow, once with the current picture first appended to gPictureListXml
    // and once without.
    QTest::addColumn<bool>("bJournaled");
    QTest::newRow("not journaled") << false;
    QTest::newRow("journaled") << true;
}

void tst_checkwidget::tickedPairGivesOneErrorRecord()
{
    QFETCH(bool, bJournaled);
    // The folder name holds non-Latin characters and a space, so the path is carried through as
    // given. The source p.jpg lies here, and its crops lie in crop/car below it.
    const QString strF = m_pSandbox->filePath(QStringLiteral("飞机 folder"));
    const QString strCrop = strF + QStringLiteral("/crop/car");
    QVERIFY(m_pSandbox->writeJpeg(strF + QStringLiteral("/p.jpg"), 200, 100));
    // p_1 and p_2 share the source p.jpg. q_1 points to q.jpg, which is never written. notes.jpg
    // has no underscore, so it is listed but gets no cell.
    for (const char *pName : {"p_1.jpg", "p_2.jpg", "q_1.jpg", "notes.jpg"})
        QVERIFY(m_pSandbox->writeJpeg(strCrop + QLatin1Char('/') + QString::fromLatin1(pName), 40, 30));
    if (bJournaled) {
        // These globals describe p.jpg as the current picture, so appendCurrentPicture journals
        // it; the later record is expected to carry bJournaled true.
        gInitData->strPicPath = strF;
        gInitData->strPicName = QStringLiteral("p.jpg");
        gInitData->strXmlName = QStringLiteral("p.xml");
        gInitData->strResultPath = m_pSandbox->filePath(QStringLiteral("results/20260101/正确"));
        gInitData->strResultName = QStringLiteral("20260101_X_00001.jpg");
        gPictureListXml->appendCurrentPicture();
    }

    checkWidget window;
    QList<PictureInfo *> received;
    int iSignals = 0;
    connect(&window, &checkWidget::errorPictureMsg, this, [&](QList<PictureInfo *> pictures) {
        ++iSignals;
        received = pictures;
    });
    choose(window, strCrop);
    QCOMPARE(window.pathText(), strCrop);
    // files() holds every jpg sorted by name, but cells exist only for underscore names: 3 cells
    // fit one row of eight, and cellAt(3) returns null.
    QCOMPARE(window.files(), QStringList({"notes.jpg", "p_1.jpg", "p_2.jpg", "q_1.jpg"}));
    QCOMPARE(window.cellCount(), 3);
    QCOMPARE(window.table()->rowCount(), 1);
    QCOMPARE(window.cellAt(0)->name(), QStringLiteral("p_1.jpg"));
    QCOMPARE(window.cellAt(2)->name(), QStringLiteral("q_1.jpg"));
    QVERIFY(!window.cellAt(3));
    QVERIFY(window.cellAt(0)->hasPicture());
    // 40x30 fits inside a cell, so the thumbnail keeps its own size.
    QCOMPARE(window.cellAt(0)->picture().size(), QSize(40, 30));

    // Both ticked crops map to p.jpg, so confirming yields one record for the source, not one for
    // each crop.
    tick(window, 0);
    tick(window, 1);
    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(iSignals, 1);
    QCOMPARE(received.size(), 1);
    const PictureInfo *pInfo = received.at(0);
    QCOMPARE(pInfo->strPicName, QStringLiteral("p.jpg"));
    QCOMPARE(pInfo->strXmlName, QStringLiteral("p.xml"));
    QCOMPARE(pInfo->strPicPath, strF);
    QVERIFY(pInfo->bErrorMarked);
    QCOMPARE(pInfo->bJournaled, bJournaled);
    // The received entries are heap objects that nothing else frees.
    qDeleteAll(received);
}

void tst_checkwidget::cellsFillRowsOfEight_data()
{
    // Rows are cells / 8 rounded up: 20 cells give 3 rows with 20 - 16 = 4 in the last one, and 9
    // cells give 2 rows with 1 in the last. plain.jpg is always added but never becomes a cell.
    QTest::addColumn<int>("iCells");
    QTest::addColumn<int>("iRows");
    QTest::addColumn<int>("iLastRowCells");
    QTest::newRow("twenty") << 20 << 3 << 4;
    QTest::newRow("eight") << 8 << 1 << 8;
    QTest::newRow("nine") << 9 << 2 << 1;
    QTest::newRow("none with underscore") << 0 << 0 << 0;
}

void tst_checkwidget::cellsFillRowsOfEight()
{
    QFETCH(int, iCells);
    QFETCH(int, iRows);
    QFETCH(int, iLastRowCells);
    const QString strCrop = m_pSandbox->filePath(QStringLiteral("F/crop/person"));
    for (int i = 1; i <= iCells; ++i)
        QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/p_%1.jpg").arg(i), 20, 20));
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/plain.jpg"), 20, 20));

    checkWidget window;
    choose(window, strCrop);
    QCOMPARE(window.cellCount(), iCells);
    QCOMPARE(window.rowCount(), iRows);
    QCOMPARE(window.table()->rowCount(), iRows);
    QCOMPARE(window.table()->columnCount(), 8);
    if (iRows > 0) {
        int iInLastRow = 0;
        for (int iColumn = 0; iColumn < 8; ++iColumn)
            iInLastRow += window.table()->cellWidget(iRows - 1, iColumn) ? 1 : 0;
        QCOMPARE(iInLastRow, iLastRowCells);
    }
    // Even with zero cells the folder still holds plain.jpg, so the choice is not refused and no
    // box is raised.
    QVERIFY(m_pSeam->messages.isEmpty());
}

void tst_checkwidget::confirmWithoutTickSendsEmptyListAndCloses()
{
    const QString strCrop = m_pSandbox->filePath(QStringLiteral("F/crop/car"));
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/p_1.jpg"), 20, 20));
    checkWidget window;
    QList<QList<PictureInfo *>> received;
    connect(&window, &checkWidget::errorPictureMsg, this,
            [&](QList<PictureInfo *> pictures) { received.append(pictures); });
    choose(window, strCrop);
    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    // Confirming with nothing ticked still emits exactly once, with an empty list, then accepts
    // and hides.
    QCOMPARE(received.size(), 1);
    QVERIFY(received.at(0).isEmpty());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

void tst_checkwidget::closeButtonRejectsWithoutSignal()
{
    const QString strCrop = m_pSandbox->filePath(QStringLiteral("F/crop/car"));
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/p_1.jpg"), 20, 20));
    checkWidget window;
    int iSent = 0;
    connect(&window, &checkWidget::errorPictureMsg, this, [&iSent](QList<PictureInfo *>) { ++iSent; });
    choose(window, strCrop);
    tick(window, 0);
    // Close rejects and emits nothing, even with a tick standing.
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
    QCOMPARE(iSent, 0);
}

void tst_checkwidget::folderOutsideCropIsRefused()
{
    // The parent here is Crops, not crop, so the choice is refused with a Notice before any search
    // starts.
    const QString strFolder = m_pSandbox->filePath(QStringLiteral("F/Crops/car"));
    QVERIFY(m_pSandbox->writeJpeg(strFolder + QStringLiteral("/p_1.jpg"), 20, 20));
    checkWidget window;
    choose(window, strFolder, false);
    QCOMPARE(m_pSeam->messages.size(), 1);
    QCOMPARE(m_pSeam->messages.at(0).kind, modalSeam::MessageKind::Notice);
    QCOMPARE(m_pSeam->messages.at(0).strText, QStringLiteral("请选择xml后处理的crop图片！"));
    QVERIFY(window.pathText().isEmpty());
    QCOMPARE(window.cellCount(), 0);
    // The untouched initial grid has 5 empty rows.
    QCOMPARE(window.table()->rowCount(), 5);
}

void tst_checkwidget::folderWithoutJpgIsRefusedAndTableKept()
{
    const QString strGood = m_pSandbox->filePath(QStringLiteral("F/crop/car"));
    const QString strEmpty = m_pSandbox->filePath(QStringLiteral("F/crop/empty"));
    QVERIFY(m_pSandbox->writeJpeg(strGood + QStringLiteral("/p_1.jpg"), 20, 20));
    QVERIFY(m_pSandbox->writeJpeg(strGood + QStringLiteral("/p_2.jpg"), 20, 20));
    QVERIFY(m_pSandbox->writeFile(strEmpty + QStringLiteral("/readme.txt"), "no pictures"));
    checkWidget window;
    choose(window, strGood);
    tick(window, 1);
    // This folder holds only a txt file. The refusal is of kind Message, unlike the Notice for a
    // folder outside crop, and the earlier grid, its tick and the enabled buttons all stay.
    choose(window, strEmpty, false);
    QCOMPARE(m_pSeam->messages.size(), 1);
    QCOMPARE(m_pSeam->messages.at(0).kind, modalSeam::MessageKind::Message);
    QCOMPARE(m_pSeam->messages.at(0).strText, QStringLiteral("所选路径下不存在jpg文件，请重新选择！"));
    QVERIFY(window.browseButton()->isEnabled());
    QVERIFY(window.confirmButton()->isEnabled());
    QVERIFY(window.statusLabel()->text().isEmpty());
    QCOMPARE(window.cellCount(), 2);
    QVERIFY(window.cellAt(1)->isChecked());

    // The kept cells still name their own folder.
    QList<PictureInfo *> received;
    connect(&window, &checkWidget::errorPictureMsg, this, [&](QList<PictureInfo *> pictures) { received = pictures; });
    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    QCOMPARE(received.size(), 1);
    // The source folder comes from the kept cells' own crop folder, F/crop/car two levels down
    // from F, not from the refused folder.
    QCOMPARE(received.at(0)->strPicPath, m_pSandbox->filePath(QStringLiteral("F")));
    qDeleteAll(received);
}

void tst_checkwidget::cancelledChooserChangesNothing()
{
    checkWidget window;
    // An empty answer from the chooser raises nothing and leaves the path and the buttons as they
    // were.
    choose(window, QString(), false);
    QVERIFY(m_pSeam->messages.isEmpty());
    QVERIFY(window.pathText().isEmpty());
    QVERIFY(window.browseButton()->isEnabled());
}

void tst_checkwidget::unreadableCropIsEmptyCellThatCounts()
{
    const QString strCrop = m_pSandbox->filePath(QStringLiteral("F/crop/car"));
    // a_1 is a valid JPEG, b_1 holds text bytes and c_1 is zero bytes long. Sorted by name they
    // sit at indexes 0, 1 and 2.
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/a_1.jpg"), 20, 20));
    QVERIFY(m_pSandbox->writeFile(strCrop + QStringLiteral("/b_1.jpg"), "not a picture at all"));
    QVERIFY(m_pSandbox->writeFile(strCrop + QStringLiteral("/c_1.jpg"), QByteArray()));
    checkWidget window;
    choose(window, strCrop);
    QCOMPARE(window.cellCount(), 3);
    QVERIFY(window.cellAt(0)->hasPicture());
    QVERIFY(!window.cellAt(1)->hasPicture());
    QVERIFY(!window.cellAt(2)->hasPicture());
    // A cell with no picture can still be ticked and still reports its source, b.jpg.
    tick(window, 1);
    QList<PictureInfo *> received;
    connect(&window, &checkWidget::errorPictureMsg, this, [&](QList<PictureInfo *> pictures) { received = pictures; });
    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0)->strPicName, QStringLiteral("b.jpg"));
    qDeleteAll(received);
}

void tst_checkwidget::buttonsAreDisabledWhileSearching()
{
    const QString strCrop = m_pSandbox->filePath(QStringLiteral("F/crop/car"));
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/p_1.jpg"), 20, 20));
    checkWidget window;
    bool bSeen = false;
    // Started before the search pause, so it fires inside it.
    QTimer::singleShot(50, this, [&]() {
        bSeen = true;
        QVERIFY(!window.closeButton()->isEnabled());
        QVERIFY(!window.browseButton()->isEnabled());
        QVERIFY(!window.confirmButton()->isEnabled());
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("图片检索中，请稍候......."));
        QCOMPARE(window.pathText(), strCrop);
        // Escape during the search is ignored like the buttons.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
    });
    choose(window, strCrop);
    QVERIFY(bSeen);
    QVERIFY(window.closeButton()->isEnabled());
    QVERIFY(window.browseButton()->isEnabled());
    QVERIFY(window.confirmButton()->isEnabled());
    QVERIFY(window.statusLabel()->text().isEmpty());
    QCOMPARE(window.cellCount(), 1);
}

void tst_checkwidget::sourceOfCrop_data()
{
    QTest::addColumn<QString>("strCropName");
    QTest::addColumn<QString>("strSourceName");
    // sourceName drops everything from the last underscore to the extension: a_b_12.jpg keeps a_b
    // and gives a_b.jpg.
    QTest::newRow("simple") << "p_3.jpg" << "p.jpg";
    QTest::newRow("underscore in name") << "a_b_12.jpg" << "a_b.jpg";
    QTest::newRow("chinese") << "飞机_1.jpg" << "飞机.jpg";
}

void tst_checkwidget::sourceOfCrop()
{
    QFETCH(QString, strCropName);
    QFETCH(QString, strSourceName);
    QCOMPARE(checkWidget::sourceName(strCropName), strSourceName);

    const QString strF = m_pSandbox->filePath(QStringLiteral("F"));
    // A tagged crop folder F/crop/car resolves two levels up to F; an empty folder resolves to an
    // empty result.
    QCOMPARE(checkWidget::sourceFolder(strF + QStringLiteral("/crop/car"), strSourceName), strF);
    QCOMPARE(checkWidget::sourceFolder(QString(), strSourceName), QString());
    // A crop of a box without tag lies in the crop root itself: its source is one level up,
    // when the picture is there.
    QVERIFY(m_pSandbox->writeJpeg(strF + QLatin1Char('/') + strSourceName, 10, 10));
    QCOMPARE(checkWidget::sourceFolder(strF + QStringLiteral("/crop"), strSourceName), strF);
    QCOMPARE(checkWidget::sourceFolder(strF + QStringLiteral("/crop/crop"), strSourceName), strF);
}

void tst_checkwidget::largeFolderKeepsWidgetsOnlyForRowsOnScreen()
{
    const int iCount = 2000;
    const QString strCrop = m_pSandbox->filePath(QStringLiteral("F/crop/car"));
    // Only the first three are encoded. The other 1997 are byte copies of p_0, which keeps setup
    // cheap and brings the total to 3 + 1997 = 2000.
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/big_1.jpg"), 1600, 900, Qt::red));
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/tall_1.jpg"), 30, 600, Qt::blue));
    QVERIFY(m_pSandbox->writeJpeg(strCrop + QStringLiteral("/p_0.jpg"), 48, 32));
    const QByteArray small = m_pSandbox->readFile(strCrop + QStringLiteral("/p_0.jpg"));
    for (int i = 1; i < iCount - 2; ++i)
        QVERIFY(m_pSandbox->writeFile(strCrop + QStringLiteral("/p_%1.jpg").arg(i), small));

    checkWidget window;
    QList<PictureInfo *> received;
    connect(&window, &checkWidget::errorPictureMsg, this, [&](QList<PictureInfo *> pictures) { received = pictures; });
    choose(window, strCrop);
    // Sorted order puts big_1 at index 0, p_0 at 1, p_1004 at 9 and tall_1 last at 1999; 2000 / 8
    // = 250 rows.
    QCOMPARE(window.cellCount(), iCount);
    QCOMPARE(window.table()->rowCount(), iCount / 8);
    // Only the rows on screen and two on either side hold cell widgets.
    const int iShownRows = window.table()->viewport()->height() / 150 + 1;
    QCOMPARE(window.firstLiveRow(), 0);
    QVERIFY(window.lastLiveRow() >= iShownRows - 1);
    QVERIFY(window.lastLiveRow() <= iShownRows + 2);
    QCOMPARE(window.findChildren<pictureUnitWidget *>().size() <= (iShownRows + 3) * 8, true);
    // The last row is far off screen, so it has no widget.
    QVERIFY(!window.cellAt(iCount - 1));

    // Large crops are decoded shrunk to the cell with their proportions; small ones keep their size.
    const QSize room(window.table()->columnWidth(0) - 6, 120);
    const pictureUnitWidget *pBig = window.cellAt(0);
    QCOMPARE(pBig->name(), QStringLiteral("big_1.jpg"));
    QVERIFY(pBig->picture().width() <= room.width());
    QVERIFY(pBig->picture().height() <= room.height());
    // Checks that 1600x900 keeps 16:9 within one pixel of height: 160x90 gives 144000 - 144000 =
    // 0, and the tolerance 1600 equals one unit of height times 1600.
    QVERIFY(qAbs(pBig->picture().width() * 900 - pBig->picture().height() * 1600) <= 1600);
    QCOMPARE(window.cellAt(1)->picture().size(), QSize(48, 32));

    // A tick survives its row leaving the screen and coming back.
    tick(window, 9);
    window.table()->scrollToBottom();
    QTRY_VERIFY(!window.isLoadingThumbnails());
    // Row 1 has scrolled out, so its widget is gone, but the tick on index 9 is kept apart from
    // the widget.
    QVERIFY(!window.cellAt(9));
    QVERIFY(window.isChecked(9));
    QCOMPARE(window.lastLiveRow(), iCount / 8 - 1);
    const pictureUnitWidget *pTall = window.cellAt(iCount - 1);
    QVERIFY(pTall);
    QCOMPARE(pTall->name(), QStringLiteral("tall_1.jpg"));
    // The 30x600 crop is bounded by the 120 px height.
    QCOMPARE(pTall->picture().height(), 120);
    tick(window, iCount - 1);
    window.table()->scrollToTop();
    QTRY_VERIFY(!window.isLoadingThumbnails());
    // The rebuilt cell shows the stored tick again, and its picture is decoded anew.
    QVERIFY(window.cellAt(9)->isChecked());
    QVERIFY(window.cellAt(1)->hasPicture());

    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    QCOMPARE(received.size(), 2);
    // Records follow cell order: p_1004 at index 9 maps to p.jpg, and tall_1 at index 1999 maps to
    // tall.jpg.
    QCOMPARE(received.at(0)->strPicName, QStringLiteral("p.jpg"));
    QCOMPARE(received.at(1)->strPicName, QStringLiteral("tall.jpg"));
    qDeleteAll(received);
}

void tst_checkwidget::secondFolderReplacesFirstWhileLoading()
{
    // With 400 crops the first folder is still loading when the second is chosen without waiting,
    // as the check after choose confirms.
    const QString strFirst = m_pSandbox->filePath(QStringLiteral("F/crop/car"));
    const QString strSecond = m_pSandbox->filePath(QStringLiteral("F/crop/person"));
    for (int i = 1; i <= 400; ++i)
        QVERIFY(m_pSandbox->writeJpeg(strFirst + QStringLiteral("/p_%1.jpg").arg(i), 64, 64, Qt::red));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(m_pSandbox->writeJpeg(strSecond + QStringLiteral("/q_%1.jpg").arg(i), 20 + i, 10, Qt::blue));

    checkWidget window;
    choose(window, strFirst, false);
    QVERIFY(window.isLoadingThumbnails());
    choose(window, strSecond);
    QCOMPARE(window.cellCount(), 3);
    QCOMPARE(window.table()->rowCount(), 1);
    // Gives any late decode from the first folder time to land before the cells are checked.
    QTest::qWait(50);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(window.cellAt(i)->name(), QStringLiteral("q_%1.jpg").arg(i + 1));
        QCOMPARE(window.cellAt(i)->picture().size(), QSize(21 + i, 10));
        QCOMPARE(window.cellAt(i)->folder(), strSecond);
    }
    QVERIFY(!window.cellAt(3));
}

void tst_checkwidget::cellScalesPictureOnceNarrowerAndNeverBack()
{
    QWidget host;
    // A lone cell in a bare host, outside any checkWidget. The folder path is never read here
    // because the image is set directly.
    auto *pCell = new pictureUnitWidget(QStringLiteral("/nowhere"), QStringLiteral("x_1.jpg"), &host);
    QCOMPARE(pCell->objectName(), QStringLiteral("pictureUnitWidget"));
    QVERIFY(!pCell->isChecked());
    QCOMPARE(pCell->checkBox()->size(), QSize(20, 20));
    QCOMPARE(pCell->findChild<QLabel *>(QStringLiteral("pictureName"))->text(), QStringLiteral("x_1.jpg"));
    pCell->resize(300, 150);
    host.show();
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::green);
    // A 100x80 image in a 300 px cell is shown as is; at 60 px wide it turns on scaled contents,
    // and widening again leaves it on.
    pCell->setImage(image);
    QVERIFY(!pCell->imageLabel()->hasScaledContents());
    pCell->resize(60, 150);
    QVERIFY(pCell->imageLabel()->hasScaledContents());
    pCell->resize(300, 150);
    QVERIFY(pCell->imageLabel()->hasScaledContents());
}

// Crop names differ only in their counter at the end: a name too long for its cell is
// shortened in the middle, so both ends show, and the whole name is the tooltip.
void tst_checkwidget::longNamesKeepTheirCounterVisible()
{
    const QString strName = QStringLiteral("20261212_02FC00000001_标注图片_00012_7.jpg");
    // At 240 px the name cannot fit. Both ends must stay visible around the ellipsis, and the
    // tooltip holds the whole name.
    pictureUnitWidget cell(QStringLiteral("/crop/person"), strName);
    cell.resize(240, 150);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    auto *pLabel = cell.findChild<QLabel *>(QStringLiteral("pictureName"));
    QVERIFY(pLabel);
    // QTRY because the shortening follows resize and layout events, not the constructor.
    QTRY_VERIFY(pLabel->text() != strName);
    QVERIFY2(pLabel->text().contains(QStringLiteral("…")), qPrintable(pLabel->text()));
    QVERIFY2(pLabel->text().endsWith(QStringLiteral("_7.jpg")), qPrintable(pLabel->text()));
    QVERIFY(pLabel->text().startsWith(QStringLiteral("2026")));
    QCOMPARE(pLabel->toolTip(), strName);
    QVERIFY(pLabel->geometry().right() < cell.width());
    // Room enough: the whole name.
    cell.resize(700, 150);
    // At 700 px the full name returns, so shortening is redone on each resize rather than kept.
    QTRY_COMPARE(pLabel->text(), strName);
}

void tst_checkwidget::dragByTitleMovesWindow()
{
    checkWidget window;
    window.resize(800, 600);
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.titleLabel()->text(), QStringLiteral("裁剪后图片检查"));
    const QPoint start = window.pos();
    const QPoint grab(300, 5);
    // Pressing at y = 5 lands in the title strip, which starts the drag.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, grab);
    // Built by hand so that the move carries the held left button in its buttons state; an offset
    // of (40, 3) must move the window by exactly that much.
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(40, 3)), QPointF(window.mapToGlobal(grab + QPoint(40, 3))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QCOMPARE(window.pos(), start + QPoint(40, 3));
    // Below the title label's height the window stays where it is.
    const QPoint low(300, window.titleLabel()->height() + 40);
    QMouseEvent lowMove(QEvent::MouseMove, QPointF(low), QPointF(window.mapToGlobal(low)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &lowMove);
    QCOMPARE(window.pos(), start + QPoint(40, 3));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, grab);
}

// QTEST_MAIN builds the QApplication the widgets need. The moc include supplies the meta-object
// for the Q_OBJECT class declared in this file.
QTEST_MAIN(tst_checkwidget)
#include "tst_checkwidget.moc"
