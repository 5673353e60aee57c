// Mouse input goes through the window system layer, as real input does, so a move carries the
// buttons held since the press.
#define QTEST_QPA_MOUSE_HANDLING

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "tests/support/modaldriver.h"
#include "ui/aboutbackwidget.h"
#include "ui/aboutmessagebox.h"
#include "ui/checkwidget.h"
#include "ui/havetitlemovewidget.h"
#include "ui/havetitlemovewidgettitle.h"
#include "ui/infomessage.h"
#include "ui/widgetfactory.h"
#include "ui/xmlposprocesswidget.h"

Q_DECLARE_METATYPE(QMargins)

namespace {

// Every framed window under test must carry these flags. Tests mask windowFlags() with this set
// and compare the result to it, so a window may add more flags but fails if it lacks any one of
// these four.
const Qt::WindowFlags kFramelessFlags = Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

// Paints the widget off screen with grab() and reads one pixel, so the widget need not be shown
// and the point must lie inside its grabbed size. The 0xFFFFFF mask drops the alpha byte, so the
// result compares equal to a plain RGB value such as 0x233F5E whether or not the image has an
// alpha channel.
QRgb pixelAt(QWidget *pWidget, const QPoint &point)
{
    return pWidget->grab().toImage().pixel(point) & 0xFFFFFF;
}

} // namespace

class tst_framedwindows : public QObject
{
    Q_OBJECT
private slots:
    // Loads the application stylesheet once, before any test, so widgets styled by object name get
    // their real colours and the pixel checks in stylesheetBackgrounds and secondaryWindowLooks
    // see them. Q_INIT_RESOURCE registers the compiled resource and must run before the ":/" path
    // can be opened; a missing resource fails here, not later.
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        QFile sheet(QStringLiteral(":/resource/skin.css"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(sheet.readAll().constData()));
    }

    // Notices left open by a failed test would sit over the next test's windows.
    void cleanup()
    {
        // Only messageDialog and haveTitleMoveWidget top levels are removed here; other kinds of
        // top-level widget are left alone.
        for (QWidget *pWidget : QApplication::topLevelWidgets()) {
            if (qobject_cast<messageDialog *>(pWidget) || qobject_cast<haveTitleMoveWidget *>(pWidget))
                pWidget->deleteLater();
        }
        // deleteLater only queues each deletion. Waiting zero milliseconds spins the event loop
        // once, so the queued deletions happen before the next test starts.
        QTest::qWait(0);
    }

    // Each row picks one widgetFactory function by an index from 0 to 11, matched by the switch in
    // factories(). It also lists what the made widget must show: object name, text, tooltip and
    // hand cursor. An invalid QSize means the row checks no size.
    void factories_data()
    {
        QTest::addColumn<int>("factory");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QSize>("fixedSize");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("pointingHand");

        const QString label = QStringLiteral("标记图片文件夹路径:");
        QTest::newRow("info label") << 0 << "baseInfoText" << QSize() << label << QString() << false;
        QTest::newRow("fixed info label") << 1 << "baseInfoText" << QSize() << label << QString() << false;
        QTest::newRow("title label") << 2 << "moveWidgetTitle" << QSize() << label << QString() << false;
        // Rows 3 to 6 share the object name "baseInfoBtn" and differ only in their fixed size, so
        // one stylesheet rule by name styles every width.
        QTest::newRow("info button 95") << 3 << "baseInfoBtn" << QSize(95, 25) << "标定生成" << QString() << true;
        QTest::newRow("info button 50") << 4 << "baseInfoBtn" << QSize(50, 25) << "贴图" << QString() << true;
        QTest::newRow("info button 60") << 5 << "baseInfoBtn" << QSize(60, 25) << "浏览" << QString() << true;
        QTest::newRow("info button 130") << 6 << "baseInfoBtn" << QSize(130, 30) << "保存" << QString() << true;
        QTest::newRow("close button") << 7 << "moveWidgetCloseButton" << QSize(13, 13) << QString() << QString() << true;
        QTest::newRow("ok button") << 8 << "infoMessageOkBtn" << QSize(100, 30) << "确定" << QString() << true;
        // Tool buttons carry no object name and no text, only a tooltip, so the tooltip is the
        // only readable label they have.
        QTest::newRow("tool button 24") << 9 << QString() << QSize(24, 24) << QString() << "放大" << true;
        QTest::newRow("tool button 27") << 10 << QString() << QSize(27, 27) << QString() << "返回" << true;
        QTest::newRow("operator button") << 11 << "baseInfoOperatorBtn" << QSize(30, 25) << "+" << QString() << true;
    }
    // Each made widget is parented to the stack QWidget and goes away with it at the end of the
    // row. An index outside 0 to 11 leaves pMade null, and QVERIFY fails. Every row must make a
    // QLabel or a QPushButton, because the text check casts to one or the other.
    void factories()
    {
        QFETCH(int, factory);
        QFETCH(QString, objectName);
        QFETCH(QSize, fixedSize);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(bool, pointingHand);

        QWidget parent;
        QWidget *pMade = nullptr;
        switch (factory) {
        case 0: pMade = widgetFactory::makeInfoLabel(text, &parent); break;
        case 1: pMade = widgetFactory::makeFixedInfoLabel(text, 140, &parent); break;
        case 2: pMade = widgetFactory::makeTitleLabel(text, &parent); break;
        case 3: pMade = widgetFactory::makeInfoButton(text, &parent); break;
        case 4: pMade = widgetFactory::makeInfoButton50(text, &parent); break;
        case 5: pMade = widgetFactory::makeInfoButton60(text, &parent); break;
        case 6: pMade = widgetFactory::makeInfoButton130(text, &parent); break;
        case 7: pMade = widgetFactory::makeCloseButton(&parent); break;
        case 8: pMade = widgetFactory::makeOkButton(text, &parent); break;
        case 9: pMade = widgetFactory::makeToolButton24(toolTip, &parent); break;
        case 10: pMade = widgetFactory::makeToolButton27(toolTip, &parent); break;
        case 11: pMade = widgetFactory::makeOperatorButton(text, &parent); break;
        }
        QVERIFY(pMade);
        QCOMPARE(pMade->parentWidget(), &parent);
        QCOMPARE(pMade->objectName(), objectName);
        QCOMPARE(pMade->toolTip(), toolTip);
        if (auto *pLabel = qobject_cast<QLabel *>(pMade))
            QCOMPARE(pLabel->text(), text);
        else
            QCOMPARE(qobject_cast<QPushButton *>(pMade)->text(), text);
        // Equal minimum and maximum sizes are what make the widget fixed in size, so both are
        // compared.
        if (fixedSize.isValid()) {
            QCOMPARE(pMade->minimumSize(), fixedSize);
            QCOMPARE(pMade->maximumSize(), fixedSize);
        }
        // WA_SetCursor is set only when the widget was given its own cursor, so rows with false
        // also prove no cursor was set. The shape is checked only when set, because cursor()
        // otherwise returns an inherited one.
        QCOMPARE(pMade->testAttribute(Qt::WA_SetCursor), pointingHand);
        if (pointingHand)
            QCOMPARE(pMade->cursor().shape(), Qt::PointingHandCursor);
    }

    // The width passed to makeFixedInfoLabel becomes both the minimum and the maximum width, and
    // the text is right-aligned in it. A column of these labels therefore ends at one common right
    // edge.
    void fixedInfoLabelIsRightAligned()
    {
        QWidget parent;
        QLabel *pLabel = widgetFactory::makeFixedInfoLabel(QStringLiteral("类别名称:"), 140, &parent);
        QCOMPARE(pLabel->minimumWidth(), 140);
        QCOMPARE(pLabel->maximumWidth(), 140);
        QCOMPARE(pLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }

    // The window takes the content label as its child, as the parent check after show confirms. It
    // is deleted with the stack window, so the raw new needs no delete.
    void framedWindowLayout()
    {
        auto *pContent = new QLabel(QStringLiteral("内容"));
        haveTitleMoveWidget window(pContent, true);
        QCOMPARE(window.objectName(), QStringLiteral("movewidget"));
        QVERIFY(window.isModal());
        QCOMPARE(window.windowFlags() & kFramelessFlags, kFramelessFlags);

        haveTitleMoveWidgetTitle *pTitle = window.titleBar();
        QCOMPARE(pTitle->parentWidget(), &window);
        QCOMPARE(pTitle->objectName(), QStringLiteral("haveTitleMoveWidget"));
        QCOMPARE(pTitle->minimumHeight(), 45);
        QCOMPARE(pTitle->maximumHeight(), 45);
        QCOMPARE(pTitle->closeButton()->objectName(), QStringLiteral("moveWidgetCloseButton"));
        QCOMPARE(pTitle->titleLabel()->objectName(), QStringLiteral("moveWidgetTitle"));
        // The title text is empty until setTitle is called.
        QVERIFY(pTitle->titleLabel()->text().isEmpty());
        auto *pLogo = pTitle->findChild<QLabel *>(QStringLiteral("frameLogo"));
        QVERIFY(pLogo);
        QCOMPARE(pLogo->size(), QSize(26, 25));

        // As the expected text shows, setTitle puts four spaces before the given title and
        // left-aligns it. Any comparison against the title label must include those spaces.
        window.setTitle(QStringLiteral("参数维护"));
        QCOMPARE(pTitle->titleLabel()->text(), QStringLiteral("    参数维护"));
        QCOMPARE(pTitle->titleLabel()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);

        // Resizing to 1000 wide before showing lets the geometry be checked exactly. The bar spans
        // the full width at 45 px high, the content starts at or below 45, and the close button's
        // right edge sits more than 19 px inside the window.
        window.resize(1000, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(pContent->parentWidget(), &window);
        QCOMPARE(pTitle->geometry(), QRect(0, 0, 1000, 45));
        QVERIFY(pContent->geometry().top() >= 45);
        QVERIFY(pTitle->closeButton()->geometry().right() < 1000 - 19);
    }

    // The backdrop exists as soon as the framed window is constructed, before that window is ever
    // shown. It is a separate top-level window covering the primary screen's available area, with
    // equal minimum and maximum sizes so it cannot be resized. The opacity is a double, hence the
    // 0.01 tolerance around 0.7.
    void backdropDarkensTheScreen()
    {
        haveTitleMoveWidget window(new QWidget, false);
        aboutBackWidget *pBack = window.backdrop();
        QVERIFY(pBack);
        QVERIFY(pBack->isVisible());
        QVERIFY(pBack->isWindow());
        QCOMPARE(pBack->objectName(), QStringLiteral("aboutBackWidget"));
        QVERIFY(qAbs(pBack->windowOpacity() - 0.7) < 0.01);
        QVERIFY(pBack->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(pBack->windowFlags() & kFramelessFlags, kFramelessFlags);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(pBack->size(), area.size());
        QCOMPARE(pBack->minimumSize(), area.size());
        QCOMPARE(pBack->maximumSize(), area.size());
        QCOMPARE(pixelAt(pBack, QPoint(area.width() / 2, area.height() / 2)), QRgb(0x000000));
    }

    // The flag is the framed window's second constructor argument: true hides the backdrop when
    // the window closes, and false leaves the backdrop showing until the window is deleted.
    void closeButton_data()
    {
        QTest::addColumn<bool>("closeBackdrop");
        QTest::newRow("closes the backdrop too") << true;
        QTest::newRow("backdrop stays until deleted") << false;
    }
    // The window is made with new so the test can delete it itself. QPointer turns null when its
    // QObject is destroyed, so back.isNull() after the delete proves the backdrop is destroyed
    // with the window. The close click only hides the window, so back must still be valid before
    // the delete.
    void closeButton()
    {
        QFETCH(bool, closeBackdrop);
        auto *pWindow = new haveTitleMoveWidget(new QWidget, closeBackdrop);
        QPointer<aboutBackWidget> back(pWindow->backdrop());
        pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(pWindow));

        // Clicks pass through the window system layer, which is why the window had to be exposed
        // before this click.
        QTest::mouseClick(pWindow->titleBar()->closeButton(), Qt::LeftButton);
        QVERIFY(!pWindow->isVisible());
        QVERIFY(back);
        QCOMPARE(back->isVisible(), !closeBackdrop);

        delete pWindow;
        QVERIFY(back.isNull());
    }

    // exec() runs its own event loop and blocks the test, so the click is handed to onNextModal
    // and runs inside that loop. The callback first checks that it received this window. The close
    // button must end exec() with Rejected and, with the flag true, hide the backdrop.
    void closeButtonEndsModalRun()
    {
        haveTitleMoveWidget window(new QWidget, true);
        window.resize(400, 300);
        bool bClicked = false;
        onNextModal([&](QWidget *pModal) {
            QCOMPARE(pModal, &window);
            QTest::mouseClick(window.titleBar()->closeButton(), Qt::LeftButton);
            bClicked = true;
        });
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QVERIFY(bClicked);
        QVERIFY(!window.backdrop()->isVisible());
    }

    // Each mouseMove targets the same local point, grab + (5,3), on the title label. Since the
    // window moved after the last step, that local point lies another (5,3) further on screen each
    // time. The window therefore advances by (5,3) per step: after 12 steps it has moved by
    // (60,36). QTRY_COMPARE waits for each move to be applied.
    void dragByTitleBar()
    {
        auto *pContent = new QWidget;
        pContent->setMinimumSize(300, 200);
        haveTitleMoveWidget window(pContent, true);
        window.setTitle(QStringLiteral("参数维护"));
        window.move(100, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        QLabel *pTitleLabel = window.titleBar()->titleLabel();
        const QPoint grab(30, 20);
        const QPoint grabbedGlobal = pTitleLabel->mapToGlobal(grab);

        // A drag is a stream of small moves; the window follows each one.
        QTest::mousePress(pTitleLabel, Qt::LeftButton, Qt::NoModifier, grab);
        for (int iStep = 1; iStep <= 12; ++iStep) {
            QTest::mouseMove(pTitleLabel, grab + QPoint(5, 3));
            QTRY_COMPARE(window.pos(), start + iStep * QPoint(5, 3));
        }
        // The grabbed point stays under the cursor.
        QCOMPARE(pTitleLabel->mapToGlobal(grab), grabbedGlobal + QPoint(60, 36));
        // Release happens at the press point, with no further move, so the window must stay at its
        // last position.
        QTest::mouseRelease(pTitleLabel, Qt::LeftButton, Qt::NoModifier, grab);
        QCOMPARE(window.pos(), start + QPoint(60, 36));

        // Without a button held nothing moves.
        QTest::mouseMove(pTitleLabel, grab + QPoint(10, 5));
        // Gives any move queued by that mouse move time to land, so a wrong move would show up in
        // the check below.
        QTest::qWait(50);
        QCOMPARE(window.pos(), start + QPoint(60, 36));
    }

    // The press at (50,100) is inside the content, below the 45 px title bar, and the drag then
    // goes by (70,60). The window must stay where it was, so only a press on the title bar starts
    // a drag.
    void dragBelowTitleBarDoesNotMove()
    {
        auto *pContent = new QWidget;
        pContent->setMinimumSize(300, 200);
        haveTitleMoveWidget window(pContent, true);
        window.move(100, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        QTest::mousePress(pContent, Qt::LeftButton, Qt::NoModifier, QPoint(50, 100));
        QTest::mouseMove(pContent, QPoint(120, 160));
        QTest::qWait(50);
        QTest::mouseRelease(pContent, Qt::LeftButton, Qt::NoModifier, QPoint(120, 160));
        QCOMPARE(window.pos(), start);
    }

    // The crop check and post-processing windows share one look: frameless, named "checkWidget",
    // a dark title bar with logo, title and close button, a path row and a grid of eight columns.
    void secondaryWindowLooks_data()
    {
        // The two rows differ in title text, title bar height, path-row margins, table row height
        // and grid, and share everything else checked below.
        QTest::addColumn<bool>("bCropCheck");
        QTest::addColumn<QString>("strTitle");
        QTest::addColumn<int>("iTitleBarHeight");
        QTest::addColumn<QString>("strPathLabel");
        QTest::addColumn<QMargins>("pathMargins");
        QTest::addColumn<int>("iRowHeight");
        QTest::addColumn<bool>("bGrid");
        QTest::newRow("crop check") << true << "裁剪后图片检查" << 40 << "裁剪图片文件夹路径: " << QMargins(3, 3, 3, 3)
                                    << 150 << false;
        QTest::newRow("post-processing") << false << "xml后处理" << 35 << "xml后处理文件夹路径: "
                                         << QMargins(0, 10, 0, 0) << 40 << true;
    }

    // The window type is chosen at run time but held as a QDialog. Only the crop-check branch at
    // the end casts down to checkWidget, and it is guarded by bCropCheck.
    void secondaryWindowLooks()
    {
        QFETCH(bool, bCropCheck);
        QFETCH(QString, strTitle);
        QFETCH(int, iTitleBarHeight);
        QFETCH(QString, strPathLabel);
        QFETCH(QMargins, pathMargins);
        QFETCH(int, iRowHeight);
        QFETCH(bool, bGrid);
        std::unique_ptr<QDialog> pWindow;
        if (bCropCheck)
            pWindow.reset(new checkWidget);
        else
            pWindow.reset(new xmlPosProcessWidget);
        QCOMPARE(pWindow->objectName(), QStringLiteral("checkWidget"));
        QCOMPARE(pWindow->windowFlags() & kFramelessFlags, kFramelessFlags);

        // The title bar is reached through its label: the label's parent is taken to be the bar.
        // The label must therefore be a direct child of the bar.
        auto *pTitle = pWindow->findChild<QLabel *>(QStringLiteral("moveWidgetTitle"));
        QVERIFY(pTitle);
        QCOMPARE(pTitle->text(), strTitle);
        QWidget *pTitleBar = pTitle->parentWidget();
        QCOMPARE(pTitleBar->minimumHeight(), iTitleBarHeight);
        QCOMPARE(pTitleBar->maximumHeight(), iTitleBarHeight);
        QCOMPARE(pTitleBar->styleSheet(), QStringLiteral("background-color:#233F5E;"));
        // The logo here is named "appLogo", unlike "frameLogo" in the framed window's title bar.
        auto *pLogo = pTitleBar->findChild<QLabel *>(QStringLiteral("appLogo"));
        QVERIFY(pLogo);
        QCOMPARE(pLogo->minimumSize(), QSize(26, 25));
        auto *pClose = pTitleBar->findChild<QPushButton *>(QStringLiteral("moveWidgetCloseButton"));
        QVERIFY(pClose);
        QCOMPARE(pClose->minimumSize(), QSize(13, 13));
        // The whole strip is dark blue, not only the label and the button on it: a point in
        // the stretch between the title and the close button, and one beside the logo.
        pWindow->resize(1200, 700);
        pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(pWindow.get()));
        // The window is grabbed, not the strip: a grab of the strip alone fills its background.
        const QImage shot = pWindow->grab().toImage();
        // The sample x is midway between the title label's right edge and the close button's left
        // edge, and y is half the bar height. Both are in bar coordinates, then mapped into the
        // window to index the shot. For example, a label ending at 200 and a button starting at
        // 1150 give x = 675.
        const QPoint stretch = pTitleBar->mapTo(
            pWindow.get(), QPoint((pTitle->geometry().right() + pClose->geometry().left()) / 2, iTitleBarHeight / 2));
        QCOMPARE(shot.pixel(stretch) & 0xFFFFFF, QRgb(0x233F5E));
        QCOMPARE(shot.pixel(pTitleBar->mapTo(pWindow.get(), QPoint(2, 2))) & 0xFFFFFF, QRgb(0x233F5E));

        QLabel *pPathLabel = nullptr;
        // Several labels share the name "baseInfoText", so the path label is picked by its text,
        // trailing space included. If two labels carried that text, the last one found would be
        // used.
        for (QLabel *pLabel : pWindow->findChildren<QLabel *>(QStringLiteral("baseInfoText"))) {
            if (pLabel->text() == strPathLabel)
                pPathLabel = pLabel;
        }
        QVERIFY(pPathLabel);
        QWidget *pPathRow = pPathLabel->parentWidget();
        QCOMPARE(pPathRow->maximumHeight(), 40);
        QCOMPARE(pPathRow->layout()->contentsMargins(), pathMargins);
        QStringList buttons;
        // The expected button order is the order findChildren returns, which follows the order the
        // buttons were added as children, not their position on screen.
        for (QPushButton *pButton : pPathRow->findChildren<QPushButton *>(QStringLiteral("baseInfoBtn"))) {
            QCOMPARE(pButton->minimumSize(), QSize(95, 25));
            QCOMPARE(pButton->maximumSize(), QSize(95, 25));
            buttons << pButton->text();
        }
        QCOMPARE(buttons, QStringList({QStringLiteral("浏览"), QStringLiteral("确定")}));

        auto *pTable = pWindow->findChild<QTableWidget *>(QStringLiteral("checkWidgetTable"));
        QVERIFY(pTable);
        QCOMPARE(pTable->rowCount(), 5);
        QCOMPARE(pTable->columnCount(), 8);
        // Row height comes from the vertical header's default section size, which applies to all
        // five rows alike.
        QCOMPARE(pTable->verticalHeader()->defaultSectionSize(), iRowHeight);
        QCOMPARE(pTable->showGrid(), bGrid);
        QVERIFY(pTable->horizontalHeader()->isHidden());
        QVERIFY(pTable->verticalHeader()->isHidden());
        QCOMPARE(pTable->frameShape(), QFrame::NoFrame);
        QCOMPARE(pTable->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(pTable->focusPolicy(), Qt::NoFocus);
        QCOMPARE(pTable->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(pTable->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(pTable->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);

        // Only the crop-check window has the status label and these outer margins, so they are
        // checked only for that row.
        if (bCropCheck) {
            auto *pCheck = static_cast<checkWidget *>(pWindow.get());
            QCOMPARE(pWindow->layout()->contentsMargins(), QMargins(2, 0, 2, 2));
            QCOMPARE(pCheck->statusLabel()->objectName(), QStringLiteral("baseInfoText"));
            QCOMPARE(pCheck->statusLabel()->maximumWidth(), 200);
            QVERIFY(pCheck->statusLabel()->text().isEmpty());
        }
    }

    // The title bar is never shown: grab() paints it off screen at 400 by 45. (200,3) lies in the
    // open strip and (2,2) near its left edge, and each must match its own colour.
    void stylesheetBackgrounds()
    {
        haveTitleMoveWidgetTitle title;
        title.resize(400, 45);
        QCOMPARE(pixelAt(&title, QPoint(200, 3)), QRgb(0x233F5E));
        QCOMPARE(pixelAt(&title, QPoint(2, 2)), QRgb(0x2F5074));

        // The notice is grabbed at its fixed size of 342 by 172: (170,1) is on the top row, and
        // (20,60) is in the body. Because it is never shown or closed, its delete-on-close
        // attribute never acts, so it is deleted by hand.
        auto *pNotice = new infoMessage;
        QCOMPARE(pixelAt(pNotice, QPoint(170, 1)), QRgb(0x2BA3F1));
        QCOMPARE(pixelAt(pNotice, QPoint(20, 60)), QRgb(0xFFFFFF));
        delete pNotice;

        AboutMessageBox box;
        QCOMPARE(pixelAt(&box, QPoint(170, 1)), QRgb(0x2BA3F1));
    }

    // The single-shot timer is already running right after construction, before any show, so a
    // notice's lifetime starts when it is made.
    void noticeLayout()
    {
        auto *pNotice = new infoMessage;
        QCOMPARE(pNotice->objectName(), QStringLiteral("infoMessageBox"));
        QCOMPARE(pNotice->size(), QSize(342, 172));
        QCOMPARE(pNotice->minimumSize(), QSize(342, 172));
        QCOMPARE(pNotice->maximumSize(), QSize(342, 172));
        QVERIFY(pNotice->testAttribute(Qt::WA_DeleteOnClose));
        // A notice blocks no window and takes no keys.
        QVERIFY(!pNotice->isModal());
        QVERIFY(pNotice->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(pNotice->windowFlags() & kFramelessFlags, kFramelessFlags);
        // The title and message labels share one object name, so one stylesheet rule styles both.
        QCOMPARE(pNotice->titleLabel()->objectName(), QStringLiteral("infoMeaageBoxText"));
        QCOMPARE(pNotice->titleLabel()->text(), QStringLiteral(" rozo"));
        QCOMPARE(pNotice->messageLabel()->objectName(), QStringLiteral("infoMeaageBoxText"));
        QCOMPARE(pNotice->messageLabel()->alignment(), Qt::AlignCenter);
        QCOMPARE(pNotice->messageLabel()->maximumWidth(), 322);
        QCOMPARE(pNotice->okButton()->text(), QStringLiteral("确定"));
        QCOMPARE(pNotice->okButton()->objectName(), QStringLiteral("infoMessageOkBtn"));
        QCOMPARE(pNotice->closeButton()->objectName(), QStringLiteral("infoMessageCloseBtn"));

        const QList<QTimer *> timers = pNotice->findChildren<QTimer *>();
        QCOMPARE(timers.size(), 1);
        QVERIFY(timers.first()->isSingleShot());
        QVERIFY(timers.first()->isActive());
        QCOMPARE(timers.first()->interval(), 1500);

        pNotice->setMessageText(QStringLiteral("图片标记成功！"));
        QCOMPARE(pNotice->messageText(), QStringLiteral("图片标记成功！"));
        delete pNotice;
    }

    void noticeLeftAloneDisappears()
    {
        QPointer<infoMessage> notice(new infoMessage);
        notice->setMessageText(QStringLiteral("请先选择图片，再做标定生成！"));
        notice->show();
        QVERIFY(notice->isVisible());
        // With nothing clicked, the notice must end up destroyed on its own. The 30000 ms limit
        // leaves ample room beyond the 1500 ms interval checked in noticeLayout.
        QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), 30000);
    }

    void noticeDismissed_data()
    {
        QTest::addColumn<bool>("useOk");
        QTest::newRow("确定") << true;
        QTest::newRow("close button") << false;
    }
    // Either button must close the notice. Because it is deleted on close, it may already be gone
    // or only hidden right after the click. QTRY_VERIFY then waits for the deletion to finish.
    void noticeDismissed()
    {
        QFETCH(bool, useOk);
        QPointer<infoMessage> notice(new infoMessage);
        notice->show();
        QVERIFY(QTest::qWaitForWindowExposed(notice.data()));
        QTest::mouseClick(useOk ? notice->okButton() : notice->closeButton(), Qt::LeftButton);
        // Closed at once, not when the timer runs out.
        QVERIFY(notice.isNull() || !notice->isVisible());
        QTRY_VERIFY(notice.isNull());
    }

    // The box is modal and not deleted on close, so it can live on the stack. The notice's title
    // text has one leading space, while this box's has three.
    void messageBoxLayout()
    {
        AboutMessageBox box;
        QCOMPARE(box.objectName(), QStringLiteral("infoMessageBox"));
        QCOMPARE(box.size(), QSize(342, 172));
        QVERIFY(box.isModal());
        QVERIFY(!box.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(box.windowFlags() & kFramelessFlags, kFramelessFlags);
        QCOMPARE(box.layout()->contentsMargins(), QMargins(2, 2, 2, 7));
        QCOMPARE(box.titleLabel()->text(), QStringLiteral("   rozo"));
        QCOMPARE(box.titleLabel()->objectName(), QStringLiteral("infoMeaageBoxText"));
        QCOMPARE(box.messageLabel()->objectName(), QStringLiteral("infoMeaageBoxText"));
        QCOMPARE(box.messageLabel()->alignment(), Qt::AlignCenter);
        QCOMPARE(box.closeButton()->objectName(), QStringLiteral("infoMessageCloseBtn"));
        for (QPushButton *pButton : {box.firstButton(), box.secondButton()}) {
            QCOMPARE(pButton->objectName(), QStringLiteral("infoMessageOkBtn"));
            QCOMPARE(pButton->size(), QSize(100, 30));
            QCOMPARE(pButton->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(box.firstButton()->text(), QStringLiteral("确定"));
        QCOMPARE(box.secondButton()->text(), QStringLiteral("否"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.firstButton()->isVisible());
        // The second button exists with its own text but stays hidden once the box is shown.
        QVERIFY(!box.secondButton()->isVisible());
        box.setMessageText(QStringLiteral("有文件不存在\n类别合并文件中有特征属性不存在!"));
        QCOMPARE(box.messageText(), QStringLiteral("有文件不存在\n类别合并文件中有特征属性不存在!"));
    }

    // Every way out except Escape must give Accepted, including a click on the hidden second
    // button. Escape gives Rejected, which is QDialog's default handling of that key.
    void messageBoxResult_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("确定") << "ok" << int(QDialog::Accepted);
        QTest::newRow("close button") << "close" << int(QDialog::Accepted);
        QTest::newRow("hidden second button") << "second" << int(QDialog::Accepted);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    }
    void messageBoxResult()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        AboutMessageBox box;
        QSignalSpy okSpy(&box, &AboutMessageBox::btnOk);
        QSignalSpy cancelSpy(&box, &AboutMessageBox::btnCancel);
        onNextModal([&](QWidget *pModal) {
            QCOMPARE(pModal, &box);
            if (how == QLatin1String("ok"))
                QTest::mouseClick(box.firstButton(), Qt::LeftButton);
            else if (how == QLatin1String("close"))
                QTest::mouseClick(box.closeButton(), Qt::LeftButton);
            else if (how == QLatin1String("second"))
                box.secondButton()->click();
            else
                QTest::keyClick(&box, Qt::Key_Escape);
        });
        QCOMPARE(box.exec(), result);
        // No row may emit btnOk or btnCancel, so the result of exec() is the only outcome a caller
        // can see here.
        QCOMPARE(okSpy.count(), 0);
        QCOMPARE(cancelSpy.count(), 0);
    }
};

// The moc include is needed because the Q_OBJECT test class is defined in this .cpp file.
QTEST_MAIN(tst_framedwindows)
#include "tst_framedwindows.moc"
