#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

#include "annotation/draftstore.h"
#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "canvas/draftkeeper.h"
#include "canvas/myscene.h"
#include "canvas/myview.h"
#include "canvas/picwidget.h"
#include "canvas/rectwidget.h"
#include "canvas/redoundooperation.h"
#include "canvas/viewwidget.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/appclock.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/menudriver.h"
#include "tests/support/testsandbox.h"
#include "ui/filemarkdelegate.h"
#include "ui/filetableview.h"
#include "ui/filewidget.h"
#include "ui/keysheet.h"
#include "ui/mainkeyfilter.h"
#include "ui/mainwidget.h"
#include "ui/maintitle.h"
#include "ui/modalseam.h"
#include "ui/mycombobox.h"
#include "ui/pushbuttonwidget.h"
#include "ui/qstatuswidget.h"

namespace {

const int kPicWidth = 640;
const int kPicHeight = 480;

struct Box
{
    QString tag;
    int xmin, ymin, xmax, ymax;
};

// An annotation file; a size of 0 x 0 leaves <size> out.
QByteArray vocXmlSized(const QString &name, int iWidth, int iHeight, const QList<Box> &boxes)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<annotation>\n"
                                  "    <filename>%1</filename>\n")
                       .arg(name);
    if (iWidth > 0 || iHeight > 0)
        text += QStringLiteral("    <size>\n        <width>%1</width>\n        <height>%2</height>\n"
                               "        <depth>3</depth>\n    </size>\n")
                    .arg(iWidth)
                    .arg(iHeight);
    for (const Box &box : boxes)
        text += QStringLiteral("    <object>\n        <name>%1</name>\n        <pose>Unspecified</pose>\n"
                               "        <truncated>0</truncated>\n        <difficult>0</difficult>\n"
                               "        <occluded>0</occluded>\n        <bndbox>\n            <xmin>%2</xmin>\n"
                               "            <ymin>%3</ymin>\n            <xmax>%4</xmax>\n            <ymax>%5</ymax>\n"
                               "        </bndbox>\n    </object>\n")
                    .arg(box.tag)
                    .arg(box.xmin)
                    .arg(box.ymin)
                    .arg(box.xmax)
                    .arg(box.ymax);
    return (text + QStringLiteral("</annotation>\n")).toUtf8();
}

QByteArray vocXml(const QString &name, const QList<Box> &boxes)
{
    return vocXmlSized(name, kPicWidth, kPicHeight, boxes);
}

// The boxes of an annotation file, in file order.
QList<Box> readBoxes(const QString &path)
{
    QList<Box> boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return boxes;
    const QDomNodeList objects = doc.documentElement().elementsByTagName(QStringLiteral("object"));
    for (int i = 0; i < objects.size(); ++i) {
        const QDomElement object = objects.at(i).toElement();
        const QDomElement bndbox = object.firstChildElement(QStringLiteral("bndbox"));
        auto value = [&bndbox](const char *name) {
            return bndbox.firstChildElement(QLatin1String(name)).text().toInt();
        };
        boxes.append({object.firstChildElement(QStringLiteral("name")).text(), value("xmin"), value("ymin"),
                      value("xmax"), value("ymax")});
    }
    return boxes;
}

QString boxesText(const QList<Box> &boxes)
{
    QStringList parts;
    for (const Box &box : boxes)
        parts << QStringLiteral("%1(%2,%3,%4,%5)").arg(box.tag).arg(box.xmin).arg(box.ymin).arg(box.xmax).arg(box.ymax);
    return parts.join(QLatin1Char(' '));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The real main window, offscreen, driven like an operator: folder chooser through the seam,
// rows pressed in the list, boxes dragged on the view, the right-button menu, keys and the
// title bar's buttons.
class tst_mainwidget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSandbox> m_sandbox;
    std::unique_ptr<mainWidget> m_window;
    QStringList m_notices;
    QStringList m_messages;
    // What the status bar showed in its text line.
    QStringList m_statusMessages;
    QString m_chosenFolder;
    QString m_folder;
    int m_iExitCode = -1;

    void makeWindow(int iPosition = 0, const QByteArray &featureXml = QByteArray())
    {
        m_sandbox.reset(new TestSandbox(TestSandbox::ShippedData));
        QVERIFY(m_sandbox->writeFile(
            QStringLiteral("data/systemConfig/systemConfig.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n"
                           "    <featShowPosParm value=\"%1\"/>\n    <textShowParm value=\"2\"/>\n"
                           "    <paintBtnShow value=\"1\"/>\n    <removeBtnShow value=\"1\"/>\n</systemConfig>\n")
                .arg(iPosition)
                .toUtf8()));
        if (!featureXml.isEmpty())
            QVERIFY(m_sandbox->writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"), featureXml));
        resetStoresForTest();
        gSignPictureXml->clearDestObject();
        gSignPictureXml->clearRawObject();

        m_folder = m_sandbox->filePath(QStringLiteral("标注 图片"));
        QVERIFY(m_sandbox->writeJpeg(m_folder + QStringLiteral("/a.jpg"), kPicWidth, kPicHeight, Qt::darkCyan));
        QVERIFY(m_sandbox->writeJpeg(m_folder + QStringLiteral("/b.jpg"), kPicWidth, kPicHeight, Qt::darkGreen));
        QVERIFY(m_sandbox->writeJpeg(m_folder + QStringLiteral("/c.jpg"), kPicWidth, kPicHeight, Qt::darkRed));
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/b.xml"),
                                     vocXml(QStringLiteral("b.jpg"), {{"person", 100, 120, 200, 300},
                                                                      {"car", 300, 200, 500, 400}})));
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/c.xml"),
                                     vocXml(QStringLiteral("c.jpg"), {{"person", 100, 120, 200, 300},
                                                                      {"car", 300, 200, 500, 400}})));

        m_window.reset(new mainWidget);
        connect(m_window->statusBar(), &QStatusWidget::messageShown, this,
                [this](const QString &strText) { m_statusMessages.append(strText); });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::qWait(20);
    }

    static QString draftHint() { return QStringLiteral("未标定的标记框已自动存为草稿，切换图片或退出都不会丢失"); }

    QString today() const { return appToday().toString(QStringLiteral("yyyyMMdd")); }
    QString resultFolder(const QString &kind) const
    {
        return m_sandbox->filePath(QStringLiteral("results/") + today() + QLatin1Char('/') + kind);
    }

    // Filed iTimes: each filing said so in the status bar, none with a notice over the canvas.
    void expectFiled(int iTimes)
    {
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join(QLatin1Char(','))));
        QCOMPARE(m_statusMessages.count(QStringLiteral("图片标记成功！")), iTimes);
        QCOMPARE(m_window->statusBar()->statusLabel()->text(), QStringLiteral("图片标记成功！"));
    }

    myScene *scene() const { return m_window->scene(); }
    QGraphicsView *view() const { return m_window->viewContainer()->view(); }
    QWidget *viewport() const { return view()->viewport(); }
    fileWidget *list() const { return m_window->pictureList(); }
    mainTitle *title() const { return m_window->titleBar(); }

    void browse()
    {
        m_chosenFolder = m_folder;
        QTest::mouseClick(list()->browseButton(), Qt::LeftButton);
    }

    void chooseRow(int iRow)
    {
        fileTableView *table = list()->table();
        const QPoint pos = table->visualRect(table->cell(iRow, 1)).center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    }

    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), button, buttons, modifiers);
        QApplication::sendEvent(viewport(), &event);
    }

    void drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }

    // The mouse pointer over a viewport point, or away from the canvas (over the title bar).
    void pointAt(const QPoint &pos) const
    {
        QCursor::setPos(viewport()->mapToGlobal(pos));
        QCoreApplication::processEvents();
    }
    void pointAway() const
    {
        QCursor::setPos(title()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::processEvents();
    }
    // The viewport point of a picture-pixel point of the picture shown.
    QPoint atPixel(double x, double y) const
    {
        return view()->mapFromScene(QPointF(gInitData->iViewWidth * x / gInitData->iPicWidth,
                                            gInitData->iViewHeight * y / gInitData->iPicHeight));
    }
    // The boxes of the annotation file the current picture was filed with last.
    QList<Box> filedBoxes() const
    {
        return readBoxes(gPictureListXml->newXmlPath(gInitData->strPicPath, gInitData->strPicName));
    }
    int currentRow() const { return list()->table()->currentIndex().row(); }

    // The picture-pixel box a drag between two viewport points makes, as written to a file.
    Box expectedBox(const QString &tag, const QPoint &from, const QPoint &to) const
    {
        const QPointF a = view()->mapToScene(from);
        const QPointF b = view()->mapToScene(to);
        const double w = gInitData->iViewWidth;
        const double h = gInitData->iViewHeight;
        auto px = [w](double x) { return int(kPicWidth * x / w); };
        auto py = [h](double y) { return int(kPicHeight * y / h); };
        return {tag, px(qMin(a.x(), b.x())), py(qMin(a.y(), b.y())), px(qMax(a.x(), b.x())), py(qMax(a.y(), b.y()))};
    }

    // A right press at a viewport point; action runs on the menu that opens (if any).
    bool rightClick(const QPoint &pos, const std::function<void(QMenu *)> &action)
    {
        return onPopupMenu(
            [&]() {
                mouse(QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
                mouse(QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
            },
            action);
    }

    static bool trigger(QMenu *menu, const QStringList &path) { return triggerMenuPath(menu, path); }

    void chooseCategory(int iId)
    {
        QAbstractButton *radio = m_window->attributePanel()->featureGroup()->button(iId);
        QVERIFY(radio);
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
    }

    // The boxes on the canvas as filing takes them: category and picture-pixel edges.
    QStringList pixelBoxes() const
    {
        QStringList boxes;
        const SceneGeometry geometry = SceneGeometry::fromDataModel();
        for (const ObjectInfo &record : scene()->boxRecords()) {
            const QRect pixels = geometry.pixelRect(record);
            boxes << QStringLiteral("%1(%2,%3,%4,%5)")
                         .arg(record.name)
                         .arg(pixels.left())
                         .arg(pixels.top())
                         .arg(pixels.right())
                         .arg(pixels.bottom());
        }
        return boxes;
    }
    bool rowHasDraftMark(int iRow) const
    {
        return list()->table()->cell(iRow, 0).data(fileMarkDelegate::draftRole).toBool();
    }
    static QString restoredNotice(int iBoxes)
    {
        return QStringLiteral("已恢复本图片未标定的草稿（%1个标记框）").arg(iBoxes);
    }

    QStringList categories() const
    {
        QStringList names;
        for (const rectWidget *box : scene()->boxWidgets())
            names << box->category();
        return names;
    }

    // The tab "标记图" shows iBoxes boxes; Ctrl+Z takes the last one away, Ctrl+Y brings it back.
    void backToLabelledViewOneStepBackAndForth(int iBoxes)
    {
        QTest::mouseClick(title()->biaoJiTabButton(), Qt::LeftButton);
        QCOMPARE(scene()->boxWidgets().size(), iBoxes);
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(scene()->boxWidgets().size(), iBoxes - 1);
        sendKey(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(scene()->boxWidgets().size(), iBoxes);
    }

    void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Through the window, as the platform delivers keys: the keyboard grab routes them.
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        pinClock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    }

    void cleanupTestCase()
    {
        unpinClock();
    }

    void init()
    {
        m_notices.clear();
        m_messages.clear();
        m_statusMessages.clear();
        m_iExitCode = -1;
        modalSeam::instance().reset();
        modalSeam::instance().messageHook = [this](modalSeam::MessageKind kind, const QString &text) {
            (kind == modalSeam::MessageKind::Notice ? m_notices : m_messages).append(text);
            return true;
        };
        modalSeam::instance().folderHook = [this](QWidget *, const QString &, const QString &) {
            return m_chosenFolder;
        };
        modalSeam::instance().exitHook = [this](int iCode) { m_iExitCode = iCode; };
    }

    void cleanup()
    {
        m_window.reset();
        modalSeam::instance().reset();
        m_sandbox.reset();
    }

    void windowLayoutRightOfTheCanvas()
    {
        makeWindow(0);
        QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(title()->height(), 50);
        const QRect listRect(list()->mapTo(m_window.get(), QPoint()), list()->size());
        const QRect viewRect(m_window->viewContainer()->mapTo(m_window.get(), QPoint()),
                             m_window->viewContainer()->size());
        QWidget *panel = m_window->attributePanel();
        const QRect panelRect(panel->mapTo(m_window.get(), QPoint()), panel->size());
        QCOMPARE(listRect.width(), 180);
        QCOMPARE(panelRect.width(), 234);
        QVERIFY(listRect.right() < viewRect.left());
        QVERIFY(viewRect.right() < panelRect.left());
        QCOMPARE(panelRect.top(), viewRect.top());
        QVERIFY(m_messages.isEmpty());
        // "标定批处理" is hidden by default; the exit button closes the window.
        QVERIFY(!title()->createXmlAllButton()->isVisible());
        QTest::mouseClick(title()->exitButton(), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
    }

    void windowLayoutBelowTheCanvas()
    {
        makeWindow(1);
        const QRect listRect(list()->mapTo(m_window.get(), QPoint()), list()->size());
        const QRect viewRect(m_window->viewContainer()->mapTo(m_window.get(), QPoint()),
                             m_window->viewContainer()->size());
        QWidget *panel = m_window->attributePanel();
        const QRect panelRect(panel->mapTo(m_window.get(), QPoint()), panel->size());
        QCOMPARE(panelRect.height(), 234);
        QVERIFY(listRect.right() < viewRect.left());
        QVERIFY(viewRect.bottom() < panelRect.top());
        QCOMPARE(panelRect.left(), viewRect.left());
        QCOMPARE(listRect.top(), viewRect.top());
    }

    void labelAPictureFromStartToFinish()
    {
        makeWindow();
        browse();
        QCOMPARE(list()->table()->rowCount(), 3);
        chooseRow(0);
        QVERIFY(scene()->isPictureShown());
        QCOMPARE(gInitData->strPicName, QStringLiteral("a.jpg"));
        QCOMPARE(gInitData->iPicWidth, kPicWidth);
        QVERIFY(title()->biaoJiTabButton()->isChecked());
        QVERIFY(scene()->boxWidgets().isEmpty());

        const QPoint a1(100, 90), a2(300, 260), b1(420, 150), b2(520, 330);
        drag(a1, a2);
        chooseCategory(1);
        drag(b1, b2);
        QCOMPARE(categories(), (QStringList{"行人", "汽车"}));

        // Re-label the first box through the right-button menu.
        QVERIFY(rightClick((a1 + a2) / 2, [](QMenu *menu) {
            QVERIFY(trigger(menu, {QStringLiteral("修正单个标签"), QStringLiteral("公交车")}));
        }));
        QCOMPARE(categories(), (QStringList{"公交车", "汽车"}));

        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(categories(), (QStringList{"行人", "汽车"}));
        sendKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(categories(), (QStringList{"行人", "汽车"}));
        sendKey(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(categories(), (QStringList{"公交车", "汽车"}));

        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        expectFiled(1);

        const QString added = resultFolder(QStringLiteral("新增"));
        const QStringList files = filesIn(added);
        QCOMPARE(files.size(), 2);
        const QString copy = files.filter(QStringLiteral(".jpg")).value(0);
        QVERIFY2(copy.startsWith(QStringLiteral("20260305_")) && copy.endsWith(QStringLiteral("_00001.jpg")),
                 qPrintable(copy));
        const QString xml = added + QLatin1Char('/') + copy.left(copy.size() - 4) + QStringLiteral(".xml");
        const QList<Box> expected{expectedBox(QStringLiteral("bus"), a1, a2), expectedBox(QStringLiteral("car"), b1, b2)};
        QCOMPARE(boxesText(readBoxes(xml)), boxesText(expected));

        QVERIFY(gPictureListXml->containsPicture(m_folder, QStringLiteral("a.jpg")));
        QCOMPARE(gPictureListXml->newXmlPath(m_folder, QStringLiteral("a.jpg")), xml);
        QVERIFY(list()->table()->cell(0, 0).data(fileMarkDelegate::markRole).toBool());
        QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("/a.jpg")));

        // Choosing it again shows the labelled copy's boxes.
        chooseRow(1);
        chooseRow(0);
        QCOMPARE(categories(), (QStringList{"公交车", "汽车"}));
        QCOMPARE(gRedoUndoOperation->undoCount(), 1);
        // Filing it again keeps its first name and folder.
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        QCOMPARE(filesIn(added), files);
        QCOMPARE(boxesText(readBoxes(xml)), boxesText(expected));
    }

    // A picture cut short (an interrupted copy) shows with its missing rows filled in, but is
    // not filed: the operator is told it cannot be read.
    void aPictureCutShortIsNotFiled()
    {
        makeWindow();
        const QByteArray whole = m_sandbox->readFile(m_folder + QStringLiteral("/a.jpg"));
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/a.jpg"), whole.left(whole.size() * 2 / 3)));
        browse();
        chooseRow(0);
        QVERIFY(scene()->isPictureShown());
        QCOMPARE(gInitData->iPicWidth, kPicWidth);
        m_notices.clear();
        drag(QPoint(100, 90), QPoint(300, 260));
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        QCOMPARE(m_notices, QStringList{QStringLiteral("图片无法读取，请检查图片文件！")});
        QVERIFY(!gPictureListXml->containsPicture(m_folder, QStringLiteral("a.jpg")));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("results"))));
    }

    void keptBoxesAreCorrectChangedAreWrong_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("kind");
        QTest::newRow("kept") << 1 << false << "正确";
        QTest::newRow("one deleted") << 2 << true << "错标";
    }

    void keptBoxesAreCorrectChangedAreWrong()
    {
        QFETCH(int, row);
        QFETCH(bool, change);
        QFETCH(QString, kind);
        makeWindow();
        browse();
        chooseRow(row);
        QCOMPARE(categories(), (QStringList{"行人", "汽车"}));
        if (change) {
            const rectWidget *first = scene()->boxWidgets().first();
            const QPoint inside = view()->mapFromScene(QPointF(first->left + 3, first->top + 3));
            QVERIFY(rightClick(inside, [](QMenu *menu) { QVERIFY(trigger(menu, {QStringLiteral("删除")})); }));
            QCOMPARE(categories(), QStringList{"汽车"});
        }
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        expectFiled(1);
        const QStringList files = filesIn(resultFolder(kind));
        QCOMPARE(files.size(), 2);
        const QString xml = resultFolder(kind) + QLatin1Char('/') + files.filter(QStringLiteral(".xml")).value(0);
        QList<Box> expected{{"person", 100, 120, 200, 300}, {"car", 300, 200, 500, 400}};
        if (change)
            expected.removeFirst();
        // Boxes read from the file keep their pixel coordinates exactly.
        QCOMPARE(boxesText(readBoxes(xml)), boxesText(expected));
        QVERIFY(!QFileInfo::exists(resultFolder(change ? QStringLiteral("正确") : QStringLiteral("错标"))));
    }

    void resizeKeepsEveryBoxOnItsPicturePixels_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("grown") << QSize(1500, 1000);
        QTest::newRow("wider") << QSize(1100, 640);
    }

    // The window is resized (restored, maximised) after a picture is shown: the picture, the
    // boxes on the canvas, the boxes kept aside while the raw view is shown and the history
    // all follow the new view size, and filing writes the picture pixels of before.
    void resizeKeepsEveryBoxOnItsPicturePixels()
    {
        QFETCH(QSize, windowSize);
        makeWindow();
        browse();
        chooseRow(1);
        const QPoint d1(40, 50), d2(150, 170);
        drag(d1, d2);
        const Box drawn = expectedBox(QStringLiteral("person"), d1, d2);
        const QSize before(gInitData->iViewWidth, gInitData->iViewHeight);

        m_window->resize(windowSize);
        QTRY_VERIFY(QSize(gInitData->iViewWidth, gInitData->iViewHeight) != before);
        const QSize after(gInitData->iViewWidth, gInitData->iViewHeight);
        // The picture is stretched over the new view; a box from the file sits on its pixels.
        QCOMPARE(scene()->background()->label()->size(), after);
        QCOMPARE(scene()->background()->displayPicture().size(), after);
        const rectWidget *first = scene()->boxWidgets().first();
        QVERIFY2(qAbs(first->left - 100.0 * after.width() / kPicWidth) < 0.01, qPrintable(QString::number(first->left)));
        QVERIFY(qAbs(first->bottom - 300.0 * after.height() / kPicHeight) < 0.01);
        QCOMPARE(first->size(), QSize(int(first->right - first->left), int(first->bottom - first->top)));
        QCOMPARE(first->graphicsProxyWidget()->parentItem()->pos(), QPointF(first->left, first->top));
        // And it is painted at its new size: the category colour (#E6194B) on its left edge,
        // near its new bottom.
        QCoreApplication::processEvents();
        const QPoint edge = view()->mapFromScene(QPointF(first->left + 1, first->bottom - 6));
        const QImage shot = viewport()->grab().toImage();
        bool bFramePainted = false;
        for (int x = edge.x() - 2; x <= edge.x() + 2; ++x) {
            const QColor painted = shot.pixelColor(x, edge.y());
            bFramePainted = bFramePainted || (painted.red() > 150 && painted.green() < 100);
        }
        QVERIFY(bFramePainted);

        // Raw view, resized back while it is shown, then the labelled view and a step through
        // the history: still the same boxes.
        QTest::mouseClick(title()->yuanTuTabButton(), Qt::LeftButton);
        m_window->resize(windowSize.width() - 37, windowSize.height() + 23);
        QTRY_VERIFY(QSize(gInitData->iViewWidth, gInitData->iViewHeight) != after);
        backToLabelledViewOneStepBackAndForth(3);

        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        expectFiled(1);
        const QString wrong = resultFolder(QStringLiteral("错标"));
        const QString xml = wrong + QLatin1Char('/') + filesIn(wrong).filter(QStringLiteral(".xml")).value(0);
        const QList<Box> written = readBoxes(xml);
        const QList<Box> expected{{"person", 100, 120, 200, 300}, {"car", 300, 200, 500, 400}, drawn};
        QCOMPARE(written.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const Box &w = written.at(i);
            const Box &e = expected.at(i);
            // A drawn box may move by the rounding of one picture pixel, never more.
            QVERIFY2(w.tag == e.tag && qAbs(w.xmin - e.xmin) <= 1 && qAbs(w.ymin - e.ymin) <= 1
                         && qAbs(w.xmax - e.xmax) <= 1 && qAbs(w.ymax - e.ymax) <= 1,
                     qPrintable(boxesText(written) + QStringLiteral(" / ") + boxesText(expected)));
        }
    }

    void rawTabShowsTheFileAndBlocksUndo()
    {
        makeWindow();
        browse();
        chooseRow(1);
        drag(QPoint(50, 50), QPoint(120, 140));
        QCOMPARE(scene()->boxWidgets().size(), 3);
        const int iUndo = gRedoUndoOperation->undoCount();

        QTest::mouseClick(title()->yuanTuTabButton(), Qt::LeftButton);
        QCOMPARE(title()->tabGroup()->checkedId(), 1);
        QCOMPARE(categories(), (QStringList{"行人", "汽车"}));
        QVERIFY(gInitData->bRawView);
        QVERIFY(!gInitData->bEditMode);
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(title()->undoButton(), Qt::LeftButton);
        QCOMPARE(scene()->boxWidgets().size(), 2);
        QCOMPARE(gRedoUndoOperation->undoCount(), iUndo);

        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        QCOMPARE(m_notices, QStringList{QStringLiteral("标记xml生成前，切换至标记图模式！")});
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("results"))));

        QTest::mouseClick(title()->biaoJiTabButton(), Qt::LeftButton);
        QCOMPARE(title()->tabGroup()->checkedId(), 0);
        QVERIFY(gInitData->bEditMode);
        QCOMPARE(scene()->boxWidgets().size(), 3);
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(scene()->boxWidgets().size(), 2);
    }

    // Menu commands change only the canvas; a tab that reloads the labelled boxes must bring
    // back the edited boxes, not those of the annotation list as it was loaded.
    void menuEditsSurviveTheTabs_data()
    {
        QTest::addColumn<QStringList>("menuPath");
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<bool>("viaRawTab");
        const QStringList deleted{QStringLiteral("行人/Unspecified")};
        const QStringList renamed{QStringLiteral("行人/Unspecified"), QStringLiteral("公交车/Unspecified")};
        const QStringList posed{QStringLiteral("行人/Unspecified"), QStringLiteral("汽车/Left")};
        QTest::newRow("delete, raw tab and back") << QStringList{QStringLiteral("删除")} << deleted << true;
        QTest::newRow("rename, raw tab and back")
            << QStringList{QStringLiteral("修正单个标签"), QStringLiteral("公交车")} << renamed << true;
        QTest::newRow("pose, raw tab and back")
            << QStringList{QStringLiteral("Unspecified 修正姿态"), QStringLiteral("左")} << posed << true;
        QTest::newRow("delete, labelled tab clicked again") << QStringList{QStringLiteral("删除")} << deleted << false;
        QTest::newRow("rename, labelled tab clicked again")
            << QStringList{QStringLiteral("修正多个标签"), QStringLiteral("公交车")} << renamed << false;
    }

    void menuEditsSurviveTheTabs()
    {
        QFETCH(QStringList, menuPath);
        QFETCH(QStringList, edited);
        QFETCH(bool, viaRawTab);
        makeWindow();
        browse();
        chooseRow(1);
        auto boxesShown = [this]() {
            QStringList shown;
            for (const rectWidget *box : scene()->boxWidgets())
                shown << box->category() + QLatin1Char('/') + box->pose;
            return shown;
        };
        const QStringList loaded{QStringLiteral("行人/Unspecified"), QStringLiteral("汽车/Unspecified")};
        QCOMPARE(boxesShown(), loaded);

        const rectWidget *car = scene()->boxWidgets().at(1);
        const QPoint carCentre =
            view()->mapFromScene(QPointF((car->left + car->right) / 2, (car->top + car->bottom) / 2));
        QVERIFY(rightClick(carCentre, [menuPath](QMenu *menu) { QVERIFY(trigger(menu, menuPath)); }));
        QCOMPARE(boxesShown(), edited);

        if (viaRawTab) {
            QTest::mouseClick(title()->yuanTuTabButton(), Qt::LeftButton);
            QCOMPARE(title()->tabGroup()->checkedId(), 1);
        }
        QTest::mouseClick(title()->biaoJiTabButton(), Qt::LeftButton);
        QCOMPARE(title()->tabGroup()->checkedId(), 0);
        QCOMPARE(boxesShown(), edited);
        QCOMPARE(gSignPictureXml->destObjectCount(), edited.size());

        // The history still ends with the canvas: one undo step goes back to the file's boxes.
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boxesShown(), loaded);
        sendKey(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(boxesShown(), edited);
    }

    // Menu commands in the raw view act on the raw boxes; their snapshots must not be undone
    // or redone into the labelled view.
    void rawViewEditsStayOutOfTheHistory()
    {
        makeWindow();
        browse();
        chooseRow(1);
        drag(QPoint(50, 50), QPoint(120, 140));
        QCOMPARE(scene()->boxWidgets().size(), 3);

        QTest::mouseClick(title()->yuanTuTabButton(), Qt::LeftButton);
        QCOMPARE(scene()->boxWidgets().size(), 2);
        const rectWidget *raw = scene()->boxWidgets().first();
        const QPoint rawCentre =
            view()->mapFromScene(QPointF((raw->left + raw->right) / 2, (raw->top + raw->bottom) / 2));
        QVERIFY(rightClick(rawCentre, [](QMenu *menu) { QVERIFY(trigger(menu, {QStringLiteral("删除所有")})); }));
        QCOMPARE(scene()->boxWidgets().size(), 0);

        backToLabelledViewOneStepBackAndForth(3);
        sendKey(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(scene()->boxWidgets().size(), 3);
    }

    void chartletAndRemoveMoveTheFiles()
    {
        makeWindow();
        browse();
        chooseRow(0);
        QTest::mouseClick(list()->chartletButton(), Qt::LeftButton);
        QVERIFY(!scene()->isPictureShown());
        QCOMPARE(list()->records().size(), 2);
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/a.jpg")));
        QStringList moved = filesIn(resultFolder(QStringLiteral("贴图")));
        QCOMPARE(moved.size(), 1);
        QVERIFY(moved.first().endsWith(QStringLiteral("_00001.jpg")));

        chooseRow(0);
        QCOMPARE(gInitData->strPicName, QStringLiteral("b.jpg"));
        QTest::mouseClick(list()->removeButton(), Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/b.jpg")));
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/b.xml")));
        moved = filesIn(resultFolder(QStringLiteral("移除")));
        QCOMPARE(moved.size(), 2);
        QCOMPARE(list()->records().size(), 1);
        QVERIFY(m_notices.isEmpty());
    }

    void commandsWithoutAPictureAnswerWithNotices_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("notice");
        QTest::newRow("标定生成") << "create" << "请先选择图片，再做标定生成！";
        QTest::newRow("标记图") << "biaoji" << "请先选择图片，再查看标图xml！";
        QTest::newRow("原始Xml图") << "yuantu" << "请先选择图片，再查看原图xml！";
        QTest::newRow("贴图") << "chartlet" << "请先选择图片，再做贴图！";
        QTest::newRow("移除") << "remove" << "请先选择图片，再做移除！";
        QTest::newRow("涂抹") << "paint" << "请先选择图片，再做涂抹！";
    }

    void commandsWithoutAPictureAnswerWithNotices()
    {
        QFETCH(QString, command);
        QFETCH(QString, notice);
        makeWindow();
        browse();
        QPushButton *button = nullptr;
        if (command == QLatin1String("create"))
            button = title()->createXmlButton();
        else if (command == QLatin1String("biaoji"))
            button = title()->biaoJiTabButton();
        else if (command == QLatin1String("yuantu"))
            button = title()->yuanTuTabButton();
        else if (command == QLatin1String("chartlet"))
            button = list()->chartletButton();
        else if (command == QLatin1String("remove"))
            button = list()->removeButton();
        else
            button = list()->paintButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_notices, QStringList{notice});
        QCOMPARE(title()->tabGroup()->checkedId(), 0);
        QCOMPARE(filesIn(m_folder).size(), 5);
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("results"))));
    }

    void keyboardSpaceIsSwallowed()
    {
        makeWindow();
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(m_window.get(), &space);
        QVERIFY(space.isAccepted());
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QApplication::sendEvent(m_window.get(), &letter);
        QVERIFY(!letter.isAccepted());
        // Keys reach the main window wherever the focus is, without a keyboard grab (a grab
        // would take the keys of other programs, the paint program's among them).
        QVERIFY(!QWidget::keyboardGrabber());
        QSignalSpy undo(scene(), &myScene::sendUndoMsg);
        QSignalSpy redo(scene(), &myScene::sendRedoMsg);
        list()->unlabelledOnlyBox()->setFocus();
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        sendKey(Qt::Key_Y, Qt::ControlModifier);
        sendKey(Qt::Key_Space, Qt::NoModifier);
        QCOMPARE(undo.count(), 1);
        QCOMPARE(redo.count(), 1);
        QVERIFY(!list()->unlabelledOnlyBox()->isChecked());
        // Space with a modifier is not swallowed: the focused box takes it.
        sendKey(Qt::Key_Space, Qt::ShiftModifier);
        QVERIFY(list()->unlabelledOnlyBox()->isChecked());
        // The view hands Ctrl+Z to the scene too: one key is still one undo request.
        view()->setFocus();
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undo.count(), 2);

        // Another window of the program gets its own keys while it has the focus.
        QLineEdit field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), field.windowHandle());
        for (const char key : {'d', ' ', 'a', '1'})
            QTest::keyClick(field.windowHandle(), key);
        QCOMPARE(field.text(), QStringLiteral("d a1"));
        QTest::keyClick(field.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undo.count(), 2);
    }

    void escapeClosesTheBoxMenu()
    {
        makeWindow();
        browse();
        chooseRow(0);
        drag(QPoint(100, 90), QPoint(300, 260));
        QPointer<QMenu> shown;
        QVERIFY(rightClick(QPoint(200, 170), [this, &shown](QMenu *menu) {
            shown = menu;
            // The key as the platform delivers it, to the main window's window.
            QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
            QVERIFY(!menu->isVisible());
        }));
        QVERIFY(!shown || !shown->isVisible());
        QVERIFY(!QApplication::activePopupWidget());
        // The next click is the operator's again: a drag draws a box.
        drag(QPoint(400, 300), QPoint(480, 380));
        QCOMPARE(scene()->boxWidgets().size(), 2);
    }

    // D and A move through the list as a click on the row would; the unlabelled-only mode
    // passes over rows filed since the list was built. Start: b chosen and filed (Ctrl+S).
    void nextAndPreviousPictureKeys_data()
    {
        QTest::addColumn<bool>("unlabelledOnly");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all pictures") << false << "ADDDAAA" << QStringList{"a", "b", "c", "c", "b", "a", "a"};
        QTest::newRow("unlabelled only") << true << "ADDA" << QStringList{"a", "c", "c", "a"};
    }

    void nextAndPreviousPictureKeys()
    {
        QFETCH(bool, unlabelledOnly);
        QFETCH(QString, keys);
        QFETCH(QStringList, shown);
        makeWindow();
        browse();
        if (unlabelledOnly)
            QTest::mouseClick(list()->unlabelledOnlyBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        chooseRow(1);
        sendKey(Qt::Key_S, Qt::ControlModifier);
        expectFiled(1);
        QStringList seen;
        for (const QChar key : keys) {
            sendKey(key == QLatin1Char('D') ? Qt::Key_D : Qt::Key_A, Qt::NoModifier);
            QCOMPARE(list()->recordAtRow(currentRow())->strPicName, gInitData->strPicName);
            QVERIFY(scene()->isPictureShown());
            seen << gInitData->strPicName.left(1);
        }
        QCOMPARE(seen, shown);
        // Picture b, filed, shows its boxes as a click on its row shows them.
        if (!unlabelledOnly) {
            chooseRow(0);
            sendKey(Qt::Key_D, Qt::NoModifier);
            QCOMPARE(categories(), (QStringList{"行人", "汽车"}));
            QCOMPARE(gRedoUndoOperation->undoCount(), 1);
        }
    }

    // Ctrl+S is "标定生成"; Ctrl+Enter files and opens the next picture not labelled yet.
    // Keys do nothing while a text field has the focus or a dialog is open.
    void fileAndGoOnKeys()
    {
        makeWindow();
        browse();
        chooseRow(1);
        sendKey(Qt::Key_S, Qt::ControlModifier);
        const QStringList correct = filesIn(resultFolder(QStringLiteral("正确")));
        QCOMPARE(correct.size(), 2);

        chooseRow(0);
        const QPoint from(100, 90), to(300, 260);
        drag(from, to);
        sendKey(Qt::Key_Return, Qt::ControlModifier);
        expectFiled(2);
        const QStringList added = filesIn(resultFolder(QStringLiteral("新增")));
        QCOMPARE(added.size(), 2);
        const QString xml = resultFolder(QStringLiteral("新增")) + QLatin1Char('/') + added.filter(".xml").value(0);
        QCOMPARE(boxesText(readBoxes(xml)), boxesText({expectedBox(QStringLiteral("person"), from, to)}));
        QVERIFY(list()->recordAtRow(0)->bJournaled);
        // b is filed already: c comes next.
        QCOMPARE(gInitData->strPicName, QStringLiteral("c.jpg"));
        QCOMPARE(currentRow(), 2);
        // The last unlabelled picture filed: nothing after it, it stays.
        sendKey(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(gInitData->strPicName, QStringLiteral("c.jpg"));
        QCOMPARE(filesIn(resultFolder(QStringLiteral("正确"))).size(), 4);

        // A text field with the focus takes the keys itself.
        auto *field = new QLineEdit(m_window.get());
        field->show();
        field->setFocus();
        sendKey(Qt::Key_A, Qt::NoModifier);
        QCOMPARE(field->text(), QStringLiteral("a"));
        QCOMPARE(gInitData->strPicName, QStringLiteral("c.jpg"));
        delete field;
        // An open dialog keeps them from the main window.
        QDialog dialog(m_window.get());
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        sendKey(Qt::Key_A, Qt::NoModifier);
        QCOMPARE(gInitData->strPicName, QStringLiteral("c.jpg"));
        dialog.close();
        sendKey(Qt::Key_A, Qt::NoModifier);
        QCOMPARE(gInitData->strPicName, QStringLiteral("b.jpg"));
    }

    // 1-9 choose the category of the next boxes only, and the radio button follows at once,
    // even with the mouse on a box; Alt+1-9 relabel the box under the mouse: one undo step, and
    // the box flashes.
    void categoryKeys()
    {
        makeWindow();
        browse();
        chooseRow(0);
        QButtonGroup *radios = m_window->attributePanel()->featureGroup();
        pointAway();
        sendKey(Qt::Key_3, Qt::NoModifier);
        QVERIFY(radios->button(2)->isChecked());
        QCOMPARE(gInitData->strFeature, QStringLiteral("公交车"));
        sendKey(Qt::Key_9, Qt::NoModifier);
        QCOMPARE(gInitData->strFeature, QStringLiteral("公交车"));

        // Draw, 2, draw, the mouse still on the corner where the first drag ended.
        const QPoint a1(100, 90), a2(300, 260);
        drag(a1, a2);
        pointAt(a2);
        sendKey(Qt::Key_2, Qt::NoModifier);
        QVERIFY(radios->button(1)->isChecked());
        QCOMPARE(gInitData->strFeature, QStringLiteral("汽车"));
        QCOMPARE(categories(), (QStringList{"公交车"}));
        drag(QPoint(400, 300), QPoint(480, 380));
        QCOMPARE(categories(), (QStringList{"公交车", "汽车"}));
        const int iUndo = gRedoUndoOperation->undoCount();

        pointAt(QPoint(440, 340));
        sendKey(Qt::Key_5, Qt::AltModifier);
        QCOMPARE(categories(), (QStringList{"公交车", "交通标志"}));
        QVERIFY(scene()->boxWidgets().at(1)->isFlashing());
        QVERIFY(!scene()->boxWidgets().at(0)->isFlashing());
        // The category of the next boxes stays as chosen.
        QCOMPARE(gInitData->strFeature, QStringLiteral("汽车"));
        QVERIFY(radios->button(1)->isChecked());
        QCOMPARE(gRedoUndoOperation->undoCount(), iUndo + 1);
        QTRY_VERIFY(!scene()->boxWidgets().at(1)->isFlashing());
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(categories(), (QStringList{"公交车", "汽车"}));
        // Away from every box Alt+digit changes nothing.
        pointAt(QPoint(350, 50));
        sendKey(Qt::Key_1, Qt::AltModifier);
        QCOMPARE(categories(), (QStringList{"公交车", "汽车"}));
        QCOMPARE(gInitData->strFeature, QStringLiteral("汽车"));
        QCOMPARE(gRedoUndoOperation->undoCount(), iUndo);

        // Filed as the operator meant: the first box keeps the category it was drawn with.
        sendKey(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxesText(filedBoxes()),
                 boxesText({expectedBox(QStringLiteral("bus"), a1, a2),
                            expectedBox(QStringLiteral("car"), QPoint(400, 300), QPoint(480, 380))}));
    }

    // Boxes drawn (or a file's box deleted) and not filed come back when the picture is shown
    // again: after D then A, a click on another row and back, and the unlabelled-only filter
    // on and off (which keeps the picture shown). They never reach results/ or the journal.
    void draftsBringUnfiledBoxesBack_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("away");
        QTest::newRow("drawn, D then A") << 0 << "DA";
        QTest::newRow("drawn, another row and back") << 0 << "row";
        QTest::newRow("drawn, filter on and off") << 0 << "filter";
        QTest::newRow("file's box deleted, D then A") << 1 << "DA";
        QTest::newRow("file's box deleted, another row and back") << 1 << "row";
    }

    void draftsBringUnfiledBoxesBack()
    {
        QFETCH(int, row);
        QFETCH(QString, away);
        makeWindow();
        browse();
        chooseRow(row);
        const QString name = gInitData->strPicName;
        if (row == 0) {
            drag(QPoint(100, 90), QPoint(300, 260));
            chooseCategory(1);
            drag(QPoint(420, 150), QPoint(520, 330));
        } else {
            pointAt(atPixel(150, 210));
            sendKey(Qt::Key_Delete, Qt::NoModifier);
        }
        const QStringList edited = pixelBoxes();
        QCOMPARE(edited.size(), 2 - row);
        QVERIFY(m_window->drafts()->contains(m_folder, name));
        QVERIFY(rowHasDraftMark(row));
        QVERIFY(!rowHasDraftMark(2));
        QCOMPARE(m_statusMessages.count(draftHint()), 1);
        const int iUndo = gRedoUndoOperation->undoCount();

        if (away == QLatin1String("DA")) {
            sendKey(Qt::Key_D, Qt::NoModifier);
            QVERIFY(gInitData->strPicName != name);
            QVERIFY(rowHasDraftMark(row));
            sendKey(Qt::Key_A, Qt::NoModifier);
        } else if (away == QLatin1String("row")) {
            chooseRow(2);
            QCOMPARE(scene()->boxWidgets().size(), 2);
            chooseRow(row);
        } else {
            QTest::mouseClick(list()->unlabelledOnlyBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QVERIFY(scene()->isPictureShown());
            QCOMPARE(pixelBoxes(), edited);
            QCOMPARE(list()->recordAtRow(currentRow())->strPicName, name);
            QTest::mouseClick(list()->unlabelledOnlyBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        }
        QCOMPARE(gInitData->strPicName, name);
        QCOMPARE(list()->recordAtRow(currentRow())->strPicName, name);
        QVERIFY(scene()->isPictureShown());
        QCOMPARE(pixelBoxes(), edited);
        if (away == QLatin1String("filter")) {
            // Never left: the history goes on.
            QCOMPARE(gRedoUndoOperation->undoCount(), iUndo);
            QVERIFY(!m_statusMessages.contains(restoredNotice(edited.size())));
        } else {
            // The history starts from the restored boxes.
            QCOMPARE(gRedoUndoOperation->undoCount(), 1);
            QVERIFY(m_statusMessages.contains(restoredNotice(edited.size())));
        }
        QCOMPARE(m_statusMessages.count(draftHint()), 1);
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("results"))));
        QVERIFY(!gPictureListXml->containsPicture(m_folder, name));
        m_window->drafts()->flush();
        QVERIFY(QFileInfo::exists(m_window->drafts()->filePath(m_folder, name)));
        QVERIFY(m_window->drafts()->filePath(m_folder, name).startsWith(m_sandbox->filePath(QStringLiteral("data/drafts/"))));
        QVERIFY(!m_sandbox->readFile(QStringLiteral("data/log/pictureConfig.xml")).contains(name.toUtf8()));
    }

    // A draft is on disk shortly after the last edit (a crash then loses nothing), a quit asks
    // nothing and says where the boxes are, the next start marks and restores the picture, and
    // filing ends the draft.
    void draftOutlivesTheProgramUntilFiled()
    {
        makeWindow();
        browse();
        chooseRow(0);
        const QPoint a1(100, 90), a2(300, 260), b1(420, 150), b2(520, 330);
        drag(a1, a2);
        chooseCategory(1);
        drag(b1, b2);
        const QStringList edited = pixelBoxes();
        const QString draftFile = m_window->drafts()->filePath(m_folder, QStringLiteral("a.jpg"));
        QTRY_VERIFY(QFileInfo::exists(draftFile));
        QVERIFY(!m_window->drafts()->hasPending());
        {
            // What another process finds on disk now.
            draftStore reader(QFileInfo(draftFile).absolutePath());
            draftStore::Draft draft;
            QVERIFY(reader.load(m_folder, QStringLiteral("a.jpg"), &draft));
            QCOMPARE(draft.iWidth, kPicWidth);
            QCOMPARE(draft.iHeight, kPicHeight);
            QCOMPARE(draft.boxes.size(), 2);
            QCOMPARE(draft.boxes.at(1).name, QStringLiteral("汽车"));
        }

        // One more edit, then quit at once: the pending draft is written on the way out.
        drag(QPoint(40, 300), QPoint(90, 380));
        const QStringList editedMore = pixelBoxes();
        QTest::mouseClick(title()->exitButton(), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_messages.isEmpty());
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(m_statusMessages.value(m_statusMessages.size() - 1),
                 QStringLiteral("1张图片未标定的标记框已存为草稿，下次打开图片时恢复"));
        m_window.reset();
        QVERIFY(edited != editedMore);

        // The program again, on the same application folder.
        resetStoresForTest();
        m_notices.clear();
        m_statusMessages.clear();
        m_window.reset(new mainWidget);
        connect(m_window->statusBar(), &QStatusWidget::messageShown, this,
                [this](const QString &strText) { m_statusMessages.append(strText); });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        browse();
        QVERIFY(rowHasDraftMark(0));
        QVERIFY(!rowHasDraftMark(1));
        chooseRow(0);
        QCOMPARE(pixelBoxes(), editedMore);
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(m_statusMessages.count(restoredNotice(3)), 1);
        QCOMPARE(gRedoUndoOperation->undoCount(), 1);

        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        QVERIFY(m_statusMessages.contains(QStringLiteral("图片标记成功！")));
        QVERIFY(!QFileInfo::exists(draftFile));
        QVERIFY(!m_window->drafts()->contains(m_folder, QStringLiteral("a.jpg")));
        QVERIFY(!rowHasDraftMark(0));
        QCOMPARE(boxesText(filedBoxes()),
                 boxesText({expectedBox(QStringLiteral("person"), a1, a2), expectedBox(QStringLiteral("car"), b1, b2),
                            expectedBox(QStringLiteral("car"), QPoint(40, 300), QPoint(90, 380))}));
        // Shown again, the filed picture has no draft to restore.
        chooseRow(1);
        chooseRow(0);
        QCOMPARE(pixelBoxes(), editedMore);
        QCOMPARE(m_statusMessages.count(restoredNotice(3)), 1);
        QVERIFY(!m_window->drafts()->contains(m_folder, QStringLiteral("a.jpg")));
    }

    // 贴图 and 移除 file the picture away: its draft goes with it.
    void filingAwayEndsTheDraft_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("贴图") << false;
        QTest::newRow("移除") << true;
    }

    void filingAwayEndsTheDraft()
    {
        QFETCH(bool, remove);
        makeWindow();
        browse();
        chooseRow(0);
        drag(QPoint(100, 90), QPoint(300, 260));
        m_window->drafts()->flush();
        const QString draftFile = m_window->drafts()->filePath(m_folder, QStringLiteral("a.jpg"));
        QVERIFY(QFileInfo::exists(draftFile));
        QTest::mouseClick(remove ? list()->removeButton() : list()->chartletButton(), Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/a.jpg")));
        QVERIFY(!m_window->drafts()->contains(m_folder, QStringLiteral("a.jpg")));
        QVERIFY(!QFileInfo::exists(draftFile));
    }

    // Undoing every edit brings the picture back to what it was shown with: no draft is left.
    void undoneEditsLeaveNoDraft()
    {
        makeWindow();
        browse();
        chooseRow(1);
        // The list is told to draw the marks again when a draft comes and goes.
        QSignalSpy marks(list()->table()->model(), &QAbstractItemModel::dataChanged);
        drag(QPoint(50, 50), QPoint(120, 140));
        QCOMPARE(marks.count(), 1);
        QVERIFY(marks.at(0).at(2).value<QVector<int>>().contains(fileMarkDelegate::draftRole));
        m_window->drafts()->flush();
        const QString draftFile = m_window->drafts()->filePath(m_folder, QStringLiteral("b.jpg"));
        QVERIFY(QFileInfo::exists(draftFile));
        QVERIFY(rowHasDraftMark(1));
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!m_window->drafts()->contains(m_folder, QStringLiteral("b.jpg")));
        QVERIFY(!QFileInfo::exists(draftFile));
        QVERIFY(!rowHasDraftMark(1));
        QCOMPARE(marks.count(), 2);
        sendKey(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(m_window->drafts()->contains(m_folder, QStringLiteral("b.jpg")));
        // Edits in the raw view are not the operator's annotation: they make no draft.
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(title()->yuanTuTabButton(), Qt::LeftButton);
        QVERIFY(rightClick(QPoint(atPixel(150, 210)), [](QMenu *menu) {
            QVERIFY(trigger(menu, {QStringLiteral("删除")}));
        }));
        QVERIFY(!m_window->drafts()->contains(m_folder, QStringLiteral("b.jpg")));
        // Over the default picture the last picture's history does nothing.
        QTest::mouseClick(title()->biaoJiTabButton(), Qt::LeftButton);
        QTest::mouseClick(list()->unlabelledOnlyBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(list()->unlabelledOnlyBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        browse();
        QVERIFY(!scene()->isPictureShown());
        sendKey(Qt::Key_Y, Qt::ControlModifier);
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(scene()->boxWidgets().isEmpty());
        QVERIFY(!m_window->drafts()->contains(m_folder, QStringLiteral("b.jpg")));
    }

    // A box whose tag the feature category file lacks is shown with its tag as the label, in
    // the neutral colour, in both views, goes to filing under that name and is kept by a draft.
    void unknownTagsAreShownAsTheyAre()
    {
        makeWindow();
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/a.xml"),
                                     vocXml(QStringLiteral("a.jpg"), {{"truck", 100, 120, 200, 300},
                                                                      {"person", 300, 200, 500, 400}})));
        browse();
        chooseRow(0);
        QCOMPARE(categories(), (QStringList{"truck", "行人"}));
        const rectWidget *truck = scene()->boxWidgets().at(0);
        QCOMPARE(truck->label()->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("truck"));
        QVERIFY(truck->styleSheet().contains(initFeaturePropertyXml::unknownTagColor()));
        QVERIFY(!scene()->boxWidgets().at(1)->styleSheet().contains(initFeaturePropertyXml::unknownTagColor()));
        QCOMPARE(scene()->boxRecords().at(0).name, QStringLiteral("truck"));
        QCOMPARE(pixelBoxes().value(0), QStringLiteral("truck(100,120,200,300)"));

        QTest::mouseClick(title()->yuanTuTabButton(), Qt::LeftButton);
        QCOMPARE(categories(), (QStringList{"truck", "行人"}));
        QTest::mouseClick(title()->biaoJiTabButton(), Qt::LeftButton);
        QCOMPARE(categories(), (QStringList{"truck", "行人"}));

        drag(QPoint(40, 300), QPoint(90, 380));
        chooseRow(1);
        chooseRow(0);
        QCOMPARE(categories(), (QStringList{"truck", "行人", "行人"}));
        QCOMPARE(pixelBoxes().value(0), QStringLiteral("truck(100,120,200,300)"));
    }

    // An annotation file whose <size> is not the picture's: its boxes are scaled by real / file
    // size, the operator is told, and they are filed as shown.
    void sizeMismatchScalesTheBoxes_data()
    {
        QTest::addColumn<int>("fileWidth");
        QTest::addColumn<int>("fileHeight");
        QTest::addColumn<QRect>("fileBox");
        QTest::addColumn<QRect>("shownBox");
        QTest::addColumn<bool>("told");
        QTest::newRow("file twice the size, box beyond the picture")
            << 1280 << 960 << QRect(QPoint(700, 500), QPoint(1200, 900))
            << QRect(QPoint(350, 250), QPoint(600, 450)) << true;
        QTest::newRow("file half the width") << 320 << 480 << QRect(QPoint(50, 60), QPoint(150, 200))
                                             << QRect(QPoint(100, 60), QPoint(300, 200)) << true;
        QTest::newRow("same size") << kPicWidth << kPicHeight << QRect(QPoint(50, 60), QPoint(150, 200))
                                   << QRect(QPoint(50, 60), QPoint(150, 200)) << false;
        QTest::newRow("no size") << 0 << 0 << QRect(QPoint(50, 60), QPoint(150, 200))
                                 << QRect(QPoint(50, 60), QPoint(150, 200)) << false;
    }

    void sizeMismatchScalesTheBoxes()
    {
        QFETCH(int, fileWidth);
        QFETCH(int, fileHeight);
        QFETCH(QRect, fileBox);
        QFETCH(QRect, shownBox);
        QFETCH(bool, told);
        makeWindow();
        QVERIFY(m_sandbox->writeFile(
            m_folder + QStringLiteral("/a.xml"),
            vocXmlSized(QStringLiteral("a.jpg"), fileWidth, fileHeight,
                        {{"person", fileBox.left(), fileBox.top(), fileBox.right(), fileBox.bottom()}})));
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/c.xml"),
                                     vocXmlSized(QStringLiteral("c.jpg"), 0, 0, {{"person", 100, 120, 200, 300}})));
        browse();
        chooseRow(0);
        const Box expected{QStringLiteral("person"), shownBox.left(), shownBox.top(), shownBox.right(),
                           shownBox.bottom()};
        QCOMPARE(pixelBoxes(), QStringList{QStringLiteral("行人(%1,%2,%3,%4)")
                                               .arg(expected.xmin)
                                               .arg(expected.ymin)
                                               .arg(expected.xmax)
                                               .arg(expected.ymax)});
        const QString notice = QStringLiteral("xml文件的图片尺寸(%1×%2)与图片实际尺寸(640×480)不符，标记框已按比例缩放！")
                                   .arg(fileWidth)
                                   .arg(fileHeight);
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(m_statusMessages.contains(notice), told);
        // Not an edit of the operator's: no draft.
        QVERIFY(!m_window->drafts()->contains(m_folder, QStringLiteral("a.jpg")));

        // The next file read without a size is not measured against this one's.
        chooseRow(2);
        QCOMPARE(pixelBoxes(), QStringList{QStringLiteral("行人(100,120,200,300)")});
        chooseRow(0);
        m_statusMessages.clear();
        sendKey(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(m_statusMessages, QStringList{QStringLiteral("图片标记成功！")});
        QCOMPARE(boxesText(filedBoxes()), boxesText({expected}));
    }

    // Delete takes the box the right-button menu would take: the innermost of nested boxes.
    void deleteKeyRemovesTheBoxUnderTheMouse()
    {
        makeWindow();
        browse();
        chooseRow(0);
        drag(QPoint(100, 90), QPoint(400, 360));
        // A plain drag inside a box draws a new box.
        drag(QPoint(200, 180), QPoint(300, 260));
        chooseCategory(1);
        drag(QPoint(500, 100), QPoint(560, 160));
        QCOMPARE(scene()->boxWidgets().size(), 3);
        const QString outerId = scene()->boxWidgets().at(0)->boxId();
        const int iUndo = gRedoUndoOperation->undoCount();

        pointAt(QPoint(250, 220));
        sendKey(Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(scene()->boxWidgets().size(), 2);
        QCOMPARE(scene()->boxWidgets().at(0)->boxId(), outerId);
        QCOMPARE(gRedoUndoOperation->undoCount(), iUndo + 1);
        pointAway();
        sendKey(Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(scene()->boxWidgets().size(), 2);
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(scene()->boxWidgets().size(), 3);
    }

    // Ctrl+D puts the previous picture's boxes onto this one, scaled by the size ratio.
    void copyPreviousPictureBoxes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same size") << QSize(kPicWidth, kPicHeight)
                                   << "person(100,120,200,300) car(300,200,500,400)";
        QTest::newRow("half size") << QSize(320, 240) << "person(50,60,100,150) car(150,100,250,200)";
        QTest::newRow("wider, lower") << QSize(1280, 360) << "person(200,90,400,225) car(600,150,1000,300)";
    }

    void copyPreviousPictureBoxes()
    {
        QFETCH(QSize, size);
        QFETCH(QString, expected);
        makeWindow();
        QVERIFY(m_sandbox->writeJpeg(m_folder + QStringLiteral("/d.jpg"), size.width(), size.height(), Qt::gray));
        browse();
        chooseRow(1);
        sendKey(Qt::Key_D, Qt::NoModifier);
        sendKey(Qt::Key_D, Qt::NoModifier);
        QCOMPARE(gInitData->strPicName, QStringLiteral("d.jpg"));
        QVERIFY(scene()->boxWidgets().isEmpty());
        // c's boxes were shown just before.
        sendKey(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(categories(), (QStringList{"行人", "汽车"}));
        QCOMPARE(gRedoUndoOperation->undoCount(), 2);
        sendKey(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxesText(filedBoxes()), expected);
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(scene()->boxWidgets().isEmpty());
    }

    // Shift + drag moves a box or one of its edges, in whole picture pixels; each gesture is
    // one undo step and the file holds the new coordinates. b's person box is (100,120)-(200,300).
    void shiftDragMovesAndResizes_data()
    {
        QTest::addColumn<QPointF>("grab");
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<QString>("expected");
        QTest::newRow("move") << QPointF(150, 200) << QPointF(40, -20) << "person(140,100,240,280)";
        QTest::newRow("right edge") << QPointF(200, 200) << QPointF(60, 0) << "person(100,120,260,300)";
        QTest::newRow("top-left corner") << QPointF(100, 120) << QPointF(-50, 30) << "person(50,150,200,300)";
        QTest::newRow("move past the picture") << QPointF(150, 200) << QPointF(-400, 900)
                                               << "person(1,300,100,479)";
        QTest::newRow("bottom edge past the top") << QPointF(150, 300) << QPointF(0, -400)
                                                  << "person(100,120,200,MIN)";
    }

    void shiftDragMovesAndResizes()
    {
        QFETCH(QPointF, grab);
        QFETCH(QPointF, by);
        QFETCH(QString, expected);
        makeWindow();
        browse();
        chooseRow(1);
        const int iUndo = gRedoUndoOperation->undoCount();
        drag(atPixel(grab.x(), grab.y()), atPixel(grab.x() + by.x(), grab.y() + by.y()), Qt::ShiftModifier);
        QCOMPARE(scene()->boxWidgets().size(), 2);
        QCOMPARE(gRedoUndoOperation->undoCount(), iUndo + 1);
        // The smallest box: 5 scene units, in pixels.
        const int iMin = int(std::ceil(5.0 * kPicHeight / gInitData->iViewHeight - 1e-9));
        expected.replace(QStringLiteral("MIN"), QString::number(120 + iMin));
        // What the box shows is what is filed, and it is where the mouse took it: a screen
        // pixel is less than a picture pixel, so the drag lands within one of the aim.
        const rectWidget *moved = scene()->boxWidgets().first();
        QVERIFY(moved->pixelCoordsValid);
        const Box shownBox{QStringLiteral("person"), moved->pixelXmin.toInt(), moved->pixelYmin.toInt(),
                           moved->pixelXmax.toInt(), moved->pixelYmax.toInt()};
        QCOMPARE(moved->left, gInitData->iViewWidth * double(shownBox.xmin) / kPicWidth);
        QCOMPARE(moved->bottom, gInitData->iViewHeight * double(shownBox.ymax) / kPicHeight);
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        const QList<Box> filed = filedBoxes();
        QCOMPARE(filed.size(), 2);
        QCOMPARE(boxesText({filed.first()}), boxesText({shownBox}));
        const QStringList aim = expected.mid(7, expected.size() - 8).split(QLatin1Char(','));
        const QList<int> got{shownBox.xmin, shownBox.ymin, shownBox.xmax, shownBox.ymax};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(got.at(i) - aim.at(i).toInt()) <= 1, qPrintable(boxesText({shownBox}) + " " + expected));
        QVERIFY(QFileInfo::exists(resultFolder(QStringLiteral("错标"))));
        sendKey(Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        QCOMPARE(boxesText(filedBoxes()), QStringLiteral("person(100,120,200,300) car(300,200,500,400)"));
    }

    // Shift pressed with the mouse resting on a box shows what a drag would take; let go, the
    // arrow is back. No mouse move is needed.
    void shiftAloneShowsTheBoxCursor()
    {
        makeWindow();
        browse();
        chooseRow(1);
        pointAt(atPixel(150, 200));
        QTest::keyPress(m_window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(viewport()->cursor().shape(), Qt::SizeAllCursor);
        QTest::keyRelease(m_window->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        QCOMPARE(viewport()->cursor().shape(), Qt::ArrowCursor);
        pointAt(atPixel(200, 200));
        QTest::keyPress(m_window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(viewport()->cursor().shape(), Qt::SizeHorCursor);
        QTest::keyRelease(m_window->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        QCOMPARE(viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // F1 shows the key sheet; the README lists the same keys. Escape closes it.
    void keySheetListsEveryKey()
    {
        makeWindow();
        sendKey(Qt::Key_F1, Qt::NoModifier);
        QPointer<keySheet> sheet = m_window->keyFilter()->keySheetWindow();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->table()->rowCount(), keySheet::entries().size());
        QFile readme(qEnvironmentVariable("VOCDESK_SOURCE_DIR") + QStringLiteral("/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const QList<keySheet::Entry> entries = keySheet::entries();
        for (int i = 0; i < entries.size(); ++i) {
            const keySheet::Entry &entry = entries.at(i);
            QCOMPARE(sheet->table()->item(i, 0)->text(), entry.strKey);
            QVERIFY2(text.contains(QStringLiteral("| ") + entry.strKey + QStringLiteral(" | ") + entry.strAction
                                   + QStringLiteral(" |")),
                     qPrintable(entry.strKey));
        }
        QTest::keyClick(sheet.data(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
    }

    // What filing 10 pictures with 2 boxes each costs the operator: clicks, drags and keys.
    void actionCountForTenPictures_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("actions");
        // Per picture: row click, drag, category click, drag, "标定生成".
        QTest::newRow("mouse only") << "mouse" << 50;
        // D once; per picture: drag, category key, drag, Ctrl+Enter.
        QTest::newRow("keys") << "keys" << 41;
        // D once, the first picture drawn; then per picture Ctrl+D, Ctrl+Enter.
        QTest::newRow("keys, similar shots") << "copy" << 23;
    }

    void actionCountForTenPictures()
    {
        QFETCH(QString, road);
        QFETCH(int, actions);
        makeWindow();
        m_folder = m_sandbox->filePath(QStringLiteral("十张"));
        for (int i = 0; i < 10; ++i)
            QVERIFY(m_sandbox->writeJpeg(m_folder + QStringLiteral("/p%1.jpg").arg(i), kPicWidth, kPicHeight,
                                         Qt::darkBlue));
        browse();
        QCOMPARE(list()->table()->model()->rowCount(), 10);

        int iActions = 0;
        const QPoint a1(100, 90), a2(300, 260), b1(420, 150), b2(520, 330);
        if (road != QLatin1String("mouse")) {
            sendKey(Qt::Key_D, Qt::NoModifier);
            ++iActions;
        }
        for (int i = 0; i < 10; ++i) {
            if (road == QLatin1String("mouse")) {
                chooseRow(i);
                drag(a1, a2);
                chooseCategory(1);
                drag(b1, b2);
                QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
                iActions += 5;
                continue;
            }
            if (road == QLatin1String("keys") || i == 0) {
                // The category key between the drags, the mouse still on the first box: it
                // chooses the second box's category and leaves the first as it is.
                drag(a1, a2);
                pointAt(a2);
                sendKey(Qt::Key_2, Qt::NoModifier);
                drag(b1, b2);
                iActions += 3;
            } else {
                sendKey(Qt::Key_D, Qt::ControlModifier);
                ++iActions;
            }
            sendKey(Qt::Key_Return, Qt::ControlModifier);
            ++iActions;
        }
        qInfo("%s: %d actions for 10 pictures with 2 boxes each", qPrintable(road), iActions);
        QCOMPARE(iActions, actions);
        expectFiled(10);
        const QStringList filed = filesIn(resultFolder(QStringLiteral("新增"))).filter(QStringLiteral(".xml"));
        QCOMPARE(filed.size(), 10);
        const QString expected = boxesText({expectedBox(QStringLiteral("person"), a1, a2),
                                            expectedBox(QStringLiteral("car"), b1, b2)});
        for (const QString &name : filed)
            QCOMPARE(boxesText(readBoxes(resultFolder(QStringLiteral("新增")) + QLatin1Char('/') + name)), expected);
    }

    void brokenFeatureFileAsksToExit()
    {
        makeWindow(0, QByteArrayLiteral("<feature><broken"));
        QTRY_COMPARE(m_messages, QStringList{QStringLiteral("特征属性配置文件有问题，请确认!")});
        QCOMPARE(m_iExitCode, 0);
    }

    void badPicturesAndAnnotationFiles()
    {
        makeWindow();
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/d.jpg"), "not a picture"));
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/a.xml"), "<annotation><object>"));
        QVERIFY(m_sandbox->writeFile(m_folder + QStringLiteral("/c.xml"),
                                     vocXml(QStringLiteral("c.jpg"), {{"nosuchtag", 10, 10, 100, 100}})));
        QVERIFY(m_sandbox->writeJpeg(m_folder + QStringLiteral("/E.JPG"), kPicWidth, kPicHeight));
        browse();
        QCOMPARE(list()->table()->rowCount(), 5);
        QCOMPARE(list()->records().at(0)->strPicName, QStringLiteral("E.JPG"));

        chooseRow(1);
        QCOMPARE(gInitData->strPicName, QStringLiteral("a.jpg"));
        QCOMPARE(m_notices, QStringList{QStringLiteral("图片的xml文件无法读取，请检查！")});
        QVERIFY(scene()->boxWidgets().isEmpty());

        m_notices.clear();
        chooseRow(3);
        // A tag no category has is shown as it is.
        QCOMPARE(categories(), QStringList{QStringLiteral("nosuchtag")});
        QVERIFY(m_notices.isEmpty());

        chooseRow(4);
        QCOMPARE(gInitData->strPicName, QStringLiteral("d.jpg"));
        QCOMPARE(m_notices, QStringList{QStringLiteral("图片无法读取，请检查图片文件！")});
        m_notices.clear();
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        QCOMPARE(m_notices, QStringList{QStringLiteral("图片无法读取，请检查图片文件！")});
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("results"))));
        QVERIFY(!gPictureListXml->containsPicture(m_folder, QStringLiteral("d.jpg")));

        // An upper-case picture is chosen and filed like the others.
        m_notices.clear();
        m_statusMessages.clear();
        chooseRow(0);
        drag(QPoint(40, 40), QPoint(140, 140));
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        expectFiled(1);
        QVERIFY(gPictureListXml->containsPicture(m_folder, QStringLiteral("E.JPG")));
    }

    // All or nothing: a journal that cannot be written takes the copy and its annotation
    // file away again, leaves the row unmarked and tells the operator.
    void anUnwritableJournalFilesNothing()
    {
        makeWindow();
        browse();
        chooseRow(0);
        drag(QPoint(40, 40), QPoint(140, 140));
        QVERIFY(QDir().mkpath(gPictureListXml->logPath()));
        QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList{QStringLiteral("图片标记失败，记录文件写入不成功！")});
        QVERIFY(m_notices.isEmpty());
        QVERIFY(!gPictureListXml->containsPicture(m_folder, QStringLiteral("a.jpg")));
        QVERIFY(!list()->table()->cell(0, 0).data(fileMarkDelegate::markRole).toBool());
        QVERIFY(filesIn(resultFolder(QStringLiteral("新增"))).isEmpty());
    }

    void aFullDiskKeepsTheSourceAndSaysSo()
    {
        makeWindow();
        browse();
        chooseRow(0);
        drag(QPoint(40, 40), QPoint(140, 140));
        {
            // The disk fills up during the copy: the journal's line (written first) still fits.
            FileSizeLimit limit(1000);
            QVERIFY(limit.isActive());
            QVERIFY(QFileInfo(m_folder + QStringLiteral("/a.jpg")).size() > 1000);
            QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
        }
        QCOMPARE(m_messages, QStringList{QStringLiteral("图片标记失败，图片复制不成功！")});
        QVERIFY(m_notices.isEmpty());
        QVERIFY(!gPictureListXml->containsPicture(m_folder, QStringLiteral("a.jpg")));
        QVERIFY(!list()->table()->cell(0, 0).data(fileMarkDelegate::markRole).toBool());
        QVERIFY(filesIn(resultFolder(QStringLiteral("新增"))).isEmpty());

        // Filing away with a failed copy keeps the picture where it was.
        {
            FileSizeLimit limit(200);
            QTest::mouseClick(list()->chartletButton(), Qt::LeftButton);
        }
        QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("/a.jpg")));
        QVERIFY(filesIn(resultFolder(QStringLiteral("贴图"))).isEmpty());
    }

    void paintStartsTheProgramOrSaysThereIsNone()
    {
        makeWindow();
        browse();
        chooseRow(0);
        const QByteArray oldPaint = qgetenv("VOCDESK_PAINT");
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir emptyPath;
        qputenv("VOCDESK_PAINT", QByteArray());
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        QTest::mouseClick(list()->paintButton(), Qt::LeftButton);
        QCOMPARE(m_notices, QStringList{QStringLiteral("未找到画图程序，无法涂抹！")});

        QString program;
        QStringList arguments;
        modalSeam::instance().runProgramHook = [&](const QString &p, const QStringList &args) {
            program = p;
            arguments = args;
            return true;
        };
        qputenv("VOCDESK_PAINT", "mypaint");
        QTest::mouseClick(list()->paintButton(), Qt::LeftButton);
        qputenv("VOCDESK_PAINT", oldPaint);
        qputenv("PATH", oldPath);
        QCOMPARE(program, QStringLiteral("mypaint"));
        QCOMPARE(arguments, QStringList{m_folder + QStringLiteral("/a.jpg")});
        QVERIFY(scene()->isPictureShown());

        modalSeam::instance().runProgramHook = [](const QString &, const QStringList &) { return false; };
        m_notices.clear();
        qputenv("VOCDESK_PAINT", "mypaint");
        QTest::mouseClick(list()->paintButton(), Qt::LeftButton);
        qputenv("VOCDESK_PAINT", oldPaint);
        QCOMPARE(m_notices, QStringList{QStringLiteral("画图程序启动失败，无法涂抹！")});
    }

    // The real paint command with a stand-in paint program (a script that waits for a go file,
    // then saves the picture): the window waits until it ends, keeps painting, refuses the
    // filing buttons and every close of its wait dialog meanwhile, then shows the saved picture.
    void paintWaitsForTheProgramAndShowsThePictureAgain()
    {
        makeWindow();
        browse();
        chooseRow(0);
        drag(QPoint(40, 40), QPoint(140, 140));
        QTemporaryDir tools;
        const QString go = tools.filePath(QStringLiteral("go"));
        const QString painted = tools.filePath(QStringLiteral("painted.jpg"));
        QVERIFY(m_sandbox->writeJpeg(painted, 320, 200, Qt::yellow));
        const QString script = tools.filePath(QStringLiteral("paint.sh"));
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.02; done\ncp '%2' \"$1\"\n")
                           .arg(go, painted)
                           .toUtf8());
        }
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPaint = qgetenv("VOCDESK_PAINT");
        qputenv("VOCDESK_PAINT", script.toLocal8Bit());

        bool bWaited = false;
        QString waitText;
        bool bStillOpen = false;
        bool bWindowPainted = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&]() {
            auto *wait = qobject_cast<xmlWaitDialog *>(QApplication::activeModalWidget());
            if (!wait || !wait->isVisible() || bWaited)
                return;
            bWaited = true;
            waitText = wait->messageText();
            bWindowPainted = !m_window->grab().isNull();
            // The window manager's close and Escape are refused while the program runs.
            wait->windowHandle()->close();
            QTest::keyClick(wait, Qt::Key_Escape);
            QCoreApplication::processEvents();
            bStillOpen = wait->isVisible();
            // A click on "贴图" as the platform delivers it: the main window is blocked.
            QPushButton *chartlet = list()->chartletButton();
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              chartlet->mapTo(m_window.get(), chartlet->rect().center()));
            QFile goFile(go);
            goFile.open(QIODevice::WriteOnly);
        });
        poll.start();
        // Should the wait dialog never be seen, the stand-in still ends.
        QTimer::singleShot(15000, this, [go]() {
            QFile goFile(go);
            goFile.open(QIODevice::WriteOnly);
        });
        QTest::mouseClick(list()->paintButton(), Qt::LeftButton);
        poll.stop();
        qputenv("VOCDESK_PAINT", oldPaint);

        QVERIFY(bWaited);
        QCOMPARE(waitText, QStringLiteral("涂抹中,关闭画图程序后继续......"));
        QVERIFY(bWindowPainted);
        QVERIFY(bStillOpen);
        QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("/a.jpg")));
        QVERIFY(filesIn(resultFolder(QStringLiteral("贴图"))).isEmpty());
        // The program has ended: the saved picture is shown, the boxes stay, nothing waits.
        QCOMPARE(gInitData->iPicWidth, 320);
        QCOMPARE(scene()->background()->pictureSize(), QSize(320, 200));
        QCOMPARE(scene()->boxWidgets().size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m_notices.isEmpty());
    }

    // H hides the labels of every box, also of boxes drawn meanwhile, and shows them again.
    void hKeyHidesAndShowsTheLabels()
    {
        makeWindow();
        browse();
        chooseRow(1);
        QCOMPARE(scene()->boxWidgets().size(), 2);
        for (const rectWidget *box : scene()->boxWidgets())
            QVERIFY(box->label()->isVisible());
        sendKey(Qt::Key_H, Qt::NoModifier);
        for (const rectWidget *box : scene()->boxWidgets())
            QVERIFY(!box->label()->isVisible());
        drag(QPoint(60, 60), QPoint(160, 140));
        QCOMPARE(scene()->boxWidgets().size(), 3);
        QVERIFY(!scene()->boxWidgets().last()->label()->isVisible());
        QVERIFY(scene()->boxWidgets().last()->isVisible());
        // The next picture keeps the choice.
        sendKey(Qt::Key_D, Qt::NoModifier);
        QCOMPARE(gInitData->strPicName, QStringLiteral("c.jpg"));
        QVERIFY(!scene()->boxWidgets().first()->label()->isVisible());
        sendKey(Qt::Key_H, Qt::NoModifier);
        for (const rectWidget *box : scene()->boxWidgets())
            QVERIFY(box->label()->isVisible());
        QVERIFY(m_notices.isEmpty());
    }

    // Filing says so in the status bar; nothing covers the canvas, and a drag started right
    // after it, delivered through the window as the platform delivers it, draws its box.
    void dragRightAfterFilingDrawsItsBox()
    {
        makeWindow();
        browse();
        chooseRow(0);
        drag(QPoint(100, 90), QPoint(300, 260));
        sendKey(Qt::Key_S, Qt::ControlModifier);
        expectFiled(1);
        const QRect canvas(viewport()->mapTo(m_window.get(), QPoint()), viewport()->size());
        // No window of its own over the canvas (the boxes and labels live in the scene).
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget != m_window.get() && widget->isVisible() && !widget->graphicsProxyWidget())
                QVERIFY2(!widget->frameGeometry().intersects(QRect(m_window->mapToGlobal(canvas.topLeft()), canvas.size())),
                         widget->metaObject()->className());
        }
        QWindow *window = m_window->windowHandle();
        const QPoint from = canvas.center() - QPoint(60, 40);
        const QPoint to = canvas.center() + QPoint(60, 40);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(window, canvas.center());
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(scene()->boxWidgets().size(), 2);
        const rectWidget *drawn = scene()->boxWidgets().last();
        QCOMPARE(QRectF(QPointF(drawn->left, drawn->top), QPointF(drawn->right, drawn->bottom)),
                 QRectF(view()->mapToScene(viewport()->mapFrom(m_window.get(), from)),
                        view()->mapToScene(viewport()->mapFrom(m_window.get(), to))));
    }

    // The title names the program and the picture; the status bar shows the picture's name,
    // its place in the list, the picture pixel under the cursor and the size of the box being
    // drawn or resized, and keeps its own text line.
    void statusBarAndTitleSayWhereTheOperatorIs()
    {
        makeWindow();
        QStatusWidget *status = m_window->statusBar();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("图片标注"));
        QCOMPARE(status->statusLabel()->text(), QStringLiteral("Dezazud"));
        QVERIFY(status->pictureLabel()->text().isEmpty());
        QVERIFY(status->positionLabel()->text().isEmpty());
        browse();
        QCOMPARE(status->positionLabel()->text(), QStringLiteral("– / 3"));
        chooseRow(1);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("图片标注 - b.jpg"));
        QCOMPARE(status->pictureLabel()->text(), QStringLiteral("b.jpg"));
        QCOMPARE(status->positionLabel()->text(), QStringLiteral("2 / 3"));
        sendKey(Qt::Key_D, Qt::NoModifier);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("图片标注 - c.jpg"));
        QCOMPARE(status->positionLabel()->text(), QStringLiteral("3 / 3"));

        // The cursor's picture pixel, while over the picture.
        const QPoint over = atPixel(321, 203);
        mouse(QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
        const QPointF scenePoint = view()->mapToScene(over);
        const int iX = int(kPicWidth * scenePoint.x() / gInitData->iViewWidth);
        const int iY = int(kPicHeight * scenePoint.y() / gInitData->iViewHeight);
        QVERIFY(qAbs(iX - 321) <= 1 && qAbs(iY - 203) <= 1);
        QCOMPARE(status->cursorLabel()->text(), QStringLiteral("坐标：%1, %2").arg(iX).arg(iY));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_window->viewContainer(), &leave);
        QVERIFY(status->cursorLabel()->text().isEmpty());

        // The size of the box being drawn, in picture pixels; gone with the release.
        const QPoint from = atPixel(100, 100);
        const QPoint to = atPixel(260, 220);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        const Box drawn = expectedBox(QStringLiteral("person"), from, to);
        QCOMPARE(status->boxSizeLabel()->text(),
                 QStringLiteral("框：%1 × %2").arg(drawn.xmax - drawn.xmin).arg(drawn.ymax - drawn.ymin));
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QVERIFY(status->boxSizeLabel()->text().isEmpty());
        // And while its right edge is moved with Shift.
        const rectWidget *box = scene()->boxWidgets().last();
        const QPoint edge = view()->mapFromScene(QPointF(box->right, (box->top + box->bottom) / 2));
        mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        mouse(QEvent::MouseMove, edge + QPoint(40, 0), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        const QRect pixels = SceneGeometry::fromDataModel().pixelRect(toObjectInfo(*box));
        QCOMPARE(status->boxSizeLabel()->text(),
                 QStringLiteral("框：%1 × %2").arg(pixels.width() - 1).arg(pixels.height() - 1));
        QVERIFY(pixels.width() - 1 > drawn.xmax - drawn.xmin);
        mouse(QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        QVERIFY(status->boxSizeLabel()->text().isEmpty());

        // The default picture: no picture, the program's name alone.
        browse();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("图片标注"));
        QVERIFY(status->pictureLabel()->text().isEmpty());
        QCOMPARE(status->positionLabel()->text(), QStringLiteral("– / 3"));
        // A message (here the note that drafts keep the boxes) gives the line back when it ends.
        status->messageTimer()->start(0);
        QTRY_COMPARE(status->statusLabel()->text(), QStringLiteral("Dezazud"));
    }

    // A long message in the status bar never takes room from the canvas: boxes drawn while
    // it shows land on the picture pixels under the mouse.
    void longStatusMessageLeavesTheCanvasAlone()
    {
        makeWindow();
        browse();
        chooseRow(0);
        const QSize viewport = view()->viewport()->size();
        m_window->statusBar()->showMessage(QString(400, QChar(0x8349)));
        QTest::qWait(50);
        QCOMPARE(view()->viewport()->size(), viewport);
    }
};

QTEST_MAIN(tst_mainwidget)
#include "tst_mainwidget.moc"
