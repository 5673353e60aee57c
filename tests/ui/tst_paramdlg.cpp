/*
 * Tests the settings dialog paramDlg, its page widgets and its cell widgets against XML files
 * written into a per-test sandbox. Before each test, init builds a fresh TestSandbox, writes the
 * feature and property files, and resets the stores so they read those files again. It also routes
 * every modalSeam message into m_messages so that no box is shown. Tests drive the dialog by mouse
 * clicks or direct slot calls, then check the widgets, the recorded messages, and the property
 * file read back through storedRecords. Framed-window tests use onNextModal to act inside the
 * modal loop that runFramed starts.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "config/initcategorypropertyxml.h"
#include "workspace/stores.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testsandbox.h"
#include "ui/aboutbackwidget.h"
#include "ui/featureoperatorbtn.h"
#include "ui/havetitlemovewidget.h"
#include "ui/havetitlemovewidgettitle.h"
#include "ui/modalseam.h"
#include "ui/mylineedit.h"
#include "ui/paramcorlor.h"
#include "ui/paramdlg.h"
#include "ui/paramwidget.h"
#include "ui/paramwidget2.h"
#include "ui/planparamwidget.h"

namespace {
// Paths relative to the sandbox root, used by every read and write in this file.
const char *kPropertyFile = "data/featureConfig/categoryProperty.xml";
const char *kFeatureFile = "data/featureConfig/featureCategory.xml";

// Holds two pose records and an XML comment; the expected lists below show only the first pose
// record taking the dialog's choice, while the second record and the comment stay as written.
const QByteArray kProperties = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<system>\n"
                               "    <!-- filtered attribute values -->\n"
                               "    <property name=\"pose\" value=\"Unspecified\" isFilter=\"true\" description=\"姿态\"/>\n"
                               "    <property name=\"truncated\" value=\"0\" isFilter=\"false\" description=\"裁剪\"/>\n"
                               "    <property name=\"difficult\" value=\"0\" isFilter=\"false\" description=\"困难\"/>\n"
                               "    <property name=\"occluded\" value=\"0\" isFilter=\"false\" description=\"遮挡\"/>\n"
                               "    <property name=\"pose\" value=\"Left\" isFilter=\"true\" description=\"second\"/>\n"
                               "</system>\n";

// Two categories; addedRowsLeaveFeatureFileUntouched compares the file with these bytes exactly
// after confirming the dialog.
const QByteArray kFeatures = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<feature>\n"
                             "    <item name=\"汽车\" tag=\"car\" color=\"#00FF00\" isDisplay=\"true\" isFilter=\"false\" filterarea=\"30*30\"/>\n"
                             "    <item name=\"行人\" tag=\"person\" color=\"#0000FF\" isDisplay=\"true\" isFilter=\"false\" filterarea=\"10*10\"/>\n"
                             "</feature>\n";

// One captured message-box call, appended in the order the dialog raised it.
struct Message
{
    modalSeam::MessageKind kind;
    QString strText;
};
}

// The settings dialog on real widgets: navigation, the three pages, the colour cell and the
// attribute filter stored in the category property file.
class tst_paramdlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and before every data row, so each row starts
    // from the same files and an empty message list.
    void init();
    void cleanup();

    void opensOnFeaturePageWithAddVisible();
    void navigationShowsPagesAndAddAddsOnlyOnFirst_data();
    void navigationShowsPagesAndAddAddsOnlyOnFirst();
    void storesRearAndTruncatedAndShowsThemWhenReopened();
    void framedWindowStoresChoiceAndTakesBackdropAlong();
    void confirmWithoutClickKeepsStoredValues();
    void addedRowsLeaveFeatureFileUntouched();
    void colourCellTakesOnlyAChangedChoice();
    void featureRowDeleteButtonReportsItsRow();
    void marginsPageOpensEmptyEveryTime();
    void featurePageCopiesTheCategories();
    void missingRecordIsCreatedForAChoice_data();
    void missingRecordIsCreatedForAChoice();
    void choiceThatCannotBeStoredIsReported_data();
    void choiceThatCannotBeStoredIsReported();
    void storedFlagWithoutButtonChecksNothing();

private:
    // The records of the category property file on disk, "name|value|isFilter|description".
    QStringList storedRecords() const;
    // Writes the feature file always and the property file only when properties is not null, then
    // resets the stores so they read the new files.
    void writeConfig(const QByteArray &properties);
    // QButtonGroup gives -1 when no button in the group is checked, which
    // storedFlagWithoutButtonChecksNothing relies on.
    static int checkedId(QButtonGroup *pGroup) { return pGroup->checkedId(); }

    // Replaced in each init and dropped in cleanup, so files written by one test never reach the
    // next.
    std::unique_ptr<TestSandbox> m_pSandbox;
    // Filled only by the messageHook that init installs; its size shows how many boxes the dialog
    // raised.
    QList<Message> m_messages;
};

void tst_paramdlg::init()
{
    m_pSandbox = std::make_unique<TestSandbox>();
    QVERIFY(m_pSandbox->isValid());
    m_messages.clear();
    // Clearing the seam first drops any hook left by an earlier test, such as the colorHook,
    // before the message hook is set.
    modalSeam::instance().reset();
    modalSeam::instance().messageHook = [this](modalSeam::MessageKind kind, const QString &strText) {
        m_messages.append({kind, strText});
        return true;
    };
    // Every test begins with kProperties on disk; tests that need other contents overwrite the
    // file and reset the stores again.
    writeConfig(kProperties);
}

void tst_paramdlg::cleanup()
{
    // The hooks, including the one capturing this, are cleared before the sandbox and its files go
    // away.
    modalSeam::instance().reset();
    m_pSandbox.reset();
}

void tst_paramdlg::writeConfig(const QByteArray &properties)
{
    QVERIFY(m_pSandbox->writeFile(QString::fromLatin1(kFeatureFile), kFeatures));
    if (!properties.isNull())
        QVERIFY(m_pSandbox->writeFile(QString::fromLatin1(kPropertyFile), properties));
    // The stores keep what they read, so every file change must be followed by this reset to
    // become visible.
    resetStoresForTest();
}

QStringList tst_paramdlg::storedRecords() const
{
    QDomDocument doc;
    // A file that does not parse yields the single record "unreadable", so the comparison fails
    // with a readable value instead of an empty list.
    if (!doc.setContent(m_pSandbox->readFile(QString::fromLatin1(kPropertyFile))))
        return {QStringLiteral("unreadable")};
    QStringList records;
    // Only element children of the root count, so the XML comment is never a record; a missing
    // attribute reads as an empty string, which gives records such as "truncated|1|false|".
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        records << QStringList({e.attribute("name"), e.attribute("value"), e.attribute("isFilter"),
                                e.attribute("description")})
                       .join(QLatin1Char('|'));
    }
    return records;
}

void tst_paramdlg::opensOnFeaturePageWithAddVisible()
{
    paramDlg dialog;
    // The pages are filled before showing, as every test here does.
    dialog.fillPages();
    dialog.show();
    QCOMPARE(dialog.objectName(), QStringLiteral("settingDialog"));
    QCOMPARE(dialog.pages()->currentWidget(), static_cast<QWidget *>(dialog.featurePage()));
    QVERIFY(dialog.addButton()->isVisible());
    QCOMPARE(dialog.navigationTable()->rowCount(), 3);
    QCOMPARE(dialog.navigationTable()->item(0, 0)->text(), QStringLiteral("特征类别维护"));
    QCOMPARE(dialog.navigationTable()->item(1, 0)->text(), QStringLiteral("类别合并维护"));
    QCOMPARE(dialog.navigationTable()->item(2, 0)->text(), QStringLiteral("后处理类别属性过滤"));
    QVERIFY(dialog.navigationTable()->item(0, 0)->isSelected());

    QTableWidget *pTable = dialog.featurePage()->table();
    // The table starts with no rows even though the feature file holds two categories; rows appear
    // only through the add button.
    QCOMPARE(pTable->rowCount(), 0);
    QStringList headers;
    for (int i = 0; i < pTable->columnCount(); ++i)
        headers << pTable->horizontalHeaderItem(i)->text();
    QCOMPARE(headers, QStringList({"类别名称", "Tag", "颜色", "是否界面显示", "后处理是否过滤", "后处理过滤面积", "操作"}));
    // Column 6 is the last of the seven headers checked above.
    QCOMPARE(pTable->columnWidth(6), 50);
}

// Each row names a navigation row, whether add is visible there, and the rows two adds should
// leave; for example the margins page keeps add visible but the two adds give no rows.
void tst_paramdlg::navigationShowsPagesAndAddAddsOnlyOnFirst_data()
{
    QTest::addColumn<int>("iRow");
    QTest::addColumn<bool>("bAddVisible");
    QTest::addColumn<int>("iAddedRows");
    QTest::newRow("feature categories") << 0 << true << 2;
    QTest::newRow("margins") << 1 << true << 0;
    QTest::newRow("attribute filter") << 2 << false << 0;
}

void tst_paramdlg::navigationShowsPagesAndAddAddsOnlyOnFirst()
{
    QFETCH(int, iRow);
    QFETCH(bool, bAddVisible);
    QFETCH(int, iAddedRows);

    paramDlg dialog;
    dialog.fillPages();
    // A real size and an exposed window give the navigation cells the geometry that visualItemRect
    // and the click below need.
    dialog.resize(1000, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTableWidget *pNav = dialog.navigationTable();
    const QRect cell = pNav->visualItemRect(pNav->item(iRow, 0));
    QTest::mouseClick(pNav->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Indexed by iRow, in the same order as the navigation rows 0 to 2.
    QWidget *pExpected[] = {dialog.featurePage(), dialog.marginsPage(), dialog.filterPage()};
    QCOMPARE(dialog.pages()->currentWidget(), pExpected[iRow]);
    QCOMPARE(dialog.addButton()->isVisible(), bAddVisible);

    // The hidden button cannot be clicked; the slot itself must still refuse.
    for (int i = 0; i < 2; ++i) {
        if (dialog.addButton()->isVisible())
            QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
        else
            dialog.onAddBtn();
    }
    QCOMPARE(dialog.featurePage()->table()->rowCount(), iAddedRows);
}

void tst_paramdlg::storesRearAndTruncatedAndShowsThemWhenReopened()
{
    {
        paramDlg dialog;
        dialog.fillPages();
        QSignalSpy closed(&dialog, &paramDlg::cancelBtnClicked);
        dialog.show();
        // Switches to the filter page as a click on navigation row 2 would.
        dialog.onButtonClick(2, 0);
        planParamWidget *pPage = dialog.filterPage();
        // The file stores Unspecified, which the page shows as button 0.
        QCOMPARE(checkedId(pPage->poseGroup()), 0);
        // On this page pose button 2 is stored as "Rear", and truncated button 1 as "1", as the
        // expected records show.
        QTest::mouseClick(pPage->poseGroup()->button(2), Qt::LeftButton);
        QTest::mouseClick(pPage->truncatedGroup()->button(1), Qt::LeftButton);
        QCOMPARE(pPage->poseGroup()->button(2)->text(), QStringLiteral("后面"));
        QCOMPARE(pPage->truncatedGroup()->button(1)->text(), QStringLiteral("裁剪"));
        // OK both stores the choice and emits cancelBtnClicked once.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).kind, modalSeam::MessageKind::Notice);
    QCOMPARE(m_messages.at(0).strText, QStringLiteral("参数设置成功"));

    // Only the first pose record changes; the later "pose|Left" record and the order of all
    // records are kept.
    const QStringList expected = {"pose|Rear|true|姿态", "truncated|1|false|裁剪", "difficult|0|false|困难",
                                  "occluded|0|false|遮挡", "pose|Left|true|second"};
    QCOMPARE(storedRecords(), expected);
    QVERIFY(m_pSandbox->readFile(QString::fromLatin1(kPropertyFile)).contains("<!-- filtered attribute values -->"));

    // A fresh start reads the file again, then the reopened dialog shows the stored choice.
    resetStoresForTest();
    paramDlg reopened;
    reopened.fillPages();
    // The stored "Rear" maps back to pose button 2, and "1" to truncated button 1.
    QCOMPARE(checkedId(reopened.filterPage()->poseGroup()), 2);
    QCOMPARE(checkedId(reopened.filterPage()->truncatedGroup()), 1);
    QCOMPARE(checkedId(reopened.filterPage()->difficultGroup()), 0);
}

void tst_paramdlg::framedWindowStoresChoiceAndTakesBackdropAlong()
{
    QWidget owner;
    // QPointer turns null once its object is deleted, which lets the test prove the frame,
    // backdrop and dialog are gone after runFramed returns.
    QPointer<haveTitleMoveWidget> pFrame;
    QPointer<aboutBackWidget> pBackdrop;
    QPointer<paramDlg> pDialog;
    bool bChecked = false;
    // Runs inside the framed window's modal loop: the operator's clicks.
    onNextModal([&](QWidget *pModal) {
        pFrame = qobject_cast<haveTitleMoveWidget *>(pModal);
        QVERIFY(pFrame);
        pDialog = pFrame->findChild<paramDlg *>();
        QVERIFY(pDialog);
        pBackdrop = pFrame->backdrop();
        QVERIFY(pBackdrop && pBackdrop->isVisible());
        QCOMPARE(pFrame->titleBar()->titleLabel()->text(), QStringLiteral("    参数维护"));
        QCOMPARE(pFrame->size(), QSize(1000, 600));
        QTableWidget *pNav = pDialog->navigationTable();
        // Clicks navigation row 2 to reach the filter page, where add is hidden.
        QTest::mouseClick(pNav->viewport(), Qt::LeftButton, Qt::NoModifier,
                          pNav->visualItemRect(pNav->item(2, 0)).center());
        QVERIFY(!pDialog->addButton()->isVisible());
        QTest::mouseClick(pDialog->filterPage()->poseGroup()->button(2), Qt::LeftButton);
        QTest::mouseClick(pDialog->filterPage()->truncatedGroup()->button(1), Qt::LeftButton);
        // Set before OK closes the frame, so the check after runFramed proves the callback ran to
        // its end.
        bChecked = true;
        QTest::mouseClick(pDialog->okButton(), Qt::LeftButton);
    });
    // Returns only after the framed window has closed.
    paramDlg::runFramed(&owner);
    QVERIFY(bChecked);
    QVERIFY(pFrame.isNull());
    QVERIFY(pBackdrop.isNull());
    QVERIFY(pDialog.isNull());
    // The store holds the new values without a reset, so the choice reached it as well as the
    // file.
    QCOMPARE(gCategoryPropertyXml->valueByName(QStringLiteral("pose")), QStringLiteral("Rear"));
    QCOMPARE(gCategoryPropertyXml->valueByName(QStringLiteral("truncated")), QStringLiteral("1"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).strText, QStringLiteral("参数设置成功"));

    // Closing through the title bar stores nothing.
    onNextModal([&](QWidget *pModal) {
        auto *pOpen = qobject_cast<haveTitleMoveWidget *>(pModal);
        QVERIFY(pOpen);
        auto *pOpenDialog = pOpen->findChild<paramDlg *>();
        // The second frame shows the choice stored by the first run.
        QCOMPARE(pOpenDialog->filterPage()->poseGroup()->checkedId(), 2);
        QCOMPARE(pOpenDialog->filterPage()->truncatedGroup()->checkedId(), 1);
        QTest::mouseClick(pOpenDialog->filterPage()->poseGroup()->button(3), Qt::LeftButton);
        // Button 3 is checked but the frame is closed through its title bar, so the store keeps
        // "Rear" and no second message is added.
        QTest::mouseClick(pOpen->titleBar()->closeButton(), Qt::LeftButton);
    });
    paramDlg::runFramed(&owner);
    QCOMPARE(gCategoryPropertyXml->valueByName(QStringLiteral("pose")), QStringLiteral("Rear"));
    QCOMPARE(m_messages.size(), 1);
}

void tst_paramdlg::confirmWithoutClickKeepsStoredValues()
{
    // Makes the first pose record "Right", which this page shows as button 4.
    QVERIFY(m_pSandbox->writeFile(QString::fromLatin1(kPropertyFile),
                                  QByteArray(kProperties).replace("value=\"Unspecified\"", "value=\"Right\"")));
    resetStoresForTest();
    paramDlg dialog;
    dialog.fillPages();
    QCOMPARE(checkedId(dialog.filterPage()->poseGroup()), 4);
    // OK with no click still writes the values as they are and still reports success.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(gCategoryPropertyXml->valueByName(QStringLiteral("pose")), QStringLiteral("Right"));
    QCOMPARE(gCategoryPropertyXml->valueByName(QStringLiteral("truncated")), QStringLiteral("0"));
    const QStringList expected = {"pose|Right|true|姿态", "truncated|0|false|裁剪", "difficult|0|false|困难",
                                  "occluded|0|false|遮挡", "pose|Left|true|second"};
    QCOMPARE(storedRecords(), expected);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).strText, QStringLiteral("参数设置成功"));
}

void tst_paramdlg::addedRowsLeaveFeatureFileUntouched()
{
    paramDlg dialog;
    dialog.fillPages();
    dialog.show();
    // Each click adds one row, giving the 2 rows checked next.
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QTableWidget *pTable = dialog.featurePage()->table();
    QCOMPARE(pTable->rowCount(), 2);
    for (int iRow = 0; iRow < 2; ++iRow) {
        QVERIFY(pTable->cellWidget(iRow, 0)->findChild<QLineEdit *>(QStringLiteral("paramWidgetLineEdit")));
        QVERIFY(pTable->cellWidget(iRow, 1)->findChild<QLineEdit *>(QStringLiteral("paramWidgetLineEdit")));
        auto *pColour = qobject_cast<paramCorlor *>(pTable->cellWidget(iRow, 2));
        QVERIFY(pColour);
        // A new row's colour cell starts at "#00FF00".
        QCOMPARE(pColour->color(), QStringLiteral("#00FF00"));
        QVERIFY(pTable->cellWidget(iRow, 3)->findChild<QCheckBox *>());
        QVERIFY(pTable->cellWidget(iRow, 4)->findChild<QCheckBox *>());
        QVERIFY(pTable->cellWidget(iRow, 5)->findChild<QLineEdit *>(QStringLiteral("paramWidgetLineEdit")));
        auto *pOperator = qobject_cast<featureOperatorBtn *>(pTable->cellWidget(iRow, 6));
        QVERIFY(pOperator);
        // Each operator cell knows the row it was created for.
        QCOMPARE(pOperator->row(), iRow);
    }
    // Text typed into a new row and confirmed must leave the feature file byte for byte as
    // written.
    QTest::keyClicks(pTable->cellWidget(0, 0)->findChild<QLineEdit *>(), QStringLiteral("truck"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(m_pSandbox->readFile(QString::fromLatin1(kFeatureFile)), kFeatures);
}

void tst_paramdlg::colourCellTakesOnlyAChangedChoice()
{
    // Each click consumes the next answer: an invalid QColor for a cancelled chooser, then the
    // same colour, then a new one.
    QList<QColor> answers = {QColor(), QColor(QStringLiteral("#00ff00")), QColor(QStringLiteral("#12AB9f"))};
    QList<QColor> offered;
    // Records the colour each chooser call starts from.
    modalSeam::instance().colorHook = [&](const QColor &initial, QWidget *) {
        offered << initial;
        return answers.takeFirst();
    };
    paramCorlor cell(QStringLiteral("#00FF00"));
    cell.show();
    // Cancelled: nothing changes.
    QTest::mouseClick(cell.button(), Qt::LeftButton);
    QCOMPARE(cell.color(), QStringLiteral("#00FF00"));
    QVERIFY(!cell.isChanged());
    // The same colour in the chooser's spelling differs from the stored text: taken.
    QTest::mouseClick(cell.button(), Qt::LeftButton);
    QCOMPARE(cell.color(), QStringLiteral("#00ff00"));
    QVERIFY(cell.isChanged());
    QTest::mouseClick(cell.button(), Qt::LeftButton);
    QCOMPARE(cell.color(), QStringLiteral("#12ab9f"));
    QCOMPARE(cell.button()->styleSheet(), QStringLiteral("background-color:#12ab9f"));
    QCOMPARE(offered.size(), 3);
    QCOMPARE(offered.at(0), QColor(QStringLiteral("#00FF00")));
    // The third chooser starts from the colour taken by the second click, not from the one the
    // cell was built with.
    QCOMPARE(offered.at(2), QColor(QStringLiteral("#00ff00")));
}

void tst_paramdlg::featureRowDeleteButtonReportsItsRow()
{
    // Built for row 3, so a click must report 3.
    featureOperatorBtn cell(3);
    QSignalSpy reported(&cell, &featureOperatorBtn::sendAddBtnType);
    QCOMPARE(cell.button()->text(), QStringLiteral("删"));
    QTest::mouseClick(cell.button(), Qt::LeftButton);
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), 3);
}

void tst_paramdlg::marginsPageOpensEmptyEveryTime()
{
    {
        paramDlg dialog;
        dialog.fillPages();
        paramWidget2 *pPage = dialog.marginsPage();
        pPage->planeNumberBox()->setChecked(true);
        pPage->topEdit()->setText(QStringLiteral("12"));
        QVERIFY(pPage->readControls());
        dialog.onConfigBtn();
    }
    paramDlg dialog;
    dialog.fillPages();
    paramWidget2 *pPage = dialog.marginsPage();
    // A second dialog shows no checked box and empty edits, so nothing entered before carries
    // over.
    QVERIFY(!pPage->planeNumberBox()->isChecked());
    QVERIFY(!pPage->formationLineBox()->isChecked());
    QCOMPARE(pPage->planeNumberBox()->text(), QStringLiteral("默认打印飞机号"));
    QCOMPARE(pPage->formationLineBox()->text(), QStringLiteral("默认打印编队线"));
    for (myLineEdit *pEdit : {pPage->topEdit(), pPage->bottomEdit(), pPage->leftEdit(), pPage->rightEdit()}) {
        QVERIFY(pEdit->text().isEmpty());
        // Each margin edit has a fixed height of 28.
        QCOMPARE(pEdit->minimumHeight(), 28);
        QCOMPARE(pEdit->maximumHeight(), 28);
    }
}

void tst_paramdlg::featurePageCopiesTheCategories()
{
    paramDlg dialog;
    // Before fillPages the page holds no categories.
    QVERIFY(dialog.featurePage()->features().isEmpty());
    dialog.fillPages();
    const QList<FeatureInfo> features = dialog.featurePage()->features();
    QCOMPARE(features.size(), 2);
    QCOMPARE(features.at(0).name, QStringLiteral("汽车"));
    QCOMPARE(features.at(1).tag, QStringLiteral("person"));
    QCOMPARE(features.at(1).filterarea, QStringLiteral("10*10"));
    // The categories are copied from the file, yet the table stays empty.
    QCOMPARE(dialog.featurePage()->table()->rowCount(), 0);
}

void tst_paramdlg::missingRecordIsCreatedForAChoice_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("keepsComment");
    // A null QByteArray stands for a missing file; the rebuilt file holds only the chosen records,
    // with isFilter "false" and no description, and loses the comment.
    QTest::newRow("file missing") << QByteArray() << QStringList({"pose|Rear|false|", "truncated|1|false|"}) << false;
    // With the truncated record removed, the new record is appended after the existing ones and
    // the comment survives.
    QTest::newRow("file without truncated record")
        << QByteArray(kProperties).replace(
               "    <property name=\"truncated\" value=\"0\" isFilter=\"false\" description=\"裁剪\"/>\n", "")
        << QStringList({"pose|Rear|true|姿态", "difficult|0|false|困难", "occluded|0|false|遮挡",
                        "pose|Left|true|second", "truncated|1|false|"})
        << true;
}

void tst_paramdlg::missingRecordIsCreatedForAChoice()
{
    QFETCH(QByteArray, properties);
    QFETCH(QStringList, expected);
    QFETCH(bool, keepsComment);
    const QString strPath = m_pSandbox->filePath(QString::fromLatin1(kPropertyFile));
    // A null array also counts as empty, so the file that init wrote is removed.
    if (properties.isEmpty())
        QVERIFY(QFile::remove(strPath));
    else
        QVERIFY(m_pSandbox->writeFile(QString::fromLatin1(kPropertyFile), properties));
    resetStoresForTest();
    {
        paramDlg dialog;
        dialog.fillPages();
        planParamWidget *pPage = dialog.filterPage();
        // Missing records show as button 0 in every group.
        QCOMPARE(checkedId(pPage->poseGroup()), 0);
        QCOMPARE(checkedId(pPage->truncatedGroup()), 0);
        QCOMPARE(checkedId(pPage->difficultGroup()), 0);
        QTest::mouseClick(pPage->poseGroup()->button(2), Qt::LeftButton);
        QTest::mouseClick(pPage->truncatedGroup()->button(1), Qt::LeftButton);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    }
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).kind, modalSeam::MessageKind::Notice);
    QCOMPARE(m_messages.at(0).strText, QStringLiteral("参数设置成功"));

    // The chosen values are kept; nothing is added for the attribute left unchosen.
    QCOMPARE(storedRecords(), expected);
    const QByteArray written = m_pSandbox->readFile(QString::fromLatin1(kPropertyFile));
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<system>\n"));
    QCOMPARE(written.contains("<!-- filtered attribute values -->"), keepsComment);

    resetStoresForTest();
    paramDlg reopened;
    reopened.fillPages();
    QCOMPARE(checkedId(reopened.filterPage()->poseGroup()), 2);
    QCOMPARE(checkedId(reopened.filterPage()->truncatedGroup()), 1);
    QCOMPARE(checkedId(reopened.filterPage()->difficultGroup()), 0);
}

void tst_paramdlg::choiceThatCannotBeStoredIsReported_data()
{
    QTest::addColumn<QByteArray>("properties");
    // The property element is never closed, so the text does not parse.
    QTest::newRow("unreadable file") << QByteArray("<system><property name=\"pose\" value=\"Left\"></system>");
    // Parses, but its root is not the system element used by the property file.
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config/>\n");
}

void tst_paramdlg::choiceThatCannotBeStoredIsReported()
{
    QFETCH(QByteArray, properties);
    QVERIFY(m_pSandbox->writeFile(QString::fromLatin1(kPropertyFile), properties));
    resetStoresForTest();
    paramDlg dialog;
    dialog.fillPages();
    QTest::mouseClick(dialog.filterPage()->poseGroup()->button(2), Qt::LeftButton);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    // A failure arrives as a Message rather than a Notice.
    QCOMPARE(m_messages.at(0).kind, modalSeam::MessageKind::Message);
    QCOMPARE(m_messages.at(0).strText, QStringLiteral("参数设置失败"));
    // The file the store could not take the choice into is left as it was.
    QCOMPARE(m_pSandbox->readFile(QString::fromLatin1(kPropertyFile)), properties);
}

void tst_paramdlg::storedFlagWithoutButtonChecksNothing()
{
    // Truncated becomes 7, which no button stands for, and the first pose value becomes lower-case
    // "rear".
    QVERIFY(m_pSandbox->writeFile(QString::fromLatin1(kPropertyFile),
                                  QByteArray(kProperties)
                                      .replace("name=\"truncated\" value=\"0\"", "name=\"truncated\" value=\"7\"")
                                      .replace("value=\"Unspecified\"", "value=\"rear\"")));
    resetStoresForTest();
    paramDlg dialog;
    dialog.fillPages();
    // A stored value with no matching button leaves the whole truncated group unchecked.
    QCOMPARE(checkedId(dialog.filterPage()->truncatedGroup()), -1);
    // Pose texts compare exactly: "rear" is no known pose and shows the first button.
    QCOMPARE(checkedId(dialog.filterPage()->poseGroup()), 0);
    QCOMPARE(checkedId(dialog.filterPage()->difficultGroup()), 0);
}

QTEST_MAIN(tst_paramdlg)
#include "tst_paramdlg.moc"
