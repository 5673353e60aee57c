/*
 * Checks the compiled-in resources of the application: that images load at their expected sizes,
 * that hover and checked variants differ from the normal ones, that the wait animation advances,
 * that the resource tree matches the source folder, and that the skin stylesheet is ASCII with the
 * expected rules and colours. It also checks that the application font resolves to a CJK family
 * with a bold face that really draws heavier. Each data-driven slot takes its rows from the
 * matching _data function through named QTest columns. initTestCase registers the bundle before
 * any slot opens a ":/resource" path. Two helpers read skin.css and sample the colour a widget
 * renders.
 */
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "ui/widgetfactory.h"

namespace {

// Returns the raw bytes of skin.css from the resource system, or an empty array when it cannot be
// opened, so callers see either an empty-sheet failure or no matching rules.
QByteArray styleSheetBytes()
{
    QFile sheet(QStringLiteral(":/resource/skin.css"));
    if (!sheet.open(QIODevice::ReadOnly))
        return QByteArray();
    return sheet.readAll();
}

// Renders the widget through grab() and masks off the alpha byte, so an opaque 0xFF1B3B6B becomes
// 0x1B3B6B and compares equal to the plain RGB values in styleSheetApplies_data.
QRgb pixelAt(QWidget *pWidget, const QPoint &point)
{
    return pWidget->grab().toImage().pixel(point) & 0xFFFFFF;
}

} // namespace

class tst_resources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registers the "resources" bundle; it has to run before every slot below that opens a
        // ":/resource" path.
        Q_INIT_RESOURCE(resources);
    }

    void imagesLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // A default QSize is invalid, so rows carrying it skip the size comparison in imagesLoad
        // and are only checked for loading and colour variation.
        const QSize any;
        const char *const toolbar[] = {"undo", "redo", "zoom_in", "zoom_out", "adapt"};
        for (const char *pName : toolbar) {
            // Undo and redo are 27x27 and the other toolbar icons are 24x24; the normal and "On"
            // variant of a name share that size.
            const QSize size = (qstrcmp(pName, "undo") == 0 || qstrcmp(pName, "redo") == 0) ? QSize(27, 27)
                                                                                              : QSize(24, 24);
            const QString base = QStringLiteral("images/toolbar/") + QLatin1String(pName);
            // Each toolbar name yields two rows, e.g. "undo" gives images/toolbar/undo.png and
            // images/toolbar/undoOn.png, named by the path without its extension.
            QTest::newRow(qPrintable(base)) << base + QStringLiteral(".png") << size;
            QTest::newRow(qPrintable(base + QStringLiteral("On"))) << base + QStringLiteral("On.png") << size;
        }
        const QList<QPair<QString, QSize>> others = {
            {QStringLiteral("Icon.png"), any},
            {QStringLiteral("image.png"), any},
            {QStringLiteral("images/header_bg.png"), QSize(8, 50)},
            {QStringLiteral("images/appExit.png"), QSize(18, 18)},
            {QStringLiteral("images/appExitOn.png"), QSize(18, 18)},
            {QStringLiteral("images/Config.png"), QSize(23, 19)},
            {QStringLiteral("images/ConfigHover.png"), QSize(23, 19)},
            {QStringLiteral("images/ConfigActive.png"), QSize(23, 19)},
            {QStringLiteral("images/frame/radio.png"), QSize(16, 16)},
            {QStringLiteral("images/frame/radioCheck.png"), QSize(16, 16)},
            {QStringLiteral("images/frame/combobox.png"), QSize(16, 16)},
            {QStringLiteral("images/frame/comboboxCheck.png"), QSize(16, 16)},
            {QStringLiteral("images/frame/frameClose.png"), QSize(13, 13)},
            {QStringLiteral("images/frame/frameCloseOn.png"), QSize(13, 13)},
            {QStringLiteral("images/comobox_arrow.png"), any},
            {QStringLiteral("images/btnCloseHover.png"), any},
            {QStringLiteral("images/infoMessageBox.png"), QSize(342, 172)},
            {QStringLiteral("images/frameInfo.png"), QSize(26, 25)},
            {QStringLiteral("images/btnCloseNormal.png"), any},
            {QStringLiteral("images/btnCloseDown.png"), any},
            {QStringLiteral("images/detailTitle.png"), any},
            {QStringLiteral("images/frameLoad.png"), any},
            {QStringLiteral("images/statueBar.png"), any},
            {QStringLiteral("images/top.png"), any},
        };
        // Row names are the relative paths themselves, so a failing row names its file.
        for (const auto &entry : others)
            QTest::newRow(qPrintable(entry.first)) << entry.first << entry.second;
    }
    void imagesLoad()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // The path is relative to :/resource/; a missing or undecodable file gives a null image,
        // which the next check reports with the path.
        const QImage image(QStringLiteral(":/resource/") + path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        if (size.isValid())
            QCOMPARE(image.size(), size);
        // A picture is more than one flat colour (it shows a glyph or a gradient).
        const QRgb first = image.pixel(0, 0);
        bool bVaries = false;
        // The scan stops at the first pixel that differs from the top-left one, so only a flat
        // image is read in full.
        for (int y = 0; y < image.height() && !bVaries; ++y) {
            for (int x = 0; x < image.width() && !bVaries; ++x)
                bVaries = image.pixel(x, y) != first;
        }
        // statueBar.png is the one image allowed to be a single colour; every other image needs at
        // least two distinct pixel values.
        QVERIFY2(bVaries || path == QLatin1String("images/statueBar.png"), qPrintable(path));
    }

    // Pairs each normal image with its hover or checked variant; the radio and check rows pair an
    // unchecked indicator with its checked one.
    void hoverImagesDifferFromNormal_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("hover");
        for (const char *pName : {"undo", "redo", "zoom_in", "zoom_out", "adapt"}) {
            const QString base = QStringLiteral(":/resource/images/toolbar/") + QLatin1String(pName);
            QTest::newRow(pName) << base + QStringLiteral(".png") << base + QStringLiteral("On.png");
        }
        // These rows carry full ":/resource/..." paths, unlike imagesLoad_data, because the test
        // slot loads them unchanged.
        QTest::newRow("appExit") << ":/resource/images/appExit.png" << ":/resource/images/appExitOn.png";
        QTest::newRow("Config") << ":/resource/images/Config.png" << ":/resource/images/ConfigHover.png";
        QTest::newRow("frameClose") << ":/resource/images/frame/frameClose.png"
                                    << ":/resource/images/frame/frameCloseOn.png";
        QTest::newRow("radio") << ":/resource/images/frame/radio.png" << ":/resource/images/frame/radioCheck.png";
        QTest::newRow("check") << ":/resource/images/frame/combobox.png"
                               << ":/resource/images/frame/comboboxCheck.png";
    }
    void hoverImagesDifferFromNormal()
    {
        QFETCH(QString, normal);
        QFETCH(QString, hover);
        // QImage comparison looks at size, format and pixels, so a variant that is pixel-identical
        // to its normal image fails.
        QVERIFY(QImage(normal) != QImage(hover));
    }

    void waitAnimationPlays()
    {
        QMovie movie(QStringLiteral(":/resource/images/wait.gif"));
        // The first checks step through frames by hand, with no timer, to prove that frame 1
        // really differs from frame 0.
        QVERIFY(movie.isValid());
        QVERIFY(movie.frameCount() > 1);
        QVERIFY(movie.jumpToFrame(0));
        const QImage first = movie.currentImage();
        QVERIFY(movie.jumpToFrame(1));
        QVERIFY(!first.isNull());
        QVERIFY(movie.currentImage() != first);

        // The spy counts frameChanged emissions once the movie is rewound and started; QTRY spins
        // the event loop so the movie's own timer must advance it at least three times within 10
        // seconds.
        QSignalSpy frames(&movie, &QMovie::frameChanged);
        movie.jumpToFrame(0);
        movie.start();
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, 10000);
        movie.stop();
    }

    void qrcListsEveryFile()
    {
        // Every file under resource/ in the source tree is compiled in, and vice versa.
        const QString source = qEnvironmentVariable("VOCDESK_SOURCE_DIR") + QStringLiteral("/resource");
        // Collects file paths relative to the resource folder of the source tree; if
        // VOCDESK_SOURCE_DIR is unset, the folder becomes "/resource".
        QStringList onDisk;
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(source).relativeFilePath(it.next());
            // resources.qrc and CMakeLists.txt are build inputs, not files compiled into the
            // bundle, so they are left out of the comparison.
            if (file != QLatin1String("resources.qrc") && file != QLatin1String("CMakeLists.txt"))
                onDisk << file;
        }
        QStringList compiled;
        QDirIterator rit(QStringLiteral(":/resource"), QDir::Files, QDirIterator::Subdirectories);
        while (rit.hasNext())
            compiled << QDir(QStringLiteral(":/resource")).relativeFilePath(rit.next());
        // The filesystem and the resource tree iterate in different orders, so both lists are
        // sorted before the element-by-element comparison.
        onDisk.sort();
        compiled.sort();
        // Without this check, an unregistered bundle and a missing source folder would give two
        // empty lists that compare equal.
        QVERIFY(!compiled.isEmpty());
        QCOMPARE(compiled, onDisk);
    }

    void styleSheetIsPlainText()
    {
        const QByteArray bytes = styleSheetBytes();
        QVERIFY(!bytes.isEmpty());
        // It is read as Latin-1 up to the first NUL: no NUL, and ASCII only so nothing is garbled.
        QVERIFY(!bytes.contains('\0'));
        // QVERIFY2 returns from the slot at the first byte of 0x80 or above, so one report names
        // the problem without listing every byte.
        for (char c : bytes)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80, "non-ASCII byte in skin.css");
        // Equal counts of opening and closing braces is a coarse balance check; it does not catch
        // a block that closes before it opens.
        QCOMPARE(bytes.count('{'), bytes.count('}'));
    }

    // Each row names a selector and a fragment that must appear, case-insensitively, inside the
    // body of some rule written for that selector.
    void styleSheetRules_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("MainWindow") << "#MainWindow" << "#FFFFFF";
        QTest::newRow("widget_title") << "#widget_title" << "images/header_bg.png";
        QTest::newRow("statusBar") << "#statusBar" << "#1B3B6B";
        QTest::newRow("statusbarText") << "#statusbarText" << "#9BC4E0";
        QTest::newRow("fileWidget") << "#fileWidget" << "#F0F0F0";
        QTest::newRow("fileWidgetTable") << "#fileWidgetTable" << "#CED0D4";
        QTest::newRow("resourceWidgetTable") << "#resourceWidgetTable" << "#7A7C7E";
        QTest::newRow("menuTabBtn") << "#menuTabBtn" << "#172841";
        QTest::newRow("menuTabBtn checked") << "#menuTabBtn:checked" << "#2BA3F1";
        QTest::newRow("haveTitleMoveWidget") << "#haveTitleMoveWidget" << "#233F5E";
        QTest::newRow("moveWidgetTitle") << "#moveWidgetTitle" << "#D2DFF0";
        QTest::newRow("rightButtonMenu") << "#rightButtonMenu" << "#9699B2";
        QTest::newRow("rightButtonMenu selected") << "#rightButtonMenu::item:selected" << "rgb(128,128,128)";
        QTest::newRow("radio unchecked") << "QRadioButton::indicator:unchecked" << "frame/radio.png";
        QTest::newRow("radio checked") << "QRadioButton::indicator:checked" << "frame/radioCheck.png";
        QTest::newRow("check unchecked") << "QCheckBox::indicator:unchecked" << "frame/combobox.png";
        QTest::newRow("check checked") << "QCheckBox::indicator:checked" << "frame/comboboxCheck.png";
        QTest::newRow("scroll bar") << "QScrollBar:vertical" << "#E7E9EA";
        QTest::newRow("scroll handle") << "QScrollBar::handle:vertical" << "#BEC8CC";
        // Each toolbar name gives a normal rule and a hover rule, e.g. "#undo" with
        // "toolbar/undo.png" and "#undo:hover" with "toolbar/undoOn.png".
        for (const char *pName : {"undo", "redo", "zoom_in", "zoom_out", "adapt"}) {
            QTest::newRow(pName) << QStringLiteral("#%1").arg(QLatin1String(pName))
                                 << QStringLiteral("toolbar/%1.png").arg(QLatin1String(pName));
            QTest::newRow(qPrintable(QStringLiteral("%1 hover").arg(QLatin1String(pName))))
                << QStringLiteral("#%1:hover").arg(QLatin1String(pName))
                << QStringLiteral("toolbar/%1On.png").arg(QLatin1String(pName));
        }
        QTest::newRow("appExitBtn") << "#appExitBtn" << "images/appExit.png";
        QTest::newRow("appExitBtn hover") << "#appExitBtn:hover" << "images/appExitOn.png";
        QTest::newRow("configBtn") << "#configBtn" << "images/Config.png";
        QTest::newRow("configBtn hover") << "#configBtn:hover" << "images/ConfigHover.png";
        QTest::newRow("configBtn pressed") << "#configBtn:pressed" << "images/ConfigActive.png";
        QTest::newRow("moveWidgetCloseButton") << "#moveWidgetCloseButton" << "frame/frameClose.png";
        QTest::newRow("moveWidgetCloseButton hover") << "#moveWidgetCloseButton:hover" << "frame/frameCloseOn.png";
        QTest::newRow("combo arrow") << "QComboBox::down-arrow" << "images/comobox_arrow.png";
        QTest::newRow("combo items") << "QComboBox QAbstractItemView::item" << "25px";
        QTest::newRow("infoMessageBox") << "#infoMessageBox" << "images/infoMessageBox.png";
        QTest::newRow("message close hover") << "#infoMessageCloseBtn:hover" << "images/btnCloseHover.png";
        QTest::newRow("appLogo") << "#appLogo" << "images/frameInfo.png";
        QTest::newRow("statusLabel") << "#statusLabel" << "frame/comboboxCheck.png";
        QTest::newRow("aboutBackWidget") << "#aboutBackWidget" << "#000000";
        QTest::newRow("baseInfoText") << "#baseInfoText" << "#343434";
        QTest::newRow("baseInfoBtn") << "#baseInfoBtn" << "#2BA3F1";
        QTest::newRow("baseInfoBtn checked (move mode)") << "#baseInfoBtn:checked" << "#0F5F99";
        QTest::newRow("infoMessageOkBtn") << "#infoMessageOkBtn" << "#C9C8C8";
        QTest::newRow("baseInfoOperatorBtn") << "#baseInfoOperatorBtn" << "#CED0D4";
        QTest::newRow("baseInfoOperatorBtn on") << "#baseInfoOperatorBtn:checked" << "#2BA3F1";
        QTest::newRow("infoMeaageBoxText") << "#infoMeaageBoxText" << "color";
        QTest::newRow("checkWidget") << "#checkWidget" << "#F0F0F0";
        QTest::newRow("pictureUnitWidget") << "#pictureUnitWidget" << "#FFFFFF";
    }
    void styleSheetRules()
    {
        QFETCH(QString, selector);
        QFETCH(QString, fragment);
        // fromLatin1 on constData stops at the first NUL, which is why styleSheetIsPlainText
        // forbids NUL bytes.
        const QString sheet = QString::fromLatin1(styleSheetBytes().constData());
        // The selector, alone or in a selector list, followed by its block holding the fragment.
        const QRegularExpression rule(QStringLiteral("(^|[,}\\s])") + QRegularExpression::escape(selector)
                                      + QStringLiteral("\\s*(,[^{]*)?\\{([^}]*)\\}"));
        // The selector must start the text or follow a comma, brace or whitespace, and may only be
        // followed by spaces, a further selector list or "{". So "#menuTabBtn" does not match
        // "#menuTabBtn:checked {", while "#a, #menuTabBtn {" does. Capture group 3 is the block
        // body.
        QRegularExpressionMatchIterator it = rule.globalMatch(sheet);
        bool bFound = false;
        // Matching rules are tried in order until one body holds the fragment; ignoring case lets
        // "#ffffff" satisfy "#FFFFFF".
        while (it.hasNext() && !bFound)
            bFound = it.next().captured(3).contains(fragment, Qt::CaseInsensitive);
        QVERIFY2(bFound, qPrintable(selector + QStringLiteral(" has no rule with ") + fragment));
    }

    // Chinese and Latin text of one bold label share one weight: the application font stands
    // for a CJK font that has a real bold face, and bold Chinese is drawn heavier.
    void applicationFontHasABoldChineseWeight()
    {
        // The requested family must be the one named here, while QFontInfo reports the family
        // actually resolved, which depends on the fonts installed on the test machine.
        const QFont font = widgetFactory::applicationFont();
        QCOMPARE(font.family(), QStringLiteral("微软雅黑"));
        const QString strFamily = QFontInfo(font).family();
        QVERIFY2(strFamily == QStringLiteral("Noto Sans CJK SC"), qPrintable(strFamily));
        QVERIFY(QFontDatabase().styles(strFamily).contains(QStringLiteral("Bold")));

        // Draws the two characters at 20 px, centred in black on a white 120x40 image, and returns
        // how many pixels have a grey value below 128.
        auto ink = [&font](bool bBold) {
            QFont drawn = font;
            drawn.setPixelSize(20);
            drawn.setBold(bBold);
            QImage image(120, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(drawn);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("行人"));
            painter.end();
            int iDark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    iDark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            return iDark;
        };
        const int iRegular = ink(false);
        const int iBold = ink(true);
        // Bold must darken more than 15% more pixels than regular: 400 regular dark pixels would
        // require more than 460 bold ones. The message prints both counts.
        QVERIFY2(iBold > iRegular * 1.15, qPrintable(QStringLiteral("%1 %2").arg(iRegular).arg(iBold)));
    }

    // Each row gives an object name, whether the checkable button starts checked, and the RGB
    // expected at the widget's centre.
    void styleSheetApplies_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("MainWindow") << "MainWindow" << false << QRgb(0xFFFFFF);
        QTest::newRow("statusBar") << "statusBar" << false << QRgb(0x1B3B6B);
        QTest::newRow("fileWidget") << "fileWidget" << false << QRgb(0xF0F0F0);
        QTest::newRow("haveTitleMoveWidget") << "haveTitleMoveWidget" << false << QRgb(0x233F5E);
        QTest::newRow("aboutBackWidget") << "aboutBackWidget" << false << QRgb(0x000000);
        QTest::newRow("menuTabBtn") << "menuTabBtn" << false << QRgb(0x172841);
        QTest::newRow("menuTabBtn checked") << "menuTabBtn" << true << QRgb(0x2BA3F1);
        QTest::newRow("baseInfoBtn") << "baseInfoBtn" << false << QRgb(0x2BA3F1);
    }
    void styleSheetApplies()
    {
        QFETCH(QString, objectName);
        QFETCH(bool, checked);
        QFETCH(QRgb, colour);
        const QString sheet = QString::fromLatin1(styleSheetBytes().constData());
        qApp->setStyleSheet(sheet);
        QScopedPointer<QWidget> widget;
        // Names ending in "Btn" become checkable push buttons so :checked rules can apply, e.g.
        // menuTabBtn checked must show 0x2BA3F1; other names get a plain QWidget.
        if (objectName.endsWith(QLatin1String("Btn"))) {
            auto *pButton = new QPushButton;
            pButton->setCheckable(true);
            pButton->setChecked(checked);
            widget.reset(pButton);
        } else {
            widget.reset(new QWidget);
        }
        widget->setObjectName(objectName);
        // At 90x25 the sample point (45,12) lies at the centre, away from any border or frame the
        // style draws.
        widget->resize(90, 25);
        QCOMPARE(pixelAt(widget.data(), QPoint(45, 12)), colour);
        qApp->setStyleSheet(QString());
    }
};

// QTEST_MAIN creates a QApplication here, which the widgets, grab() and QPainter text rendering
// above require.
QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
