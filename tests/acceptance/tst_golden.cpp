// Golden sessions of the desktop program: the real main window, offscreen, driven only through
// clicks and keys (rows of the picture list, drags on the view's viewport, the attribute
// panel's radio buttons, the title bar's buttons, Ctrl+S/Z/Y). At the end the program is closed
// as at exit and the result folder (names and bytes of every picture and annotation file) and
// the journal (data/log/pictureConfig.xml and pictureConfig.log) are compared byte for byte
// with the files under tests/acceptance/golden/expected/<session>/.
//
// Everything that varies from run to run is pinned: the clock (5 March 2026, 10:00), the daily
// counter and every configuration file (the sandbox gets golden/input/data, never the shipped
// data/), the window size and so the view size (checked), the pictures (committed JPEGs under
// golden/input/pictures, copied into the sandbox). Two things cannot be pinned and are written
// as placeholders before comparing: the machine identifier of result names ("@MACHINE@") and
// the sandbox folder in file texts ("@APP@").
//
// The expected files are what the code wrote when they were made. After a deliberate change of
// what the program writes, rewrite them and review the difference before committing it:
//     VOCDESK_GOLDEN_UPDATE=1 ctest -R tst_golden
// (in the build folder; the test then replaces golden/expected/<session>/ in the source tree
// and fails, so an update is never mistaken for a pass).

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "batch/picoperate.h"
#include "canvas/myscene.h"
#include "canvas/myview.h"
#include "canvas/viewwidget.h"
#include "core/appclock.h"
#include "workspace/stores.h"
#include "tests/support/seamrecorder.h"
#include "tests/support/testsandbox.h"
#include "ui/filetableview.h"
#include "ui/filewidget.h"
#include "ui/maintitle.h"
#include "ui/mainwidget.h"
#include "ui/pushbuttonwidget.h"
#include "ui/qstatuswidget.h"

namespace {

const QSize kWindowSize(1280, 800);
// The viewport the window size gives; a layout change that moves it changes every drawn box.
const QSize kViewportSize(866, 720);
const QString kPictureFolder = QStringLiteral("标注 图片");

// Category radio buttons in the order of golden/input/data/featureConfig/featureCategory.xml.
enum Category { Person = 0, Car = 1, Bus = 2, Sign = 3 };

QString goldenDir()
{
    return TestSandbox::sourceDir() + QStringLiteral("/tests/acceptance/golden");
}

bool updating()
{
    return qEnvironmentVariableIntValue("VOCDESK_GOLDEN_UPDATE") == 1;
}

// The first line where two texts differ, for a failure message that points at the change.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> actualLines = actual.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    for (int i = 0; i < qMax(actualLines.size(), expectedLines.size()); ++i) {
        const QByteArray a = actualLines.value(i);
        const QByteArray e = expectedLines.value(i);
        if (a != e) {
            return QStringLiteral("line %1\n   actual: %2\n expected: %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(a), QString::fromUtf8(e));
        }
    }
    return QStringLiteral("(same lines)");
}

} // namespace

// Runs one step of a session (a helper that may fail a check) and ends the test function at
// the first failed step, so a session never goes on from a state it did not reach.
#define STEP(call) \
    do { \
        call; \
        if (QTest::currentTestFailed()) \
            return; \
    } while (false)

class tst_golden : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSandbox> m_sandbox;
    std::unique_ptr<SeamRecorder> m_seam;
    // What the status bar said.
    QStringList m_statusMessages;
    std::unique_ptr<mainWidget> m_window;

    myScene *scene() const { return m_window->scene(); }
    QWidget *viewport() const { return m_window->viewContainer()->view()->viewport(); }
    mainTitle *title() const { return m_window->titleBar(); }
    int boxCount() const { return scene()->boxWidgets().size(); }

    // The sandbox: its own configuration and the pictures, then the program started on it.
    void startProgram()
    {
        m_sandbox.reset(new TestSandbox(TestSandbox::EmptyData));
        const QString input = goldenDir() + QStringLiteral("/input");
        QVERIFY2(QFileInfo(input).isDir(), qPrintable(input + QStringLiteral(" missing (VOCDESK_SOURCE_DIR?)")));
        const QMap<QString, QByteArray> configuration = TestSandbox::treeContent(input + QStringLiteral("/data"));
        for (auto it = configuration.cbegin(); it != configuration.cend(); ++it)
            QVERIFY(m_sandbox->writeFile(QStringLiteral("data/") + it.key(), it.value()));
        const QMap<QString, QByteArray> pictures = TestSandbox::treeContent(input + QStringLiteral("/pictures"));
        QCOMPARE(pictures.size(), 5);
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
            QVERIFY(m_sandbox->writeFile(kPictureFolder + QLatin1Char('/') + it.key(), it.value()));
        // Shown before a picture is chosen; never written anywhere.
        QVERIFY(m_sandbox->writeJpeg(QStringLiteral("data/pic/dufaultPic.jpg"), 64, 48));
        resetStoresForTest();

        m_seam.reset(new SeamRecorder);
        m_seam->strFolder = m_sandbox->filePath(kPictureFolder);
        m_window.reset(new mainWidget);
        m_statusMessages.clear();
        connect(m_window->statusBar(), &QStatusWidget::messageShown, this,
                [this](const QString &strText) { m_statusMessages.append(strText); });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->resize(kWindowSize);
        QTRY_COMPARE(viewport()->size(), kViewportSize);

        QTest::mouseClick(m_window->pictureList()->browseButton(), Qt::LeftButton);
        QCOMPARE(m_window->pictureList()->table()->rowCount(), 3);
    }

    // The window closed and the program's stores let go, as at exit: the journal's log is
    // folded into pictureConfig.xml then.
    void closeProgram()
    {
        QTest::mouseClick(title()->exitButton(), Qt::LeftButton);
        m_window.reset();
        resetStoresForTest();
    }

    void chooseRow(int iRow)
    {
        fileTableView *table = m_window->pictureList()->table();
        const QPoint pos = table->visualRect(table->cell(iRow, 1)).center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QVERIFY(scene()->isPictureShown());
    }

    // A click on a radio button of the attribute panel, on its indicator side.
    void clickRadio(QButtonGroup *group, int iId)
    {
        QAbstractButton *radio = group->button(iId);
        QVERIFY(radio);
        const int iX = radio->layoutDirection() == Qt::RightToLeft ? radio->width() - 8 : 8;
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(iX, radio->height() / 2));
        QVERIFY(radio->isChecked());
    }
    void chooseCategory(Category category) { clickRadio(m_window->attributePanel()->featureGroup(), category); }

    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons) const
    {
        QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }

    // A box drawn with the left button from one viewport point to another.
    void draw(const QPoint &from, const QPoint &to)
    {
        const int iBefore = boxCount();
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(boxCount(), iBefore + 1);
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // The raw view and back to the labelled view, which shows iBoxes boxes again.
    void lookAtTheRawView(int iRawBoxes, int iBoxes)
    {
        QTest::mouseClick(title()->yuanTuTabButton(), Qt::LeftButton);
        QCOMPARE(boxCount(), iRawBoxes);
        QTest::mouseClick(title()->biaoJiTabButton(), Qt::LeftButton);
        QCOMPARE(boxCount(), iBoxes);
    }

    void fileWithButton() { QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton); }

    // What the session left: results/ and data/log/, relative path -> bytes, with the machine
    // identifier and the sandbox folder written as placeholders.
    QMap<QString, QByteArray> writtenFiles() const
    {
        const QString strMachine = picOperate().machineId();
        const QByteArray machine = strMachine.toUtf8();
        const QByteArray app = m_sandbox->path().toUtf8();
        QMap<QString, QByteArray> files;
        for (const QString &strFolder : {QStringLiteral("results"), QStringLiteral("data/log")}) {
            const QMap<QString, QByteArray> tree = TestSandbox::treeContent(m_sandbox->filePath(strFolder));
            for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
                QString strName = strFolder + QLatin1Char('/') + it.key();
                strName.replace(strMachine, QStringLiteral("@MACHINE@"));
                QByteArray content = it.value();
                if (!strName.endsWith(QLatin1String(".jpg")))
                    content.replace(app, "@APP@").replace(machine, "@MACHINE@");
                files.insert(strName, content);
            }
        }
        return files;
    }

    // The session's files against golden/expected/<session>, or rewrites them when updating.
    void compareWithGolden(const QString &strSession)
    {
        const QMap<QString, QByteArray> actual = writtenFiles();
        const QString strExpected = goldenDir() + QStringLiteral("/expected/") + strSession;
        if (updating()) {
            QVERIFY(QDir(strExpected).removeRecursively());
            for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
                const QString strPath = strExpected + QLatin1Char('/') + it.key();
                QVERIFY(QDir().mkpath(QFileInfo(strPath).absolutePath()));
                QFile file(strPath);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QCOMPARE(file.write(it.value()), qint64(it.value().size()));
            }
            QFAIL(qPrintable(QStringLiteral("golden files rewritten: ") + strExpected));
        }
        const QMap<QString, QByteArray> expected = TestSandbox::treeContent(strExpected);
        QVERIFY2(!expected.isEmpty(), qPrintable(strExpected + QStringLiteral(" holds no files")));
        QCOMPARE(actual.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QByteArray written = actual.value(it.key());
            QVERIFY2(written == it.value(),
                     qPrintable(it.key() + QStringLiteral(" differs: ") + firstDifference(written, it.value())));
        }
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

    void cleanup()
    {
        m_window.reset();
        m_seam.reset();
        m_sandbox.reset();
    }

    // A picture without an annotation file: boxes of three categories and attributes drawn,
    // one taken back and forth through the history and finally left undone, the raw view
    // looked at, filed with Ctrl+S into 新增; then chosen again, one box more, filed with the
    // button: its annotation file is rewritten under the same name.
    void newPictureDrawnAndFiledTwice()
    {
        STEP(startProgram());
        STEP(chooseRow(0));
        QCOMPARE(boxCount(), 0);

        STEP(chooseCategory(Car));
        STEP(draw(QPoint(120, 90), QPoint(380, 300)));
        STEP(chooseCategory(Person));
        STEP(clickRadio(m_window->attributePanel()->poseGroup(), 2));
        STEP(clickRadio(m_window->attributePanel()->difficultGroup(), 1));
        STEP(draw(QPoint(611, 447), QPoint(455, 233)));
        STEP(chooseCategory(Bus));
        STEP(clickRadio(m_window->attributePanel()->truncatedGroup(), 1));
        STEP(draw(QPoint(500, 40), QPoint(700, 160)));
        key(Qt::Key_Z);
        QCOMPARE(boxCount(), 2);
        key(Qt::Key_Y);
        QCOMPARE(boxCount(), 3);
        key(Qt::Key_Z);
        QCOMPARE(boxCount(), 2);
        STEP(lookAtTheRawView(0, 2));

        key(Qt::Key_S);
        QCOMPARE(m_statusMessages.filter(QStringLiteral("图片标记")), QStringList{QStringLiteral("图片标记成功！")});
        QCOMPARE(m_seam->texts(modalSeam::MessageKind::Notice), QStringList());

        STEP(chooseRow(1));
        STEP(chooseRow(0));
        QCOMPARE(boxCount(), 2);
        STEP(chooseCategory(Sign));
        STEP(clickRadio(m_window->attributePanel()->occludedGroup(), 1));
        STEP(draw(QPoint(30, 500), QPoint(71, 541)));
        fileWithButton();
        QCOMPARE(m_statusMessages.filter(QStringLiteral("图片标记")),
                 (QStringList{QStringLiteral("图片标记成功！"), QStringLiteral("图片标记成功！")}));
        QCOMPARE(m_seam->texts(modalSeam::MessageKind::Notice), QStringList());
        QCOMPARE(m_seam->texts(modalSeam::MessageKind::Notice, true), QStringList());

        STEP(closeProgram());
        compareWithGolden(QStringLiteral("new_picture"));
    }

    // Two pictures with annotation files: one looked at in both views and filed as it came
    // (正确, with a box whose tag no category has and a box with attributes); one with a box
    // drawn, taken back and brought again, filed with Ctrl+S (错标, its fractional coordinate
    // written as an integer).
    void annotatedPicturesKeptAndChanged()
    {
        STEP(startProgram());
        STEP(chooseRow(1));
        QCOMPARE(boxCount(), 3);
        STEP(lookAtTheRawView(3, 3));
        fileWithButton();

        STEP(chooseRow(2));
        QCOMPARE(boxCount(), 2);
        STEP(chooseCategory(Sign));
        STEP(draw(QPoint(300, 420), QPoint(420, 520)));
        key(Qt::Key_Z);
        QCOMPARE(boxCount(), 2);
        key(Qt::Key_Y);
        QCOMPARE(boxCount(), 3);
        STEP(lookAtTheRawView(2, 3));
        key(Qt::Key_S);
        QCOMPARE(m_statusMessages.filter(QStringLiteral("图片标记")),
                 (QStringList{QStringLiteral("图片标记成功！"), QStringLiteral("图片标记成功！")}));
        QCOMPARE(m_seam->texts(modalSeam::MessageKind::Notice), QStringList());
        QCOMPARE(m_seam->texts(modalSeam::MessageKind::Notice, true), QStringList());

        STEP(closeProgram());
        compareWithGolden(QStringLiteral("annotated_pictures"));
    }
};

QTEST_MAIN(tst_golden)
#include "tst_golden.moc"
