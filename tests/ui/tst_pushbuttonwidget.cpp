/*
 * Tests pushbuttonWidget, the category panel, on stores built from the shipped data, an optional
 * feature file and a system config that places the panel. The panel fills a grid with featureUnit
 * radios for the shown categories and fills a filter combo box. Its four attribute radio groups
 * write into gInitData fields. Choosing a category or calling onInitCombobox puts those fields and
 * radios back to their first values. The panel's size, columns and row height depend on the
 * placement value and on the screen, and the layout tests compute their expectations the same way.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/testsandbox.h"
#include "ui/featureunit.h"
#include "ui/modalseam.h"
#include "ui/mycombobox.h"
#include "ui/pushbuttonwidget.h"

namespace {

// Builds a feature file with iCount categories named by index, each with the given isDisplay text
// unchanged; noShownCategoryLeavesTheFeatureEmpty passes "True", which the panel does not take as
// shown.
QByteArray categories(int iCount, const char *isDisplay = "true")
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feature>\n";
    for (int i = 0; i < iCount; ++i)
        text += QStringLiteral("    <category name=\"类别%1\" tag=\"t%1\" color=\"#10203%1\" isDisplay=\"%2\"/>\n")
                    .arg(i)
                    .arg(QLatin1String(isDisplay))
                    .toUtf8();
    return text + "</feature>\n";
}

// Writes the featShowPosParm value: 0 puts the panel right of the canvas and 1 puts it below, as
// isBelowCanvas shows in the tests.
QByteArray panelPosition(int iValue)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n"
                          "    <featShowPosParm value=\"%1\"/>\n</systemConfig>\n")
        .arg(iValue)
        .toUtf8();
}

} // namespace

class tst_pushbuttonwidget : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<TestSandbox> m_sandbox;

    // An empty featureFile keeps the shipped categories; the panel position is always written.
    void makeStores(const QByteArray &featureFile = QByteArray(), int iPosition = 0)
    {
        m_sandbox.reset(new TestSandbox(TestSandbox::ShippedData));
        if (!featureFile.isEmpty())
            QVERIFY(m_sandbox->writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"), featureFile));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("data/systemConfig/systemConfig.xml"), panelPosition(iPosition)));
        // Cleared so a test sees the feature the new panel sets, not one left by an earlier panel.
        gInitData->strFeature.clear();
        resetStoresForTest();
    }

    static void click(QButtonGroup *group, int iId)
    {
        QAbstractButton *button = group->button(iId);
        QVERIFY(button);
        // Clicks 8 pixels from the left edge at mid-height, a point inside the button.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }

private slots:
    void cleanup()
    {
        m_sandbox.reset();
    }

    void shippedCategoriesFillTheGrid()
    {
        makeStores();
        pushbuttonWidget panel;
        QCOMPARE(panel.objectName(), QStringLiteral("fileWidget"));
        // Position 0: right of the canvas, with a fixed width of 234.
        QVERIFY(!panel.isBelowCanvas());
        QCOMPARE(panel.width(), 234);
        QCOMPARE(panel.categoryGrid()->objectName(), QStringLiteral("resourceWidgetTable"));
        // Five shown categories in two columns: three rows, the fifth alone in row 3.
        QCOMPARE(panel.columns(), 2);
        QCOMPARE(panel.rows(), 3);
        auto *fifth = qobject_cast<featureUnit *>(panel.categoryGrid()->cellWidget(2, 0));
        QVERIFY(fifth);
        QCOMPARE(fifth->name(), QStringLiteral("交通标志"));
        QCOMPARE(fifth->radioButton()->width(), 85);
        QCOMPARE(fifth->swatch()->size(), QSize(15, 15));
        QVERIFY(fifth->swatch()->styleSheet().contains(QStringLiteral("#911EB4")));
        QVERIFY(!panel.categoryGrid()->cellWidget(2, 1));
        QCOMPARE(panel.featureGroup()->buttons().size(), 5);
        // The first shown category is checked and becomes gInitData->strFeature.
        QCOMPARE(panel.featureGroup()->checkedId(), 0);
        QCOMPARE(gInitData->strFeature, QStringLiteral("行人"));
        for (QButtonGroup *group : {panel.poseGroup(), panel.truncatedGroup(), panel.difficultGroup(),
                                    panel.occludedGroup()})
            QCOMPARE(group->checkedId(), 0);
        QCOMPARE(gInitData->strPose, QStringLiteral("Unspecified"));

        // Two fixed entries come first, then the shown categories in grid order.
        const QStringList expected{"显示所有", "隐藏所有", "行人", "汽车", "公交车", "自行车", "交通标志"};
        QStringList items;
        for (int i = 0; i < panel.filterBox()->count(); ++i)
            items << panel.filterBox()->itemText(i);
        QCOMPARE(items, expected);
        QCOMPARE(panel.filterBox()->currentText(), QStringLiteral("显示所有"));
        QCOMPARE(panel.filterBox()->height(), 28);
        QCOMPARE(panel.filterBox()->width(), 120);
    }

    void radiosWriteTheDataModel_data()
    {
        // group indexes the arrays in the test: 0 pose, 1 truncated, 2 difficult, 3 occluded.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        // Pose ids 1 to 4 give Frontal, Left, Right and Rear; the other groups give "1" for id 1.
        QTest::newRow("pose front") << 0 << 1 << "Frontal";
        QTest::newRow("pose left") << 0 << 2 << "Left";
        QTest::newRow("pose right") << 0 << 3 << "Right";
        QTest::newRow("pose rear") << 0 << 4 << "Rear";
        QTest::newRow("truncated") << 1 << 1 << "1";
        QTest::newRow("difficult") << 2 << 1 << "1";
        QTest::newRow("occluded") << 3 << 1 << "1";
    }

    void radiosWriteTheDataModel()
    {
        QFETCH(int, group);
        QFETCH(int, id);
        QFETCH(QString, expected);
        makeStores();
        pushbuttonWidget panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QButtonGroup *groups[] = {panel.poseGroup(), panel.truncatedGroup(), panel.difficultGroup(),
                                  panel.occludedGroup()};
        QString *fields[] = {&gInitData->strPose, &gInitData->strTruncated, &gInitData->strDifficult,
                             &gInitData->strOccluded};
        click(groups[group], id);
        QCOMPARE(*fields[group], expected);
        QCOMPARE(groups[group]->checkedId(), id);
        // Button 0 writes the default back: "Unspecified" for pose, "0" for the others.
        click(groups[group], 0);
        QCOMPARE(*fields[group], group == 0 ? QStringLiteral("Unspecified") : QStringLiteral("0"));
        // An id outside the table changes nothing.
        *fields[group] = expected;
        if (group == 0)
            panel.onClickPosRadio(5);
        else
            panel.onClickTruncatedRadio(2), panel.onClickDifficultRadio(-1), panel.onClickOccludedRadio(7);
        QCOMPARE(*fields[group], expected);
    }

    void choosingACategoryResetsTheAttributes()
    {
        makeStores();
        pushbuttonWidget panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        click(panel.difficultGroup(), 1);
        click(panel.poseGroup(), 4);
        QCOMPARE(gInitData->strDifficult, QStringLiteral("1"));
        // Picking category 1 sets the feature and puts the difficult and pose fields and radios
        // back to their first values.
        click(panel.featureGroup(), 1);
        QCOMPARE(gInitData->strFeature, QStringLiteral("汽车"));
        QCOMPARE(gInitData->strDifficult, QStringLiteral("0"));
        QCOMPARE(gInitData->strPose, QStringLiteral("Unspecified"));
        QCOMPARE(panel.difficultGroup()->checkedId(), 0);
        QCOMPARE(panel.poseGroup()->checkedId(), 0);

        // Choosing a picture: first category, first radios, filter back to "显示所有".
        click(panel.occludedGroup(), 1);
        // The filter is moved away from its first entry before the spy starts, so the reset below
        // must change its text once.
        panel.filterBox()->setCurrentIndex(3);
        QSignalSpy filter(panel.filterBox(), &QComboBox::currentTextChanged);
        panel.onInitCombobox();
        QCOMPARE(gInitData->strFeature, QStringLiteral("行人"));
        QCOMPARE(panel.featureGroup()->checkedId(), 0);
        QCOMPARE(gInitData->strOccluded, QStringLiteral("0"));
        QCOMPARE(panel.filterBox()->currentText(), QStringLiteral("显示所有"));
        QCOMPARE(filter.count(), 1);
        // Called again with everything already at its first value, the filter emits no further
        // change.
        panel.onInitCombobox();
        QCOMPARE(filter.count(), 1);
    }

    void noShownCategoryLeavesTheFeatureEmpty()
    {
        // "True" is not the shown value, so no category enters the grid.
        makeStores(categories(3, "True"));
        pushbuttonWidget panel;
        QCOMPARE(panel.rows(), 0);
        QCOMPARE(panel.categoryGrid()->rowCount(), 0);
        QVERIFY(panel.featureGroup()->buttons().isEmpty());
        QVERIFY(gInitData->strFeature.isEmpty());
        // Only the two fixed filter entries remain, and a reset still leaves the feature empty.
        QCOMPARE(panel.filterBox()->count(), 2);
        panel.onInitCombobox();
        QVERIFY(gInitData->strFeature.isEmpty());
    }

    void rightOfTheCanvasRowHeightAndResize()
    {
        makeStores(categories(9));
        // A child of the main window's central widget: its height is what the window gives it.
        QWidget window;
        auto *panelPtr = new pushbuttonWidget(&window);
        pushbuttonWidget &panel = *panelPtr;
        const int iScreenHeight = QGuiApplication::primaryScreen()->geometry().height();
        // Screens shorter than 900 pixels get rows of 25, others 35.
        const int iRowHeight = iScreenHeight < 900 ? 25 : 35;
        QCOMPARE(panel.categoryGrid()->verticalHeader()->defaultSectionSize(), iRowHeight);
        // Nine categories in two columns give five rows.
        QCOMPARE(panel.rows(), 5);
        // The grid is one row height taller than its five rows: for example 35 * 6 = 210 on a
        // screen 900 or more pixels tall.
        QCOMPARE(panel.gridHeight(), iRowHeight * 6);
        window.resize(300, 2000);
        panel.resize(234, 2000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY waits for the layout to settle after show and resize.
        QTRY_COMPARE(panel.featureSection()->height(), panel.gridHeight());
        // A short panel squeezes the category section, never below zero.
        panel.resize(234, 400);
        QTRY_VERIFY(panel.featureSection()->height() < panel.gridHeight());
        panel.resize(234, 50);
        QTRY_COMPARE(panel.featureSection()->height(), 0);
        panel.resize(234, 2000);
        QTRY_COMPARE(panel.featureSection()->height(), panel.gridHeight());
    }

    void belowTheCanvasAtLeastOneColumn()
    {
        // Seven categories with the panel placed below the canvas.
        makeStores(categories(7), 1);
        pushbuttonWidget panel;
        QVERIFY(panel.isBelowCanvas());
        QCOMPARE(panel.height(), 234);
        const int iWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        // For example an available width of 1920 gives (1920 - 468 - 180) / 117 = 10 columns; qMax
        // keeps at least one on narrow screens.
        QCOMPARE(panel.columns(), qMax(1, (iWidth - 2 * 234 - 180) / 117));
        QCOMPARE(panel.categoryGrid()->verticalHeader()->defaultSectionSize(), 35);
        // Ceiling division: 7 categories in 10 columns give 1 row.
        QCOMPARE(panel.rows(), (7 + panel.columns() - 1) / panel.columns());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Only a grid taller than 214 (234 minus 20) is held to 214 by the panel height.
        if (panel.gridHeight() + 20 > 234)
            QTRY_COMPARE(panel.featureSection()->height(), 214);
    }
};

QTEST_MAIN(tst_pushbuttonwidget)
#include "tst_pushbuttonwidget.moc"
