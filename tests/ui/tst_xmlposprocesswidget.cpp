/*
 * Drives xmlPosProcessWidget through real clicks and checks what it shows: the chosen path, the
 * counts of annotation files and boxes, the table of names, the refusal messages, the dialog
 * result and the drag by the title. Each test gets a new sandbox folder, freshly reset stores and
 * a new SeamRecorder from init, and cleanup drops them, so no file or recorded message carries
 * over. choose() is the only way a folder gets picked: it sets the folder the recorder answers the
 * next browse click with, shows the window once, clicks Browse and, unless told not to, waits for
 * the scan to end. Messages the window raises are read back from the recorder's messages list.
 */
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "annotation/initsignpicturexml.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/seamrecorder.h"
#include "tests/support/testsandbox.h"
#include "ui/modalseam.h"
#include "ui/xmlposprocesswidget.h"

namespace {
// A VOC annotation file with iBoxes boxes of the tag "car".
QByteArray annotation(int iBoxes)
{
    // With iBoxes 0 the loop adds nothing and the file is an annotation without objects, which
    // still counts as a file but adds no boxes.
    QByteArray objects;
    for (int i = 0; i < iBoxes; ++i)
        objects += ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 60, 50);
    return ConfigFixture::annotationText(QStringLiteral("p.jpg"), 200, 100, objects);
}
}

// The post-processing window on real widgets: folder choice, the counts of annotation files
// and boxes, the table, the two refusals, acceptance, and the window's drag by its title.
class tst_xmlposprocesswidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countsFilesAndBoxesOfTree();
    void filesUnderWorkingFoldersAreNotCounted();
    void confirmWithoutPathIsRefused();
    void tableRowsHoldEightNames_data();
    void tableRowsHoldEightNames();
    void secondChoiceShowsOnlyItsCounts();
    void unreadableFileCountsWithoutBoxes();
    void cancelledChooserChangesNothing();
    void confirmAcceptsWithStatus();
    void closeButtonRejects();
    void largeTreeIsCountedInPasses();
    void dragByTitleMovesWindow();

private:
    // With bWait false it returns right after the click while the scan may still be running;
    // largeTreeIsCountedInPasses relies on that to look at the window mid-scan.
    void choose(xmlPosProcessWidget &window, const QString &strFolder, bool bWait = true);

    // Both are rebuilt by init for every test and released by cleanup, recorder first.
    std::unique_ptr<TestSandbox> m_pSandbox;
    std::unique_ptr<SeamRecorder> m_pSeam;
};

void tst_xmlposprocesswidget::init()
{
    m_pSandbox = std::make_unique<TestSandbox>();
    QVERIFY(m_pSandbox->isValid());
    // Stores are reset only once the new sandbox exists, so they read that sandbox's data.
    resetStoresForTest();
    m_pSeam = std::make_unique<SeamRecorder>(QStringLiteral("选择路径"));
}

void tst_xmlposprocesswidget::cleanup()
{
    m_pSeam.reset();
    m_pSandbox.reset();
}

void tst_xmlposprocesswidget::choose(xmlPosProcessWidget &window, const QString &strFolder, bool bWait)
{
    // The folder the recorder hands back on the next browse click; an empty string acts as a
    // cancelled chooser, as cancelledChooserChangesNothing uses.
    m_pSeam->strFolder = strFolder;
    // Only the first call shows the window, at 1400 × 800, and waits until it is exposed so the
    // click lands on a mapped window; later calls reuse it as it is.
    if (!window.isVisible()) {
        window.resize(1400, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QTest::mouseClick(window.browseButton(), Qt::LeftButton);
    // QTRY_VERIFY keeps processing events until the window stops scanning or its default timeout
    // runs out.
    if (bWait)
        QTRY_VERIFY(!window.isScanning());
}

void tst_xmlposprocesswidget::countsFilesAndBoxesOfTree()
{
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("树 root"));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/a/p.xml"), annotation(2)));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/b/q.xml"), annotation(0)));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/r.xml"), annotation(5)));
    QVERIFY(m_pSandbox->writeJpeg(strRoot + QStringLiteral("/r.jpg"), 20, 20));

    xmlPosProcessWidget window;
    QCOMPARE(window.objectName(), QStringLiteral("checkWidget"));
    QCOMPARE(window.titleLabel()->text(), QStringLiteral("xml后处理"));
    QCOMPARE(window.fileCountText(), QStringLiteral("0"));
    QCOMPARE(window.boxCountText(), QStringLiteral("0"));
    // The empty table starts with 5 rows; a choice replaces them with one row per eight names.
    QCOMPARE(window.table()->rowCount(), 5);
    // The current picture's annotation: counting another tree must leave it alone.
    ObjectInfo current;
    current.name = QStringLiteral("行人");
    current.xmin = QStringLiteral("1");
    gSignPictureXml->clearDestObject();
    gSignPictureXml->addDestObject(current);
    choose(window, strRoot);
    QCOMPARE(window.pathText(), strRoot);
    // Three annotation files (p, q, r) carry 2 + 0 + 5 = 7 boxes; r.jpg is not an annotation and
    // is not counted.
    QCOMPARE(window.fileCountText(), QStringLiteral("3"));
    QCOMPARE(window.boxCountText(), QStringLiteral("7"));
    QCOMPARE(gSignPictureXml->destObjectCount(), 1);
    QCOMPARE(gSignPictureXml->destInfo.objects.first()->name, QStringLiteral("行人"));
    QCOMPARE(window.table()->rowCount(), 1);
    QStringList names;
    // Three names fit in the first row of eight columns; cells without an item are skipped.
    for (int iColumn = 0; iColumn < 8; ++iColumn) {
        if (QTableWidgetItem *pItem = window.table()->item(0, iColumn)) {
            names << pItem->text();
            QCOMPARE(pItem->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        }
    }
    // Only the set of names is checked, not the order in which they fill the row.
    names.sort();
    QCOMPARE(names, QStringList({"p.xml", "q.xml", "r.xml"}));
    // A name too long for its cell is shortened in the middle (its counter at the end stays
    // visible); the whole name is the cell's tooltip.
    QCOMPARE(window.table()->textElideMode(), Qt::ElideMiddle);
    QCOMPARE(window.table()->item(0, 0)->toolTip(), window.table()->item(0, 0)->text());
    // A scan that succeeds raises no message.
    QVERIFY(m_pSeam->messages.isEmpty());
}

void tst_xmlposprocesswidget::filesUnderWorkingFoldersAreNotCounted()
{
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
    // Annotations under process/labels, sub/crop and 贴图 are all left out, including one below a
    // first-level subfolder, so both counts stay 0 and the table has no rows.
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/process/labels/p.xml"), annotation(2)));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/sub/crop/q.xml"), annotation(1)));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/贴图/q.xml"), annotation(1)));
    QVERIFY(m_pSandbox->writeJpeg(strRoot + QStringLiteral("/p.jpg"), 20, 20));

    xmlPosProcessWidget window;
    choose(window, strRoot);
    QCOMPARE(window.fileCountText(), QStringLiteral("0"));
    QCOMPARE(window.boxCountText(), QStringLiteral("0"));
    QCOMPARE(window.table()->rowCount(), 0);
    // With nothing counted, Confirm is refused with a single plain message; the window stays open,
    // Confirm stays visible and the result stays 0.
    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    QCOMPARE(m_pSeam->messages.size(), 1);
    QCOMPARE(m_pSeam->messages.at(0).kind, modalSeam::MessageKind::Message);
    QCOMPARE(m_pSeam->messages.at(0).strText, QStringLiteral("选择的路径下没有jpg文件"));
    QVERIFY(window.isVisible());
    QVERIFY(window.confirmButton()->isVisible());
    QCOMPARE(window.result(), 0);
}

void tst_xmlposprocesswidget::confirmWithoutPathIsRefused()
{
    xmlPosProcessWidget window;
    window.show();
    // Confirm before any folder has been chosen raises one plain message and the window stays
    // open.
    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    QCOMPARE(m_pSeam->messages.size(), 1);
    QCOMPARE(m_pSeam->messages.at(0).kind, modalSeam::MessageKind::Message);
    QCOMPARE(m_pSeam->messages.at(0).strText, QStringLiteral("请先选择路径"));
    QVERIFY(window.isVisible());
}

void tst_xmlposprocesswidget::tableRowsHoldEightNames_data()
{
    QTest::addColumn<int>("iFiles");
    QTest::addColumn<int>("iRows");
    QTest::addColumn<int>("iLastRow");
    // Rows are files / 8 rounded up: 9 files give 2 rows with 1 name in the last, 8 give one full
    // row, 17 give 3 rows with 1 name left over.
    QTest::newRow("nine") << 9 << 2 << 1;
    QTest::newRow("eight") << 8 << 1 << 8;
    QTest::newRow("seventeen") << 17 << 3 << 1;
}

void tst_xmlposprocesswidget::tableRowsHoldEightNames()
{
    QFETCH(int, iFiles);
    QFETCH(int, iRows);
    QFETCH(int, iLastRow);
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
    // Names are zero-padded to two digits (f00 … f16); each file holds one box, so the box count
    // must equal the file count.
    for (int i = 0; i < iFiles; ++i)
        QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/f%1.xml").arg(i, 2, 10, QLatin1Char('0')), annotation(1)));
    xmlPosProcessWidget window;
    choose(window, strRoot);
    QCOMPARE(window.table()->rowCount(), iRows);
    int iInLast = 0;
    // Counts the filled cells of the last row; a column without an item returns null.
    for (int iColumn = 0; iColumn < 8; ++iColumn)
        iInLast += window.table()->item(iRows - 1, iColumn) ? 1 : 0;
    QCOMPARE(iInLast, iLastRow);
    QCOMPARE(window.boxCountText(), QString::number(iFiles));
}

void tst_xmlposprocesswidget::secondChoiceShowsOnlyItsCounts()
{
    const QString strFirst = m_pSandbox->filePath(QStringLiteral("first"));
    const QString strSecond = m_pSandbox->filePath(QStringLiteral("second"));
    for (int i = 0; i < 10; ++i)
        QVERIFY(m_pSandbox->writeFile(strFirst + QStringLiteral("/f%1.xml").arg(i), annotation(3)));
    QVERIFY(m_pSandbox->writeFile(strSecond + QStringLiteral("/only.xml"), annotation(4)));
    xmlPosProcessWidget window;
    choose(window, strFirst);
    // Ten files of 3 boxes give 30 boxes and 10 / 8 rounded up = 2 rows.
    QCOMPARE(window.fileCountText(), QStringLiteral("10"));
    QCOMPARE(window.boxCountText(), QStringLiteral("30"));
    QCOMPARE(window.table()->rowCount(), 2);
    choose(window, strSecond);
    QCOMPARE(window.pathText(), strSecond);
    // The second scan replaces the first: the counts become 1 and 4, and only cell (0, 0) holds a
    // name, so no cell of the earlier table survives.
    QCOMPARE(window.fileCountText(), QStringLiteral("1"));
    QCOMPARE(window.boxCountText(), QStringLiteral("4"));
    QCOMPARE(window.table()->rowCount(), 1);
    QCOMPARE(window.table()->item(0, 0)->text(), QStringLiteral("only.xml"));
    QVERIFY(!window.table()->item(0, 1));
}

void tst_xmlposprocesswidget::unreadableFileCountsWithoutBoxes()
{
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/good.xml"), annotation(2)));
    // A truncated document and an empty file each count as annotation files but add no boxes: 3
    // files, 2 boxes.
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/broken.xml"), "<annotation><object><name>car"));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/empty.xml"), QByteArray()));
    xmlPosProcessWidget window;
    choose(window, strRoot);
    QCOMPARE(window.fileCountText(), QStringLiteral("3"));
    QCOMPARE(window.boxCountText(), QStringLiteral("2"));
}

void tst_xmlposprocesswidget::cancelledChooserChangesNothing()
{
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/good.xml"), annotation(2)));
    xmlPosProcessWidget window;
    choose(window, strRoot);
    // An empty answer from the chooser leaves the path and both counts as the previous scan set
    // them.
    choose(window, QString());
    QCOMPARE(window.pathText(), strRoot);
    QCOMPARE(window.fileCountText(), QStringLiteral("1"));
    QCOMPARE(window.boxCountText(), QStringLiteral("2"));
}

void tst_xmlposprocesswidget::confirmAcceptsWithStatus()
{
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/good.xml"), annotation(2)));
    xmlPosProcessWidget window;
    choose(window, strRoot);
    // Confirm with a counted folder accepts the dialog, hides Confirm and shows the running
    // status, all without a message.
    QTest::mouseClick(window.confirmButton(), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(window.confirmButton()->isHidden());
    QCOMPARE(window.statusText(), QStringLiteral("xml后处理正在进行中...... "));
    QVERIFY(m_pSeam->messages.isEmpty());
}

void tst_xmlposprocesswidget::closeButtonRejects()
{
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
    QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/good.xml"), annotation(2)));
    xmlPosProcessWidget window;
    choose(window, strRoot);
    // The close button rejects the dialog and hides it.
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
}

void tst_xmlposprocesswidget::largeTreeIsCountedInPasses()
{
    const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
    // 600 files spread over d0 … d6 with 1 + i % 3 boxes each: 200 files each of 1, 2 and 3 boxes,
    // 1200 boxes in all.
    const int iFiles = 600;
    for (int i = 0; i < iFiles; ++i)
        QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/d%1/f%2.xml").arg(i % 7).arg(i), annotation(1 + i % 3)));
    xmlPosProcessWidget window;
    // The spy is attached before the click so it cannot miss scanFinished.
    QSignalSpy finished(&window, &xmlPosProcessWidget::scanFinished);
    // Not waiting lets the checks below see the window while the scan still runs.
    choose(window, strRoot, false);
    // The click returns with the file count shown and the boxes still being counted.
    QCOMPARE(window.fileCountText(), QString::number(iFiles));
    QVERIFY(window.isScanning());
    // Browse and Confirm stay disabled for as long as the scan runs.
    QVERIFY(!window.browseButton()->isEnabled());
    QVERIFY(!window.confirmButton()->isEnabled());
    // The box count read mid-scan must be below the final 1200, so the boxes are added over
    // several passes after the click has returned.
    const int iEarly = window.boxCountText().toInt();
    // Waits up to 30 seconds for scanFinished.
    QVERIFY(finished.wait(30000));
    int iBoxes = 0;
    for (int i = 0; i < iFiles; ++i)
        iBoxes += 1 + i % 3;
    QVERIFY(iEarly < iBoxes);
    QCOMPARE(window.boxCountText(), QString::number(iBoxes));
    // Both buttons are enabled again once scanFinished has been sent.
    QVERIFY(window.browseButton()->isEnabled());
    QVERIFY(window.confirmButton()->isEnabled());
}

void tst_xmlposprocesswidget::dragByTitleMovesWindow()
{
    xmlPosProcessWidget window;
    window.resize(800, 600);
    window.move(50, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    // The grab point lies in the title area, 4 pixels below the top edge.
    const QPoint grab(400, 4);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, grab);
    // A move with the left button held (in buttons, not button) by (-20, 2) from the grab point
    // must shift the window by exactly that offset.
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(-20, 2)), QPointF(window.mapToGlobal(grab + QPoint(-20, 2))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QCOMPARE(window.pos(), start + QPoint(-20, 2));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, grab);
    // After the release a move does nothing.
    QMouseEvent after(QEvent::MouseMove, QPointF(grab + QPoint(30, 0)), QPointF(window.mapToGlobal(grab + QPoint(30, 0))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &after);
    QCOMPARE(window.pos(), start + QPoint(-20, 2));
}

QTEST_MAIN(tst_xmlposprocesswidget)
#include "tst_xmlposprocesswidget.moc"
