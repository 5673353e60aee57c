/*
 * Checks the main title bar and the status bar against a sandboxed workspace. Each test creates a
 * TestSandbox, then calls resetStoresForTest, and only then builds the widget. Where a test writes
 * systemConfig.xml into the sandbox first, the reset makes gSystemConfigXml read that file, as
 * batchButtonFollowsSetting checks. In the two setting tests, applyBatchButtonSetting is called
 * after show, and visibility is read after that.
 */
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "config/initsystemconfigxml.h"
#include "workspace/stores.h"
#include "tests/support/testsandbox.h"
#include "ui/maintitle.h"
#include "ui/qstatuswidget.h"

// The title bar and the status bar: every control with its object name, text, size and
// cursor, the tab group, the zoom percentage and the batch button setting.
class tst_maintitle : public QObject
{
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void tabsFormAnExclusiveGroup();
    void percentText_data();
    void percentText();
    void batchButtonFollowsSetting_data();
    void batchButtonFollowsSetting();
    void settingsButtonFollowsSetting_data();
    void settingsButtonFollowsSetting();
    void layoutOrderAndHeights();
    void statusBar();
};

// The control column is a key into the button map built in controls(). An empty text or tooltip
// means the control must have none.
void tst_maintitle::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("pointingHand");
    QTest::newRow("tab 标记图") << "biaoJi" << "menuTabBtn" << "标记图" << "" << QSize(90, 25) << false;
    QTest::newRow("tab 原始Xml图") << "yuanTu" << "menuTabBtn" << "原始Xml图" << "" << QSize(90, 25) << false;
    QTest::newRow("undo") << "undo" << "undo" << "" << "返回" << QSize(27, 27) << true;
    QTest::newRow("redo") << "redo" << "redo" << "" << "前进" << QSize(27, 27) << true;
    QTest::newRow("zoom in") << "zoomIn" << "zoom_in" << "" << "放大" << QSize(24, 24) << true;
    QTest::newRow("zoom out") << "zoomOut" << "zoom_out" << "" << "缩小" << QSize(24, 24) << true;
    QTest::newRow("fit") << "adapt" << "adapt" << "" << "适配" << QSize(24, 24) << true;
    QTest::newRow("edit/move") << "edit" << "baseInfoBtn" << "编辑/移动" << "" << QSize(95, 25) << true;
    QTest::newRow("batch") << "batch" << "baseInfoBtn" << "标定批处理" << "" << QSize(95, 25) << true;
    QTest::newRow("generate") << "create" << "baseInfoBtn" << "标定生成" << "" << QSize(95, 25) << true;
    QTest::newRow("post-process") << "process" << "baseInfoBtn" << "xml后续处理" << "" << QSize(95, 25) << true;
    QTest::newRow("crop check") << "check" << "baseInfoBtn" << "裁剪图片检查" << "" << QSize(95, 25) << true;
    QTest::newRow("settings") << "config" << "configBtn" << "" << "" << QSize(23, 19) << false;
    QTest::newRow("exit") << "exit" << "appExitBtn" << "" << "" << QSize(18, 18) << false;
}

void tst_maintitle::controls()
{
    QFETCH(QString, control);
    QFETCH(QString, objectName);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QSize, size);
    QFETCH(bool, pointingHand);
    TestSandbox sandbox;
    resetStoresForTest();
    mainTitle title;
    const QMap<QString, QPushButton *> buttons = {
        {"biaoJi", title.biaoJiTabButton()}, {"yuanTu", title.yuanTuTabButton()},
        {"undo", title.undoButton()},        {"redo", title.redoButton()},
        {"zoomIn", title.zoomInButton()},    {"zoomOut", title.zoomOutButton()},
        {"adapt", title.adaptButton()},      {"edit", title.editMoveButton()},
        {"batch", title.createXmlAllButton()}, {"create", title.createXmlButton()},
        {"process", title.xmlPosProcessButton()}, {"check", title.checkButton()},
        {"config", title.configButton()},    {"exit", title.exitButton()}};
    // QMap::value returns null for an unknown key, so a row naming a missing control fails the
    // QVERIFY instead of crashing.
    QPushButton *button = buttons.value(control);
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), &title);
    QCOMPARE(button->objectName(), objectName);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(button->minimumSize(), size);
    QCOMPARE(button->maximumSize(), size);
    // Both parts must hold for true: the button has its own cursor and that cursor is the pointing
    // hand. A row with false passes for a button with no cursor of its own or with another shape.
    QCOMPARE(button->testAttribute(Qt::WA_SetCursor) && button->cursor().shape() == Qt::PointingHandCursor,
             pointingHand);
    // The tabs, and the edit/move button, which shows move mode checked.
    QCOMPARE(button->isCheckable(), control == QStringLiteral("biaoJi") || control == QStringLiteral("yuanTu")
                                        || control == QStringLiteral("edit"));
    // Only the settings button starts hidden.
    title.show();
    // Visibility is read after show, because isVisible is false for every child of a window that
    // has not been shown.
    QCOMPARE(button->isVisible(), control != QStringLiteral("config"));
}

// The tab ids are 0 and 1, and tab 0 starts checked. Clicking the already checked tab again keeps
// it checked, since an exclusive group does not uncheck it, yet clicked is still emitted, so the
// count reaches 2.
void tst_maintitle::tabsFormAnExclusiveGroup()
{
    TestSandbox sandbox;
    resetStoresForTest();
    mainTitle title;
    title.show();
    QVERIFY(QTest::qWaitForWindowExposed(&title));
    QButtonGroup *group = title.tabGroup();
    QVERIFY(group->exclusive());
    QCOMPARE(group->id(title.biaoJiTabButton()), 0);
    QCOMPARE(group->id(title.yuanTuTabButton()), 1);
    QCOMPARE(group->checkedId(), 0);

    QSignalSpy rawClicks(title.yuanTuTabButton(), &QPushButton::clicked);
    QSignalSpy labelledClicks(title.biaoJiTabButton(), &QPushButton::clicked);
    QTest::mouseClick(title.yuanTuTabButton(), Qt::LeftButton);
    QCOMPARE(group->checkedId(), 1);
    QVERIFY(!title.biaoJiTabButton()->isChecked());
    QCOMPARE(rawClicks.count(), 1);
    QTest::mouseClick(title.yuanTuTabButton(), Qt::LeftButton);
    QCOMPARE(group->checkedId(), 1);
    QCOMPARE(rawClicks.count(), 2);
    QTest::mouseClick(title.biaoJiTabButton(), Qt::LeftButton);
    QCOMPARE(group->checkedId(), 0);
    QCOMPARE(labelledClicks.count(), 1);
}

// Each expected percentage is floor(100 × 1.1^level). Level 3 gives 133.1, shown as 133; level 10
// gives 259.37, shown as 259; level 30 gives 1744.94, shown as 1744. Level -1 must clear the text.
void tst_maintitle::percentText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("0") << 0 << QStringLiteral("显示百分比：100%");
    const int expected[] = {110, 121, 133, 146, 161, 177, 194};
    for (int i = 1; i <= 7; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i << QStringLiteral("显示百分比：%1%").arg(expected[i - 1]);
    QTest::newRow("10") << 10 << QStringLiteral("显示百分比：259%");
    QTest::newRow("30") << 30 << QStringLiteral("显示百分比：1744%");
    // At level 500 the value is near 4.96e20, far beyond an int. The expected text is formatted
    // from the double with no decimals.
    QTest::newRow("500") << 500 << QStringLiteral("显示百分比：%1%").arg(QString::number(std::floor(100 * std::pow(1.1, 500)), 'f', 0));
}

// The label starts at 100% before any call and shares the object name "moveWidgetTitle" with the
// framed windows' title labels.
void tst_maintitle::percentText()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    TestSandbox sandbox;
    resetStoresForTest();
    mainTitle title;
    QCOMPARE(title.percentLabel()->text(), QStringLiteral("显示百分比：100%"));
    QCOMPARE(title.percentLabel()->objectName(), QStringLiteral("moveWidgetTitle"));
    title.onSetPercentText(level);
    // A high level neither overflows nor goes negative; its leading digits agree with pow().
    if (level == 500)
        QVERIFY(title.percentLabel()->text().startsWith(text.left(12)) && title.percentLabel()->text().endsWith('%'));
    else
        QCOMPARE(title.percentLabel()->text(), text);
}

// Any non-zero value, both 1 and 7 here, must show the batch button at the front of the command
// block. Zero must hide it and leave only the other three commands.
void tst_maintitle::batchButtonFollowsSetting_data()
{
    QTest::addColumn<int>("batchBtnShow");
    QTest::addColumn<QStringList>("commandBlock");
    const QStringList rest = {QStringLiteral("标定生成"), QStringLiteral("xml后续处理"), QStringLiteral("裁剪图片检查")};
    QTest::newRow("0") << 0 << rest;
    QTest::newRow("1") << 1 << (QStringList{QStringLiteral("标定批处理")} + rest);
    QTest::newRow("7") << 7 << (QStringList{QStringLiteral("标定批处理")} + rest);
}

void tst_maintitle::batchButtonFollowsSetting()
{
    QFETCH(int, batchBtnShow);
    QFETCH(QStringList, commandBlock);
    TestSandbox sandbox;
    sandbox.writeFile(QStringLiteral("data/systemConfig/systemConfig.xml"),
                      QStringLiteral("<systemConfig><batchBtnShow value=\"%1\"/></systemConfig>")
                          .arg(batchBtnShow)
                          .toUtf8());
    resetStoresForTest();
    QCOMPARE(gSystemConfigXml->batchBtnShow, batchBtnShow);
    mainTitle title;
    title.resize(1600, 50);
    title.show();
    title.applyBatchButtonSetting();
    QVERIFY(QTest::qWaitForWindowExposed(&title));
    QList<QPushButton *> shown;
    // Command buttons are found by the shared name "baseInfoBtn". Only visible ones count, and
    // edit/move is left out because it shares that name.
    for (QPushButton *button : title.findChildren<QPushButton *>()) {
        if (button->isVisible() && button->objectName() == QStringLiteral("baseInfoBtn")
            && button != title.editMoveButton())
            shown << button;
    }
    // findChildren order does not follow the layout, so the buttons are sorted by x to read them
    // left to right.
    std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList texts;
    for (QPushButton *button : shown)
        texts << button->text();
    QCOMPARE(texts, commandBlock);
}

void tst_maintitle::settingsButtonFollowsSetting_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("shown");
    // A missing element must behave like the value 0 and keep the button hidden.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("0") << QByteArray("<configBtnShow value=\"0\"/>") << false;
    QTest::newRow("1") << QByteArray("<configBtnShow value=\"1\"/>") << true;
}

void tst_maintitle::settingsButtonFollowsSetting()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, shown);
    TestSandbox sandbox;
    sandbox.writeFile(QStringLiteral("data/systemConfig/systemConfig.xml"),
                      "<systemConfig>" + element + "</systemConfig>");
    resetStoresForTest();
    mainTitle title;
    title.resize(1600, 50);
    title.show();
    title.applyBatchButtonSetting();
    QVERIFY(QTest::qWaitForWindowExposed(&title));
    QCOMPARE(title.configButton()->isVisible(), shown);
    if (shown) {
        // Shown left of the exit button, and it works.
        QVERIFY(title.configButton()->x() < title.exitButton()->x());
        QSignalSpy clicked(title.configButton(), &QPushButton::clicked);
        QTest::mouseClick(title.configButton(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
}

void tst_maintitle::layoutOrderAndHeights()
{
    TestSandbox sandbox;
    resetStoresForTest();
    mainTitle title;
    title.resize(1600, 50);
    title.show();
    QVERIFY(QTest::qWaitForWindowExposed(&title));
    QCOMPARE(title.objectName(), QStringLiteral("widget_title"));
    QCOMPARE(title.height(), 50);
    QCOMPARE(title.minimumHeight(), 50);
    QCOMPARE(title.maximumHeight(), 50);
    auto *logo = title.findChild<QLabel *>(QStringLiteral("appLogo"));
    auto *name = title.findChild<QLabel *>(QStringLiteral("appTitle"));
    QVERIFY(logo && name);
    QCOMPARE(logo->size(), QSize(26, 25));
    QCOMPARE(name->text(), QStringLiteral("图片标注"));
    // Left to right: title, tabs, toolbar with the percentage before edit/move, then commands,
    // the exit button last.
    const QList<QWidget *> order = {logo, name, title.biaoJiTabButton(), title.yuanTuTabButton(),
                                    title.undoButton(), title.redoButton(), title.zoomInButton(),
                                    title.zoomOutButton(), title.adaptButton(), title.percentLabel(),
                                    title.editMoveButton(), title.createXmlButton(), title.xmlPosProcessButton(),
                                    title.checkButton(), title.exitButton()};
    // On failure, QVERIFY2 prints the index i, so the message names which neighbouring pair is out
    // of order.
    for (int i = 1; i < order.size(); ++i)
        QVERIFY2(order.at(i - 1)->x() < order.at(i)->x(), qPrintable(QString::number(i)));
    // 90 is the tab width checked in controls(), so this measures a 20 px gap between the two
    // tabs.
    QCOMPARE(title.yuanTuTabButton()->x() - (title.biaoJiTabButton()->x() + 90), 20);
    // The hidden settings button takes no space: the exit button sits 20 px (the spacer)
    // from the right edge.
    QCOMPARE(title.width() - (title.exitButton()->x() + title.exitButton()->width()), 20);
}

// The status label sits right of the 800 px centre with 400 px to its right edge. The fields added
// later must not push it: the same 400 px is checked again after they get text.
void tst_maintitle::statusBar()
{
    TestSandbox sandbox;
    resetStoresForTest();
    QStatusWidget status;
    status.resize(1600, 30);
    status.show();
    QVERIFY(QTest::qWaitForWindowExposed(&status));
    QCOMPARE(status.objectName(), QStringLiteral("statusBar"));
    QCOMPARE(status.maximumHeight(), 30);
    QCOMPARE(status.statusLabel()->objectName(), QStringLiteral("statusbarText"));
    QCOMPARE(status.statusLabel()->text(), QStringLiteral("Dezazud"));
    // Right of centre, with 400 px of spacer to its right.
    QVERIFY(status.statusLabel()->x() > 800);
    QCOMPARE(status.width() - (status.statusLabel()->x() + status.statusLabel()->width()), 400);

    // Where the operator is, on the left.
    status.setPicture(QStringLiteral("street_03.jpg"), 3, 30);
    // true shows the cursor position; the call with false further down clears it.
    status.onCursorPixel(QPoint(1203, 45), true);
    status.onBoxSize(QSize(120, 80));
    QCOMPARE(status.pictureLabel()->text(), QStringLiteral("street_03.jpg"));
    QCOMPARE(status.positionLabel()->text(), QStringLiteral("3 / 30"));
    QCOMPARE(status.cursorLabel()->text(), QStringLiteral("坐标：1203, 45"));
    QCOMPARE(status.boxSizeLabel()->text(), QStringLiteral("框：120 × 80"));
    // Processing events lets the layout resize the labels to their new text before their
    // geometries are compared.
    QApplication::processEvents();
    const QList<QLabel *> fields = {status.pictureLabel(), status.positionLabel(), status.cursorLabel(),
                                    status.boxSizeLabel(), status.statusLabel()};
    for (int i = 1; i < fields.size(); ++i)
        QVERIFY(fields.at(i - 1)->geometry().right() < fields.at(i)->x());
    QCOMPARE(status.width() - (status.statusLabel()->x() + status.statusLabel()->width()), 400);
    status.onCursorPixel(QPoint(), false);
    status.onBoxSize(QSize());
    QVERIFY(status.cursorLabel()->text().isEmpty());
    QVERIFY(status.boxSizeLabel()->text().isEmpty());
    // A name too long for its place is shortened in the middle, whole in the tooltip.
    const QString strLong = QStringLiteral("a_very_long_picture_name_from_a_camera_").repeated(4) + QStringLiteral("end.jpg");
    status.setPicture(strLong, 0, 30);
    // QChar(0x2026) is the horizontal ellipsis, so a shortened name must contain it, while the
    // tooltip keeps the full name.
    QVERIFY(status.pictureLabel()->text().contains(QChar(0x2026)));
    QCOMPARE(status.pictureLabel()->toolTip(), strLong);
    // An index of 0 with a count of 30 shows a dash in place of the number, and a count of 0
    // clears the position text.
    QCOMPARE(status.positionLabel()->text(), QStringLiteral("– / 30"));
    status.setPicture(QString(), 0, 0);
    QVERIFY(status.positionLabel()->text().isEmpty());

    // A message holds the text line for a while, then it rests on its own text again.
    QSignalSpy shown(&status, &QStatusWidget::messageShown);
    // The timeout of 1 must run out within QTRY_COMPARE's default wait of five seconds. After that
    // the text returns to its resting value.
    status.showMessage(QStringLiteral("图片标记成功！"), 1);
    QCOMPARE(status.statusLabel()->text(), QStringLiteral("图片标记成功！"));
    QCOMPARE(shown.count(), 1);
    QTRY_COMPARE(status.statusLabel()->text(), QStringLiteral("Dezazud"));
    status.showMessage(QStringLiteral("stays"), 0);
    // A timeout of 0 must leave the message timer stopped, so the message stays until replaced.
    QVERIFY(!status.messageTimer()->isActive());
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(tst_maintitle)
#include "tst_maintitle.moc"
