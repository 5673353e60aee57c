/*
 * Qt Test cases for fileWidget, the panel that lists a folder's jpg pictures and their matching
 * xml names. makeStores builds a sandbox from the shipped data, optionally writes a journal and a
 * system configuration, then resetStoresForTest reloads the global stores from it. init sends
 * every message into m_notices and answers the folder chooser with m_chosenFolder, so browse()
 * only sets that path and clicks the browse button. Tests drive the panel with clicks, direct slot
 * calls and gInitData. They check records(), table cells, the mark role and the signals emitted.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

#include "config/initpicturelistxml.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/testsandbox.h"
#include "ui/filemarkdelegate.h"
#include "ui/filetableview.h"
#include "ui/filewidget.h"
#include "ui/modalseam.h"

namespace {

// A journal entry line recording picture jpg of folder as filed under newName in newFolder.
QByteArray journalEntry(const QString &folder, const QString &jpg, const QString &newFolder, const QString &newName)
{
    // The arguments fill %1 to %4 in the order folder, jpg, newName, newFolder. For example,
    // journalEntry("/p", "a.jpg", "/r", "new_a.jpg") writes path="/p" jpgName="a.jpg"
    // newName="new_a.jpg" newNamePath="/r".
    return QStringLiteral("    <pictureInfo dateTime=\"2026-01-01\" path=\"%1\" jpgName=\"%2\" xmlName=\"\" "
                          "newName=\"%3\" newNamePath=\"%4\"/>\n")
        .arg(folder, jpg, newName, newFolder)
        .toUtf8();
}

// Wraps entry lines in the XML declaration and the picturesData root. An empty argument gives a
// journal with no entries.
QByteArray journal(const QByteArray &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<picturesData>\n" + entries + "</picturesData>\n";
}

} // namespace

class tst_filewidget : public QObject
{
    Q_OBJECT

private:
    // Owns the current sandbox. Replacing it in makeStores or resetting it in cleanup deletes the
    // previous one.
    QScopedPointer<TestSandbox> m_sandbox;
    // Text of every message the panel raised, in order. Tests compare it to prove a notice was or
    // was not shown.
    QStringList m_notices;
    // Path handed back by the next folder chooser. An empty string acts as a cancelled chooser.
    QString m_chosenFolder;

    // A sandbox with the shipped configuration, a journal, and fresh stores.
    void makeStores(const QByteArray &journalEntries = QByteArray(), const QByteArray &systemConfig = QByteArray())
    {
        // The files are written before resetStoresForTest so the reloaded stores read the new
        // journal and configuration.
        m_sandbox.reset(new TestSandbox(TestSandbox::ShippedData));
        if (!journalEntries.isEmpty())
            QVERIFY(m_sandbox->writeFile(QStringLiteral("data/log/pictureConfig.xml"), journal(journalEntries)));
        if (!systemConfig.isEmpty())
            QVERIFY(m_sandbox->writeFile(QStringLiteral("data/systemConfig/systemConfig.xml"), systemConfig));
        resetStoresForTest();
    }

    QString folder(const QString &name) const { return m_sandbox->filePath(name); }

    static QString rowText(const fileWidget &widget, int row, int column)
    {
        return widget.table()->text(row, column);
    }

    static bool rowMarked(const fileWidget &widget, int row)
    {
        // Column 0 carries the "already filed" flag under fileMarkDelegate::markRole, not as text.
        return widget.table()->cell(row, 0).data(fileMarkDelegate::markRole).toBool();
    }

    // Presses column 1 because column 0 is the narrow mark column and column 2 is 0 px wide. Press
    // and release are sent separately, as a real click would send them.
    static void pressRow(fileWidget &widget, int row)
    {
        fileTableView *table = widget.table();
        const QRect rect = table->visualRect(table->cell(row, 1));
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // The chooser opened by the browse button gets this path through folderHook, so the click
    // loads it at once.
    void browse(fileWidget &widget, const QString &path)
    {
        m_chosenFolder = path;
        QTest::mouseClick(widget.browseButton(), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_notices.clear();
        modalSeam::instance().reset();
        // Collects the text and declines every prompt, so no message blocks the test or ends it.
        modalSeam::instance().messageHook = [this](modalSeam::MessageKind, const QString &text) {
            m_notices.append(text);
            return false;
        };
        // Only the chooser with the expected caption gets m_chosenFolder. Any other caption gets
        // an empty path, the same as a cancel.
        modalSeam::instance().folderHook = [this](QWidget *, const QString &caption, const QString &) {
            return caption == QStringLiteral("选择路径") ? m_chosenFolder : QString();
        };
    }

    void cleanup()
    {
        modalSeam::instance().reset();
        m_sandbox.reset();
    }

    // With no folder loaded, the table still shows 5 blank rows. A press selects row 0 but emits
    // no selectPicMsg because the row has no picture.
    void emptyTableHasBlankRowsThatIgnorePresses()
    {
        makeStores();
        fileWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(widget.objectName(), QStringLiteral("fileWidget"));
        QCOMPARE(widget.table()->objectName(), QStringLiteral("fileWidgetTable"));
        QCOMPARE(widget.table()->rowCount(), 5);
        QCOMPARE(widget.table()->columnCount(), 3);
        QCOMPARE(widget.table()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("图片名称"));
        QCOMPARE(widget.table()->columnWidth(0), 25);
        QCOMPARE(widget.table()->columnWidth(2), 0);
        QCOMPARE(widget.width(), 180);
        QSignalSpy select(&widget, &fileWidget::selectPicMsg);
        pressRow(widget, 0);
        QCOMPARE(select.count(), 0);
        QCOMPARE(widget.selectedRow(), 0);
        // Only "贴图" by default; "涂抹" and "移除" follow the system configuration.
        QVERIFY(widget.chartletButton());
        QVERIFY(!widget.paintButton());
        QVERIFY(!widget.removeButton());
    }

    // With these configuration values both optional buttons are created, and a click on the paint
    // button emits paintClickMsg once.
    void optionalButtonsFollowConfiguration()
    {
        makeStores(QByteArray(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n"
                                 "    <paintBtnShow value=\"1\"/>\n    <removeBtnShow value=\"2\"/>\n</systemConfig>\n");
        fileWidget widget;
        QVERIFY(widget.paintButton());
        QVERIFY(widget.removeButton());
        QCOMPARE(widget.paintButton()->text(), QStringLiteral("涂抹"));
        QCOMPARE(widget.removeButton()->text(), QStringLiteral("移除"));
        QSignalSpy paint(&widget, &fileWidget::paintClickMsg);
        QTest::mouseClick(widget.paintButton(), Qt::LeftButton);
        QCOMPARE(paint.count(), 1);
    }

    // The xml name must match the picture's base name exactly, case included: A.JPG pairs with
    // A.xml but not with a.xml. Pictures are sorted case-sensitively, so B.jpg comes before b.jpg,
    // and .png and .txt files are left out. expectedXml lines up with expectedPictures.
    void loadFolderMatchesAnnotationNames_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expectedPictures");
        QTest::addColumn<QStringList>("expectedXml");
        QTest::newRow("lower case") << QStringList{"a.jpg", "b.jpg", "a.xml"} << QStringList{"a.jpg", "b.jpg"}
                                    << QStringList{"a.xml", ""};
        QTest::newRow("upper-case JPG, xml of another case")
            << QStringList{"A.JPG", "a.xml", "c.jpg", "C.xml"} << QStringList{"A.JPG", "c.jpg"} << QStringList{"", ""};
        QTest::newRow("upper-case JPG, exact xml") << QStringList{"A.JPG", "A.xml"} << QStringList{"A.JPG"}
                                                   << QStringList{"A.xml"};
        QTest::newRow("sorted by name, case counts, other files ignored")
            << QStringList{"b.jpg", "B.jpg", "a.png", "notes.txt"} << QStringList{"B.jpg", "b.jpg"}
            << QStringList{"", ""};
    }

    void loadFolderMatchesAnnotationNames()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expectedPictures);
        QFETCH(QStringList, expectedXml);
        makeStores();
        // The folder name has a space and non-ASCII characters, so path handling is exercised with
        // both.
        const QString dir = folder(QStringLiteral("图片 文件夹"));
        for (const QString &name : files) {
            // Names ending in jpg, in any case, get a real 8x8 JPEG; every other file just holds
            // "x".
            if (name.endsWith(QLatin1String("jpg"), Qt::CaseInsensitive))
                QVERIFY(m_sandbox->writeJpeg(dir + QLatin1Char('/') + name, 8, 8));
            else
                QVERIFY(m_sandbox->writeFile(dir + QLatin1Char('/') + name, "x"));
        }
        fileWidget widget;
        QSignalSpy browsed(&widget, &fileWidget::browseClickMsg);
        browse(widget, dir);
        QCOMPARE(browsed.count(), 1);
        QCOMPARE(widget.folderText(), dir);
        // records() and the table rows line up one to one. Column 1 shows the picture name and the
        // hidden column 2 shows the xml name.
        QCOMPARE(widget.records().size(), expectedPictures.size());
        QCOMPARE(widget.table()->rowCount(), expectedPictures.size());
        for (int i = 0; i < expectedPictures.size(); ++i) {
            QCOMPARE(widget.records().at(i)->strPicName, expectedPictures.at(i));
            QCOMPARE(widget.records().at(i)->strXmlName, expectedXml.at(i));
            QCOMPARE(widget.records().at(i)->strPicPath, dir);
            QCOMPARE(rowText(widget, i, 1), expectedPictures.at(i));
            QCOMPARE(rowText(widget, i, 2), expectedXml.at(i));
        }
        QVERIFY(m_notices.isEmpty());
    }

    // A long path neither wraps nor hides the folder's own name: the box shows the end of the
    // path on one line, and the whole path is its tooltip.
    void folderBoxShowsTheEndOfThePath()
    {
        makeStores();
        const QString dir = folder(QStringLiteral("a rather long folder name/and another level/标注 图片 0312"));
        QVERIFY(m_sandbox->writeJpeg(dir + QStringLiteral("/a.jpg"), 8, 8));
        fileWidget widget;
        widget.resize(180, 800);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        browse(widget, dir);
        auto *pBox = widget.findChild<QTextEdit *>();
        QVERIFY(pBox);
        QCOMPARE(pBox->toPlainText(), dir);
        QCOMPARE(pBox->toolTip(), dir);
        QCOMPARE(pBox->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(pBox->document()->lineCount(), 1);
        QScrollBar *pScroll = pBox->horizontalScrollBar();
        // A maximum above zero shows the path is wider than the box. The value equals the maximum,
        // so the view has scrolled to the end.
        QVERIFY(pScroll->maximum() > 0);
        QCOMPARE(pScroll->value(), pScroll->maximum());
        // The end of the text is inside the visible part.
        QVERIFY(pBox->viewport()->rect().contains(pBox->cursorRect().center()));
    }

    // Browsing to a folder with no jpg shows one notice and keeps the earlier folder's list and
    // folder text.
    void folderWithoutPicturesKeepsTheList()
    {
        makeStores();
        const QString dir = folder(QStringLiteral("pics"));
        QVERIFY(m_sandbox->writeJpeg(dir + QStringLiteral("/a.jpg"), 8, 8));
        const QString empty = folder(QStringLiteral("empty"));
        QVERIFY(m_sandbox->writeFile(empty + QStringLiteral("/a.xml"), "x"));
        fileWidget widget;
        browse(widget, dir);
        // The spy starts after the first load. Each rejected folder still emits browseClickMsg
        // once: 1 after the empty folder, 2 after the missing one. The cancel then leaves it at 2.
        QSignalSpy browsed(&widget, &fileWidget::browseClickMsg);
        browse(widget, empty);
        QCOMPARE(m_notices, QStringList{QStringLiteral(" 所选路径下不存在jpg文件，请重新选择！")});
        QCOMPARE(browsed.count(), 1);
        QCOMPARE(widget.folderText(), dir);
        QCOMPARE(widget.records().size(), 1);
        QCOMPARE(rowText(widget, 0, 1), QStringLiteral("a.jpg"));
        // A missing folder is answered the same way.
        browse(widget, folder(QStringLiteral("missing")));
        QCOMPARE(m_notices.size(), 2);
        QCOMPARE(widget.records().size(), 1);
        // A cancelled chooser changes nothing and emits nothing.
        browse(widget, QString());
        QCOMPARE(browsed.count(), 2);
    }

    // The journal files a.jpg, so row 0 is marked. The unlabelled-only filter hides journaled
    // pictures, which turns a, b, c into b, c.
    void unlabelledOnlyFilterMapsRowsToRecords()
    {
        makeStores();
        const QString dir = folder(QStringLiteral("pics"));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("data/log/pictureConfig.xml"),
                                     journal(journalEntry(dir, QStringLiteral("a.jpg"), folder(QStringLiteral("res")),
                                                          QStringLiteral("new_a.jpg")))));
        // The journal is written after makeStores already loaded the stores, so they are reset
        // again to read it.
        resetStoresForTest();
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            QVERIFY(m_sandbox->writeJpeg(dir + QLatin1Char('/') + QLatin1String(name), 8, 8));

        fileWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        browse(widget, dir);
        QVERIFY(widget.records().at(0)->bJournaled);
        QVERIFY(rowMarked(widget, 0));
        QVERIFY(!rowMarked(widget, 1));

        // The chosen picture is still listed after the filter changes: it stays chosen (and
        // shown: the canvas is not cleared), in its new row.
        pressRow(widget, 1);
        QCOMPARE(widget.selectedRow(), 1);
        QSignalSpy browsed(&widget, &fileWidget::browseClickMsg);
        widget.unlabelledOnlyBox()->click();
        QCOMPARE(browsed.count(), 0);
        QCOMPARE(widget.selectedRow(), 0);
        QCOMPARE(widget.table()->currentRow(), 0);
        QCOMPARE(widget.table()->rowCount(), 2);
        QCOMPARE(rowText(widget, 0, 1), QStringLiteral("b.jpg"));
        widget.unlabelledOnlyBox()->click();
        QCOMPARE(browsed.count(), 0);
        QCOMPARE(widget.table()->currentRow(), 1);
        // A chosen picture the filter hides leaves the canvas, and no row is chosen.
        pressRow(widget, 0);
        widget.unlabelledOnlyBox()->click();
        QCOMPARE(browsed.count(), 1);
        QCOMPARE(widget.selectedRow(), -1);
        QCOMPARE(widget.table()->currentRow(), -1);
        QCOMPARE(widget.table()->rowCount(), 2);

        QSignalSpy select(&widget, &fileWidget::selectPicMsg);
        // Row 0 is now b. The press copies b's path, name and unfiled state into gInitData and
        // emits selectPicMsg.
        pressRow(widget, 0);
        QCOMPARE(select.count(), 1);
        QCOMPARE(gInitData->strPicName, QStringLiteral("b.jpg"));
        QCOMPARE(gInitData->strPicPath, dir);
        QVERIFY(!gInitData->bJournaled);

        // Filing the chosen row marks it at once; it stays listed until the next rebuild.
        widget.markCurrentSigned();
        QVERIFY(rowMarked(widget, 0));
        QVERIFY(widget.records().at(1)->bJournaled);
        QCOMPARE(widget.table()->rowCount(), 2);
        widget.unlabelledOnlyBox()->click();
        widget.unlabelledOnlyBox()->click();
        QCOMPARE(widget.table()->rowCount(), 1);
        QCOMPARE(rowText(widget, 0, 1), QStringLiteral("c.jpg"));
    }

    // removeBtnShow 1 makes the remove button appear next to the default chartlet button.
    void chartletAndRemoveTakeTheRowOut()
    {
        makeStores(QByteArray(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n"
                                 "    <removeBtnShow value=\"1\"/>\n</systemConfig>\n");
        const QString dir = folder(QStringLiteral("pics"));
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            QVERIFY(m_sandbox->writeJpeg(dir + QLatin1Char('/') + QLatin1String(name), 8, 8));
        fileWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        browse(widget, dir);

        QStringList order;
        connect(&widget, &fileWidget::chartletClickMsg, this, [&order] { order << QStringLiteral("chartlet"); });
        connect(&widget, &fileWidget::removeClickMsg, this, [&order] { order << QStringLiteral("remove"); });
        connect(&widget, &fileWidget::browseClickMsg, this, [&order] { order << QStringLiteral("browse"); });

        // No row chosen: the list stays, the signals still go out (the main window files what it shows).
        QTest::mouseClick(widget.chartletButton(), Qt::LeftButton);
        QCOMPARE(order, (QStringList{"chartlet", "browse"}));
        QCOMPARE(widget.records().size(), 3);

        // Pressing b and then chartlet drops b from records(), so c moves up to row 1. gInitData
        // still describes b.
        order.clear();
        pressRow(widget, 1);
        QCOMPARE(gInitData->strPicName, QStringLiteral("b.jpg"));
        QTest::mouseClick(widget.chartletButton(), Qt::LeftButton);
        QCOMPARE(order, (QStringList{"chartlet", "browse"}));
        QCOMPARE(widget.records().size(), 2);
        QCOMPARE(rowText(widget, 1, 1), QStringLiteral("c.jpg"));
        // The data model keeps the filed picture for the main window.
        QCOMPARE(gInitData->strPicName, QStringLiteral("b.jpg"));
        // The rebuilt table has no current row: a second press files nothing more.
        QCOMPARE(widget.table()->currentRow(), -1);

        // Remove works the same way: the remove signal, then browseClickMsg, then row 0's a leaves
        // the list and only c remains.
        order.clear();
        pressRow(widget, 0);
        QTest::mouseClick(widget.removeButton(), Qt::LeftButton);
        QCOMPARE(order, (QStringList{"remove", "browse"}));
        QCOMPARE(widget.records().size(), 1);
        QCOMPARE(widget.records().at(0)->strPicName, QStringLiteral("c.jpg"));
    }

    // onErrorPicture with an empty list only emits browseClickMsg and keeps both records and the
    // folder text.
    void errorPicturesReplaceTheList()
    {
        makeStores();
        const QString dir = folder(QStringLiteral("pics"));
        for (const char *name : {"a.jpg", "b.jpg"})
            QVERIFY(m_sandbox->writeJpeg(dir + QLatin1Char('/') + QLatin1String(name), 8, 8));
        fileWidget widget;
        browse(widget, dir);

        QSignalSpy browsed(&widget, &fileWidget::browseClickMsg);
        widget.onErrorPicture({});
        QCOMPARE(browsed.count(), 1);
        QCOMPARE(widget.records().size(), 2);
        QCOMPARE(widget.folderText(), dir);

        // wrong is a heap record handed to the panel. The list {wrong, own} replaces the panel's
        // records in that order and clears the folder box.
        auto *wrong = new PictureInfo;
        wrong->strPicName = QStringLiteral("x.jpg");
        wrong->strPicPath = folder(QStringLiteral("crop"));
        wrong->bErrorMarked = true;
        // One of the panel's own records handed back must survive the exchange.
        PictureInfo *own = widget.records().at(1);
        widget.onErrorPicture({wrong, own});
        QCOMPARE(browsed.count(), 2);
        QCOMPARE(widget.records().size(), 2);
        QCOMPARE(widget.records().at(0), wrong);
        QCOMPARE(widget.records().at(1)->strPicName, QStringLiteral("b.jpg"));
        QVERIFY(widget.folderText().isEmpty());
        QCOMPARE(rowText(widget, 0, 1), QStringLiteral("x.jpg"));

        // The current cell is set first so onTableClick copies row 0's record, including
        // bErrorMarked, into gInitData.
        widget.table()->setCurrentCell(0, 1);
        widget.onTableClick(0, 1);
        QVERIFY(gInitData->bErrorMarked);
        QCOMPARE(gInitData->strPicName, QStringLiteral("x.jpg"));

        // Reloading after batch annotation without a folder keeps the list and refreshes marks.
        widget.onShowTableStatus();
        QCOMPARE(widget.records().size(), 2);
        QVERIFY(m_notices.isEmpty());
    }

    // appendCurrentPicture journals the picture described by gInitData, here b.jpg.
    // onShowTableStatus then reloads the folder, emits browseClickMsg once, and marks only row 1.
    void reloadAfterBatchAnnotationShowsNewMarks()
    {
        makeStores();
        const QString dir = folder(QStringLiteral("pics"));
        for (const char *name : {"a.jpg", "b.jpg"})
            QVERIFY(m_sandbox->writeJpeg(dir + QLatin1Char('/') + QLatin1String(name), 8, 8));
        fileWidget widget;
        browse(widget, dir);
        QVERIFY(!rowMarked(widget, 1));
        gInitData->strPicPath = dir;
        gInitData->strPicName = QStringLiteral("b.jpg");
        gInitData->strXmlName.clear();
        gInitData->strResultPath = folder(QStringLiteral("res"));
        gInitData->strResultName = QStringLiteral("new_b.jpg");
        gPictureListXml->appendCurrentPicture();
        QSignalSpy browsed(&widget, &fileWidget::browseClickMsg);
        widget.onShowTableStatus();
        QCOMPARE(browsed.count(), 1);
        QVERIFY(rowMarked(widget, 1));
        QVERIFY(!rowMarked(widget, 0));
    }

    // onShowSelTableInfo(false, false) only emits browseClickMsg. After b is pressed (first
    // selectPicMsg), (true, true) selects it again: the second selectPicMsg, and gInitData's
    // cleared name comes back as b.jpg.
    void selectionSurvivesPostProcessing()
    {
        makeStores();
        const QString dir = folder(QStringLiteral("pics"));
        for (const char *name : {"a.jpg", "b.jpg"})
            QVERIFY(m_sandbox->writeJpeg(dir + QLatin1Char('/') + QLatin1String(name), 8, 8));
        fileWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        browse(widget, dir);
        QSignalSpy select(&widget, &fileWidget::selectPicMsg);
        QSignalSpy browsed(&widget, &fileWidget::browseClickMsg);
        widget.onShowSelTableInfo(false, false);
        QCOMPARE(browsed.count(), 1);
        QCOMPARE(select.count(), 0);
        pressRow(widget, 1);
        gInitData->strPicName.clear();
        widget.onShowSelTableInfo(true, true);
        QCOMPARE(select.count(), 2);
        QCOMPARE(gInitData->strPicName, QStringLiteral("b.jpg"));
    }

    // Entering column 0 must not show the picture name. The check allows an unrelated tooltip or
    // none at all.
    void toolTipShowsThePictureName()
    {
        makeStores();
        const QString dir = folder(QStringLiteral("pics"));
        QVERIFY(m_sandbox->writeJpeg(dir + QStringLiteral("/a_very_long_picture_name_2026.jpg"), 8, 8));
        fileWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        browse(widget, dir);
        widget.onTableEntered(0, 0);
        QVERIFY(!QToolTip::isVisible() || QToolTip::text() != QStringLiteral("a_very_long_picture_name_2026.jpg"));
        widget.onTableEntered(0, 1);
        // The tooltip appears through the event loop, so the test waits for it. It is hidden
        // afterwards so it does not remain visible into later tests.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("a_very_long_picture_name_2026.jpg"));
        QToolTip::hideText();
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the tooltip need.
QTEST_MAIN(tst_filewidget)
#include "tst_filewidget.moc"
