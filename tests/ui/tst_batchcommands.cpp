/*
 * Drives the real main window offscreen through its batch commands and checks both what the
 * operator is told and what lands on disk. Each test builds a fresh sandbox with the shipped data
 * and a fixed system config, resets the global stores and opens a new window. A SeamRecorder made
 * in init() answers folder choosers and records messages instead of showing them. Modal windows
 * are driven from inside their own event loops by polls armed before the click that opens them,
 * and event filters watch the wait dialog and the worker's completion arriving across threads.
 * Post-processing output is compared file by file with the batch tool's output on an identical
 * tree.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

#include "annotation/initsignpicturexml.h"
#include "canvas/myview.h"
#include "canvas/viewwidget.h"
#include "config/initcategorypropertyxml.h"
#include "config/initpicturelistxml.h"
#include "core/appclock.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/seamrecorder.h"
#include "tests/support/testsandbox.h"
#include "ui/checkwidget.h"
#include "ui/filetableview.h"
#include "ui/filewidget.h"
#include "ui/havetitlemovewidget.h"
#include "ui/havetitlemovewidgettitle.h"
#include "ui/maintitle.h"
#include "ui/mainwidget.h"
#include "ui/modalseam.h"
#include "ui/paramdlg.h"
#include "ui/pictureunitwidget.h"
#include "ui/planparamwidget.h"
#include "ui/qstatuswidget.h"
#include "ui/xmlposprocesswidget.h"
#include "ui/xmlwaitdialog.h"

namespace {

// Every test picture and annotation uses this size, so every box below must fit inside 320 by 240.
const int kPicWidth = 320;
const int kPicHeight = 240;

// One object of an annotation: a class tag and its corner coordinates in pixels.
struct Box
{
    const char *tag;
    int xmin, ymin, xmax, ymax;
};

// Builds an annotation document for strName at the fixed picture size, with one object element per
// box in list order, using the shared fixture text builders.
QByteArray vocXml(const QString &strName, const QList<Box> &boxes)
{
    QByteArray objects;
    for (const Box &box : boxes)
        objects += ConfigFixture::objectText(QLatin1String(box.tag), box.xmin, box.ymin, box.xmax, box.ymax);
    return ConfigFixture::annotationText(strName, kPicWidth, kPicHeight, objects);
}

// Gives file names only, without folders, sorted by name, so tests can compare listings and index
// into them in a stable order.
QStringList filesIn(const QString &strFolder)
{
    return QDir(strFolder).entryList(QDir::Files, QDir::Name);
}

// Runs action once on the first modal widget of type T that opens, from inside its own event
// loop. Should the action leave it open (a failed check), it is closed after a while so the
// test reports instead of hanging.
template <typename T>
void onModal(std::function<void(T *)> action, bool *pSeen)
{
    // The timer is parented to the application so it outlives the caller's stack frame; it stops
    // and deletes itself once it has acted.
    auto *pPoll = new QTimer(qApp);
    pPoll->setInterval(5);
    QObject::connect(pPoll, &QTimer::timeout, pPoll, [pPoll, action, pSeen]() {
        T *pModal = qobject_cast<T *>(QApplication::activeModalWidget());
        // The poll runs every 5 ms. A modal widget of another type, or one not yet visible, is
        // skipped and the poll tries again.
        if (!pModal || !pModal->isVisible())
            return;
        // Stopped before the action runs, because the action spins nested event loops (clicks,
        // QTRY waits) in which this timer could otherwise fire again and act a second time.
        pPoll->stop();
        pPoll->deleteLater();
        *pSeen = true;
        // The action may close and delete the window, so the delayed close checks this guard
        // first.
        QPointer<T> guard(pModal);
        action(pModal);
        // Twenty seconds later a window still visible is closed, which ends its event loop: a
        // failed check inside the action only returns from the lambda and would otherwise leave
        // the dialog waiting.
        QTimer::singleShot(20000, qApp, [guard]() {
            if (guard && guard->isVisible()) {
                qWarning("a modal window stayed open; closing it");
                guard->close();
            }
        });
    });
    pPoll->start();
}

// Runs action on every widget of type T as it is shown (an application-wide event filter):
// sees a dialog even when it closes again before any poll could.
template <typename T>
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(std::function<void(T *)> action)
        : m_action(std::move(action))
    {
        // A filter on the application sees the events of every object, so widgets created after
        // the watcher are caught too.
        qApp->installEventFilter(this);
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    // Counts every Show of a T widget while the watcher lives; a widget shown twice counts twice.
    int iShown = 0;
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Show) {
            if (T *pWidget = qobject_cast<T *>(pWatched)) {
                ++iShown;
                m_action(pWidget);
            }
        }
        // Never swallows the event, so the widget still receives its Show.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<void(T *)> m_action;
};

// Counts the queued calls that reach an object: a signal emitted on another thread arrives
// as one of these.
class QueuedCallCounter : public QObject
{
public:
    // Counts QEvent::MetaCall events delivered to the watched object. Tests install it on the main
    // window only around the click that starts a run.
    int iCount = 0;
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::MetaCall)
            ++iCount;
        return QObject::eventFilter(pWatched, pEvent);
    }
};

// Records the wait dialog's progress line each time a queued call reaches the dialog and when
// it closes: the texts the operator saw, in order.
class ProgressRecorder : public QObject
{
public:
    QStringList texts;
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::MetaCall || pEvent->type() == QEvent::Close) {
            // The cast holds only because this filter is installed on nothing but an
            // xmlWaitDialog.
            const QString strText = static_cast<xmlWaitDialog *>(pWatched)->progressText();
            // Empty texts and consecutive repeats are dropped, so each entry is a change the
            // operator could have seen.
            if (!strText.isEmpty() && (texts.isEmpty() || texts.last() != strText))
                texts.append(strText);
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

// The batch commands of the real main window, offscreen, end to end: XML post-processing
// through its window and wait dialog (compared with vocdesk-batch), batch annotation, the crop
// check handing error pictures to the list, and the settings dialog.
class tst_batchcommands : public QObject
{
    Q_OBJECT

private:
    // The sandbox, window and seam belong to one test. cleanup() resets the window first, then the
    // seam, then the sandbox whose folder override the window was built under.
    std::unique_ptr<TestSandbox> m_pSandbox;
    std::unique_ptr<mainWidget> m_pWindow;
    std::unique_ptr<SeamRecorder> m_pSeam;

    // Must run before a test touches the window. It writes a fixed systemConfig that shows the
    // batch button, and optionally replaces the merge and feature-category files. It then resets
    // the global stores and the sign-picture object lists so nothing carries over from the
    // previous test, then shows a new mainWidget and waits until it is exposed.
    void makeWindow(const QByteArray &mergeXml = QByteArray(), const QByteArray &featureXml = QByteArray())
    {
        m_pSandbox.reset(new TestSandbox(TestSandbox::ShippedData));
        QVERIFY(m_pSandbox->writeFile(
            QStringLiteral("data/systemConfig/systemConfig.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n"
            "    <picNumParm value=\"0\" dateTime=\"2000-01-01\"/>\n    <featShowPosParm value=\"0\"/>\n"
            "    <AIUseParm value=\"1\"/>\n    <pointDValue value=\"5\"/>\n    <batchBtnShow value=\"1\"/>\n"
            "    <paintBtnShow value=\"0\"/>\n    <removeBtnShow value=\"0\"/>\n</systemConfig>\n"));
        if (!mergeXml.isEmpty())
            QVERIFY(m_pSandbox->writeFile(QStringLiteral("data/featureConfig/categoryMerge.xml"), mergeXml));
        if (!featureXml.isEmpty())
            QVERIFY(m_pSandbox->writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"), featureXml));
        resetStoresForTest();
        gSignPictureXml->clearDestObject();
        gSignPictureXml->clearRawObject();
        m_pWindow.reset(new mainWidget);
        m_pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }

    // Reads the application clock, which initTestCase pins, so the day folder is the same for the
    // commands and for the checks.
    QString today() const { return appToday().toString(QStringLiteral("yyyyMMdd")); }
    // Result folders sit at results/<day>/<kind> inside the sandbox, where kind is a folder name
    // the commands use, such as 正确.
    QString resultFolder(const QString &strKind) const
    {
        return m_pSandbox->filePath(QStringLiteral("results/") + today() + QLatin1Char('/') + strKind);
    }
    // The texts of the notices, and of every other message, shown so far.
    QStringList notices() const { return m_pSeam->texts(modalSeam::MessageKind::Notice); }
    // With bOthers true the kind filter is inverted: every message that is not a notice.
    QStringList messages() const { return m_pSeam->texts(modalSeam::MessageKind::Notice, true); }
    fileWidget *list() const { return m_pWindow->pictureList(); }
    mainTitle *title() const { return m_pWindow->titleBar(); }

    void browse(const QString &strFolder)
    {
        // The seam answers the folder chooser with strFolder, so it is set before the click that
        // asks.
        m_pSeam->strFolder = strFolder;
        QTest::mouseClick(list()->browseButton(), Qt::LeftButton);
    }

    void chooseRow(int iRow)
    {
        fileTableView *pTable = list()->table();
        // Aims at the centre of column 1 of the row, the picture-name cell, and sends press and
        // release there.
        const QPoint pos = pTable->visualRect(pTable->cell(iRow, 1)).center();
        QTest::mousePress(pTable->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(pTable->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    }

    // A picture folder tree: F1 holds p.jpg (two boxes) and, when bMissing, q.jpg without
    // annotation file; F1/sub holds r.jpg (one box); F2 holds s.jpg (a box too small to keep).
    void writeTree(const QString &strRoot, bool bMissing)
    {
        // The tree gives the post-processing window three annotation files holding four boxes: two
        // in p, one each in r and s. q.jpg, when written, adds a picture without a file.
        QVERIFY(m_pSandbox->writeJpeg(strRoot + QStringLiteral("/F1/p.jpg"), kPicWidth, kPicHeight, Qt::darkCyan));
        QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/F1/p.xml"),
                                      vocXml(QStringLiteral("p.jpg"), {{"person", 10, 20, 110, 200}, {"car", 150, 40, 300, 180}})));
        if (bMissing)
            QVERIFY(m_pSandbox->writeJpeg(strRoot + QStringLiteral("/F1/q.jpg"), kPicWidth, kPicHeight, Qt::gray));
        QVERIFY(m_pSandbox->writeJpeg(strRoot + QStringLiteral("/F1/sub/r.jpg"), kPicWidth, kPicHeight, Qt::darkRed));
        QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/F1/sub/r.xml"),
                                      vocXml(QStringLiteral("r.jpg"), {{"bus", 5, 5, 200, 150}})));
        QVERIFY(m_pSandbox->writeJpeg(strRoot + QStringLiteral("/F2/s.jpg"), kPicWidth, kPicHeight, Qt::darkBlue));
        // A 15-pixel box: the checks expect no output for F2 at all.
        QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/F2/s.xml"),
                                      vocXml(QStringLiteral("s.jpg"), {{"car", 5, 5, 20, 20}})));
    }

    // Points the batch tool at this sandbox through --app-dir, so it reads the same config. A
    // timeout or crash gives -1, which matches no expected exit code.
    int runBatchTool(const QStringList &arguments)
    {
        QProcess process;
        process.start(TestSandbox::binDir() + QStringLiteral("/vocdesk-batch"),
                      QStringList({QStringLiteral("--app-dir"), m_pSandbox->path()}) + arguments);
        if (!process.waitForFinished(60000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        // Loads the compiled-in resources, among them the wait animation the dialog test checks.
        Q_INIT_RESOURCE(resources);
        // Pins the application clock for the whole run, so dated result folders stay the same
        // across tests.
        pinClock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    }

    void cleanupTestCase()
    {
        unpinClock();
    }

    void init()
    {
        // A fresh recorder per test resets the modal seam, so hooks a test sets, such as exitHook,
        // do not carry over to the next one.
        m_pSeam = std::make_unique<SeamRecorder>();
    }

    void cleanup()
    {
        // The window goes first, while the seam and sandbox it was built with still exist.
        m_pWindow.reset();
        m_pSeam.reset();
        m_pSandbox.reset();
    }

    void waitDialogLooksAsItShould()
    {
        QWidget owner;
        // The dialog is a child of a stack widget; closing it must delete it, which the QPointer
        // guard shows.
        auto *pDialog = new xmlWaitDialog(&owner);
        QPointer<xmlWaitDialog> guard(pDialog);
        QCOMPARE(pDialog->objectName(), QStringLiteral("infoMessageBox"));
        QCOMPARE(pDialog->size(), QSize(342, 172));
        QVERIFY(pDialog->isModal());
        QVERIFY(pDialog->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(pDialog->titleLabel()->text(), QStringLiteral(" rozo"));
        QCOMPARE(pDialog->messageText(), QStringLiteral("xml后处理中,请稍后......"));
        QVERIFY(pDialog->movie()->isValid());
        QCOMPARE(pDialog->movie()->fileName(), QStringLiteral(":/resource/images/wait.gif"));
        QCOMPARE(pDialog->movie()->state(), QMovie::Running);
        QVERIFY(pDialog->movie()->frameCount() > 1);
        QVERIFY(pDialog->progressText().isEmpty());
        pDialog->setMessageText(QStringLiteral("标定生成处理中,请稍后......"));
        QCOMPARE(pDialog->messageText(), QStringLiteral("标定生成处理中,请稍后......"));
        // onProgress(done, total) is shown as "done/total": 3 and 120 give "3/120".
        pDialog->onProgress(3, 120);
        QCOMPARE(pDialog->progressText(), QStringLiteral("3/120"));
        pDialog->show();
        // Escape does not close it; only its owner does, and closing deletes it.
        QTest::keyClick(pDialog, Qt::Key_Escape);
        QVERIFY(pDialog->isVisible());
        pDialog->close();
        // QTRY_VERIFY keeps the event loop turning until the guard clears, which lets a deferred
        // deletion take place.
        QTRY_VERIFY(guard.isNull());
    }

    void waitDialogRefusesEveryCloseWhileItsWorkerRuns()
    {
        QWidget owner;
        auto *pDialog = new xmlWaitDialog(&owner);
        QPointer<xmlWaitDialog> guard(pDialog);
        QSemaphore release;
        // The worker blocks on the semaphore, so it keeps running until the test releases it.
        std::unique_ptr<QThread> worker(QThread::create([&release]() { release.acquire(); }));
        // Ties the dialog's closing to this thread, so every close attempt below comes while the
        // thread still runs.
        pDialog->holdOpenFor(worker.get());
        worker->start();
        pDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(pDialog));
        // The window manager's close (close button, Alt+F4), close() and Escape all fail.
        pDialog->windowHandle()->close();
        // Delivers the window-system close request before the next attempt.
        QCoreApplication::processEvents();
        QVERIFY(!pDialog->close());
        QTest::keyClick(pDialog, Qt::Key_Escape);
        pDialog->reject();
        QCoreApplication::processEvents();
        QVERIFY(guard);
        QVERIFY(pDialog->isVisible());
        QVERIFY(worker->isRunning());

        // The worker reports its end (it is about to return); the owner's finish waits for it
        // to return, then closes (and deletes) the dialog.
        release.release();
        // finish is posted to the dialog rather than called, so it runs from the event loop that
        // QTRY_VERIFY spins, as the owner's completion would.
        QTimer::singleShot(0, pDialog, &xmlWaitDialog::finish);
        QTRY_VERIFY(guard.isNull());
        QVERIFY(worker->isFinished());
    }

    void postProcessingEndsWithMessageOfItsFlags_data()
    {
        // Each row sets the problems the tree has, the one desktop message expected and the batch
        // tool's exit code; any problem gives exit 1.
        QTest::addColumn<bool>("bMissing");
        QTest::addColumn<bool>("bBadMerge");
        QTest::addColumn<QString>("strMessage");
        QTest::addColumn<int>("iToolExit");
        QTest::newRow("success") << false << false << QStringLiteral("xml后处理成功！") << 0;
        QTest::newRow("missing file") << true << false << QStringLiteral("有文件不存在！") << 1;
        QTest::newRow("unknown merge member") << false << true << QStringLiteral("类别合并文件中有特征属性不存在！") << 1;
        QTest::newRow("both") << true << true << QStringLiteral("有文件不存在\n类别合并文件中有特征属性不存在!") << 1;
    }

    void postProcessingEndsWithMessageOfItsFlags()
    {
        QFETCH(bool, bMissing);
        QFETCH(bool, bBadMerge);
        QFETCH(QString, strMessage);
        QFETCH(int, iToolExit);
        // The bad merge file names group members that the feature category list lacks, which the
        // run must report.
        makeWindow(bBadMerge ? QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<categoryConfig>\n"
                                          "    <group name=\"机动车\" tag=\"vehicle\">\n        <member name=\"汽车\"/>\n"
                                          "        <member name=\"卡车\"/>\n    </group>\n</categoryConfig>\n")
                             : QByteArray());
        // Folder names hold a space and non-ASCII characters. Two identical trees let the window
        // and the tool each process their own copy.
        const QString strRoot = m_pSandbox->filePath(QStringLiteral("树 desk"));
        const QString strToolRoot = m_pSandbox->filePath(QStringLiteral("树 tool"));
        writeTree(strRoot, bMissing);
        writeTree(strToolRoot, bMissing);
        // Stale results of an earlier run vanish.
        QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/F1/crop/old/p_9.jpg"), "stale"));
        QVERIFY(m_pSandbox->writeFile(strToolRoot + QStringLiteral("/F1/crop/old/p_9.jpg"), "stale"));

        QueuedCallCounter queued;
        // Installed only around the click, so only this run's completion is counted.
        m_pWindow->installEventFilter(&queued);
        bool bWindowSeen = false;
        bool bViewHidden = false;
        QString strWaitText;
        // Records the dialog's text and whether the canvas view was hidden at the moment the
        // dialog appeared; both change again once the run ends.
        ShowWatcher<xmlWaitDialog> waitShown([&](xmlWaitDialog *pWait) {
            strWaitText = pWait->messageText();
            bViewHidden = !m_pWindow->viewContainer()->view()->isVisible();
        });
        // Armed before the click, since the click blocks inside the post-processing window's own
        // event loop and the poll acts from within it.
        onModal<xmlPosProcessWidget>(
            [&](xmlPosProcessWidget *pWindow) {
                QCOMPARE(pWindow->pos(), QPoint(80, 50));
                QCOMPARE(pWindow->minimumSize(), pWindow->maximumSize());
                QTest::mouseClick(pWindow->browseButton(), Qt::LeftButton);
                QTRY_VERIFY(!pWindow->isScanning());
                // With or without q.jpg the count is three, since q has no annotation file; the
                // four boxes are p's two and one each from r and s.
                QCOMPARE(pWindow->fileCountText(), QStringLiteral("3"));
                QCOMPARE(pWindow->boxCountText(), QStringLiteral("4"));
                QTest::mouseClick(pWindow->confirmButton(), Qt::LeftButton);
            },
            &bWindowSeen);
        m_pSeam->strFolder = strRoot;
        // The click returns only after the post-processing window and the wait dialog have run
        // their loops, so the checks below see a finished run.
        QTest::mouseClick(title()->xmlPosProcessButton(), Qt::LeftButton);
        m_pWindow->removeEventFilter(&queued);

        QVERIFY(bWindowSeen);
        QCOMPARE(waitShown.iShown, 1);
        QCOMPARE(strWaitText, QStringLiteral("xml后处理中,请稍后......"));
        QVERIFY(bViewHidden);
        // The completion came from the worker's thread, as a queued call, and the GUI thread
        // showed the view again and closed the wait dialog.
        QCOMPARE(queued.iCount, 1);
        QVERIFY(m_pWindow->viewContainer()->view()->isVisible());
        QTRY_VERIFY(!m_pWindow->waitDialog());
        // Exactly one message besides notices, and it is the one the row's flags select.
        QCOMPARE(messages(), QStringList({strMessage}));

        const QMap<QString, QByteArray> desk = TestSandbox::treeContent(strRoot);
        // Crops are numbered per picture in box order: p_1 is the person, and p_2 is the car,
        // filed under vehicle. r's bus crop exists only with a good merge file, and s's small box
        // yields no output.
        QVERIFY(desk.contains(QStringLiteral("F1/process/labels/p.xml")));
        QVERIFY(desk.contains(QStringLiteral("F1/process/pictures/p.jpg")));
        QVERIFY(desk.contains(QStringLiteral("F1/crop/person/p_1.jpg")));
        QVERIFY(desk.contains(QStringLiteral("F1/crop/vehicle/p_2.jpg")));
        QVERIFY(desk.contains(QStringLiteral("F1/sub/process/labels/r.xml")));
        QCOMPARE(desk.contains(QStringLiteral("F1/sub/crop/vehicle/r_1.jpg")), !bBadMerge);
        QVERIFY(!desk.contains(QStringLiteral("F2/process/labels/s.xml")));
        QVERIFY(!desk.contains(QStringLiteral("F1/crop/old/p_9.jpg")));

        QCOMPARE(runBatchTool({QStringLiteral("postprocess"), strToolRoot}), iToolExit);
        const QMap<QString, QByteArray> tool = TestSandbox::treeContent(strToolRoot);
        // Both trees hold the same relative paths with the same bytes, so the window and the tool
        // produce identical output, also when problems are reported.
        QCOMPARE(desk.keys(), tool.keys());
        for (auto it = desk.cbegin(); it != desk.cend(); ++it)
            QVERIFY2(it.value() == tool.value(it.key()), qPrintable(it.key()));
    }

    void largeRunShowsTheCountAdvancing()
    {
        makeWindow();
        // 240 pictures spread over four folders, d0 to d3, 60 in each. Every picture reuses the
        // bytes of one 64 by 48 JPEG and carries a single car box.
        const int iPictures = 240;
        const QString strRoot = m_pSandbox->filePath(QStringLiteral("large"));
        QVERIFY(m_pSandbox->writeJpeg(strRoot + QStringLiteral("/d0/p0.jpg"), 64, 48, Qt::darkCyan));
        const QByteArray picture = m_pSandbox->readFile(strRoot + QStringLiteral("/d0/p0.jpg"));
        for (int i = 0; i < iPictures; ++i) {
            const QString strBase = strRoot + QStringLiteral("/d%1/p%2").arg(i % 4).arg(i);
            QVERIFY(m_pSandbox->writeFile(strBase + QStringLiteral(".jpg"), picture));
            QVERIFY(m_pSandbox->writeFile(strBase + QStringLiteral(".xml"),
                                          vocXml(QStringLiteral("p.jpg"), {{"car", 2, 2, 60, 44}})));
        }
        ProgressRecorder recorder;
        // The recorder goes onto the dialog as soon as it is shown, before any progress call
        // reaches it.
        ShowWatcher<xmlWaitDialog> waitShown([&](xmlWaitDialog *pWait) { pWait->installEventFilter(&recorder); });
        bool bSeen = false;
        onModal<xmlPosProcessWidget>(
            [&](xmlPosProcessWidget *pWindow) {
                QTest::mouseClick(pWindow->browseButton(), Qt::LeftButton);
                QTRY_VERIFY(!pWindow->isScanning());
                QCOMPARE(pWindow->fileCountText(), QString::number(iPictures));
                QTest::mouseClick(pWindow->confirmButton(), Qt::LeftButton);
            },
            &bSeen);
        m_pSeam->strFolder = strRoot;
        QTest::mouseClick(title()->xmlPosProcessButton(), Qt::LeftButton);
        QVERIFY(bSeen);
        QCOMPARE(waitShown.iShown, 1);
        QCOMPARE(messages(), QStringList({QStringLiteral("xml后处理成功！")}));
        // Every picture moved the count on, in order, up to the whole tree.
        QVERIFY(recorder.texts.size() >= iPictures - 1);
        int iLast = 0;
        // Each text must read "n/240" with n strictly rising, as in "1/240", "2/240" and so on.
        for (const QString &strText : qAsConst(recorder.texts)) {
            const QStringList parts = strText.split(QLatin1Char('/'));
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts.at(1).toInt(), iPictures);
            QVERIFY(parts.at(0).toInt() > iLast);
            iLast = parts.at(0).toInt();
        }
        QCOMPARE(recorder.texts.last(), QStringLiteral("%1/%1").arg(iPictures));
        // Each folder holds 60 one-car pictures, so d3's vehicle crop folder gets 240 / 4 = 60
        // files.
        QCOMPARE(filesIn(strRoot + QStringLiteral("/d3/crop/vehicle")).size(), iPictures / 4);
    }

    void postProcessingWindowClosedStartsNothing()
    {
        makeWindow();
        const QString strRoot = m_pSandbox->filePath(QStringLiteral("root"));
        writeTree(strRoot, false);
        bool bSeen = false;
        // A watcher that does nothing, used only to count wait dialogs; none may appear.
        ShowWatcher<xmlWaitDialog> waitShown([](xmlWaitDialog *) {});
        onModal<xmlPosProcessWidget>(
            [&](xmlPosProcessWidget *pWindow) {
                QTest::mouseClick(pWindow->browseButton(), Qt::LeftButton);
                QTRY_VERIFY(!pWindow->isScanning());
                QTest::mouseClick(pWindow->closeButton(), Qt::LeftButton);
            },
            &bSeen);
        m_pSeam->strFolder = strRoot;
        QTest::mouseClick(title()->xmlPosProcessButton(), Qt::LeftButton);
        QVERIFY(bSeen);
        // Gives any deferred start a chance to run before the checks that none did.
        QTest::qWait(50);
        QCOMPARE(waitShown.iShown, 0);
        QVERIFY(!m_pWindow->waitDialog());
        QVERIFY(messages().isEmpty());
        QVERIFY(!QFileInfo::exists(strRoot + QStringLiteral("/F1/process")));
        QVERIFY(m_pWindow->viewContainer()->view()->isVisible());
    }

    // The desktop message names what the run could not do: outputs that could not be
    // written (a file in the way), a picture name the locale cannot decode, and a linked
    // folder it did not follow; it never says success then.
    void postProcessingReportsWhatItLeftUndone()
    {
        makeWindow();
        const QString strRoot = m_pSandbox->filePath(QStringLiteral("undone"));
        writeTree(strRoot, false);
        // A plain file named process stands where F1/sub's output folder would go.
        QVERIFY(m_pSandbox->writeFile(strRoot + QStringLiteral("/F1/sub/process"), "file"));
        // Adds a picture to F2 whose name bytes are not valid in the locale's encoding.
        QVERIFY(!m_pSandbox->makeRawNamed(strRoot + QStringLiteral("/F2"), "\xc4\xe3.jpg",
                                          m_pSandbox->readFile(strRoot + QStringLiteral("/F2/s.jpg")))
                     .isEmpty());
        writeTree(m_pSandbox->filePath(QStringLiteral("elsewhere")), false);
        // A symbolic link inside the root to another complete tree; the run must not enter it.
        QVERIFY(QFile::link(m_pSandbox->filePath(QStringLiteral("elsewhere")), strRoot + QStringLiteral("/linked")));
        bool bSeen = false;
        onModal<xmlPosProcessWidget>(
            [&](xmlPosProcessWidget *pWindow) {
                QTest::mouseClick(pWindow->browseButton(), Qt::LeftButton);
                QTRY_VERIFY(!pWindow->isScanning());
                // Still three: the linked tree's files are not counted, and the raw-named picture
                // has no annotation file.
                QCOMPARE(pWindow->fileCountText(), QStringLiteral("3"));
                QTest::mouseClick(pWindow->confirmButton(), Qt::LeftButton);
            },
            &bSeen);
        m_pSeam->strFolder = strRoot;
        QTest::mouseClick(title()->xmlPosProcessButton(), Qt::LeftButton);
        QVERIFY(bSeen);
        QTRY_VERIFY(!m_pWindow->waitDialog());
        // One line for each kind of problem, each with a count of one, and no success line.
        QCOMPARE(messages(), QStringList(QStringLiteral("有1个输出文件写入不成功，所在文件夹保留原来的process和crop，请查看日志！\n"
                                                        "有1个图片或文件夹的名称不是本机编码，无法读取，未处理，请查看日志！\n"
                                                        "已跳过1个链接文件夹（不跟随链接），请查看日志")));
        // The blocking file is left untouched, while F1 itself was still processed.
        QCOMPARE(m_pSandbox->readFile(strRoot + QStringLiteral("/F1/sub/process")), QByteArray("file"));
        QVERIFY(QFileInfo::exists(strRoot + QStringLiteral("/F1/process/labels/p.xml")));
        // Nothing was written into the link target.
        QVERIFY(!QFileInfo::exists(m_pSandbox->filePath(QStringLiteral("elsewhere/F1/process"))));
    }

    // Batch annotation of a folder holding a picture whose name the locale cannot decode:
    // the others are filed, and the message says that one was not.
    void batchAnnotationReportsUnreadableNames()
    {
        makeWindow();
        const QString strFolder = m_pSandbox->filePath(QStringLiteral("names"));
        QVERIFY(m_pSandbox->writeJpeg(strFolder + QStringLiteral("/a.jpg"), kPicWidth, kPicHeight, Qt::darkCyan));
        QVERIFY(!m_pSandbox->makeRawNamed(strFolder, "\xc4\xe3.jpg", m_pSandbox->readFile(strFolder + QStringLiteral("/a.jpg")))
                     .isEmpty());
        browse(strFolder);
        // Only a.jpg is listed; the picture with the undecodable name is not.
        QCOMPARE(list()->records().size(), 1);
        QTest::mouseClick(title()->createXmlAllButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_pWindow->waitDialog());
        QCOMPARE(messages(),
                 QStringList(QStringLiteral("标定批处理未全部完成：有1个图片的文件名不是本机编码，无法读取，未标定，请查看日志！")));
        // a.jpg is still filed, as two files in the 正确 result folder.
        QCOMPARE(filesIn(resultFolder(QStringLiteral("正确"))).size(), 2);
    }

    void batchAnnotationFilesUnjournaledPicturesOnce()
    {
        makeWindow();
        const QString strFolder = m_pSandbox->filePath(QStringLiteral("标注 batch"));
        QVERIFY(m_pSandbox->writeJpeg(strFolder + QStringLiteral("/a.jpg"), kPicWidth, kPicHeight, Qt::darkCyan));
        QVERIFY(m_pSandbox->writeFile(strFolder + QStringLiteral("/a.xml"),
                                      vocXml(QStringLiteral("a.jpg"), {{"person", 10, 20, 110, 200}, {"car", 150, 40, 151, 180}})));
        QVERIFY(m_pSandbox->writeJpeg(strFolder + QStringLiteral("/b.jpg"), kPicWidth, kPicHeight, Qt::darkGreen));
        QVERIFY(m_pSandbox->writeFile(strFolder + QStringLiteral("/b.xml"),
                                      vocXml(QStringLiteral("b.jpg"), {{"bus", 5, 5, 200, 150}})));
        QVERIFY(m_pSandbox->writeJpeg(strFolder + QStringLiteral("/c.jpg"), kPicWidth, kPicHeight, Qt::darkRed));
        // b was filed before.
        gInitData->strPicPath = strFolder;
        gInitData->strPicName = QStringLiteral("b.jpg");
        gInitData->strXmlName = QStringLiteral("b.xml");
        gInitData->strResultPath = m_pSandbox->filePath(QStringLiteral("results/20260101/正确"));
        gInitData->strResultName = QStringLiteral("20260101_X_00007.jpg");
        gPictureListXml->appendCurrentPicture();

        // Nothing listed yet: refused, no worker, no wait dialog.
        QTest::mouseClick(title()->createXmlAllButton(), Qt::LeftButton);
        QCOMPARE(messages(), QStringList({QStringLiteral("请先选择标记图片")}));
        QVERIFY(!m_pWindow->waitDialog());
        // Clears the refusal, so later checks see only the run's own message.
        m_pSeam->messages.clear();

        browse(strFolder);
        QCOMPARE(list()->records().size(), 3);
        // Row 1 is b, marked from the journal entry made above.
        QVERIFY(list()->records().at(1)->bJournaled);

        QueuedCallCounter queued;
        m_pWindow->installEventFilter(&queued);
        QString strWaitText;
        ShowWatcher<xmlWaitDialog> waitShown([&](xmlWaitDialog *pWait) { strWaitText = pWait->messageText(); });
        QVERIFY(title()->createXmlAllButton()->isVisible());
        QTest::mouseClick(title()->createXmlAllButton(), Qt::LeftButton);
        m_pWindow->removeEventFilter(&queued);
        QCOMPARE(waitShown.iShown, 1);
        QCOMPARE(strWaitText, QStringLiteral("标定生成处理中,请稍后......"));
        // One queued call: the worker's completion reaching the window from its thread.
        QCOMPARE(queued.iCount, 1);
        QTRY_VERIFY(!m_pWindow->waitDialog());
        QCOMPARE(messages(), QStringList({QStringLiteral("标定批处理成功！")}));

        const QStringList filed = filesIn(resultFolder(QStringLiteral("正确")));
        // Four files: a's and c's pictures with their annotation files, numbered _00001 and
        // _00002; b is not filed again. Sorted by name, indexes 0 and 1 are a's, and 2 and 3 are
        // c's.
        QCOMPARE(filed.size(), 4);
        QVERIFY(filed.at(0).endsWith(QStringLiteral("_00001.jpg")));
        QVERIFY(filed.at(2).endsWith(QStringLiteral("_00002.jpg")));
        QVERIFY(gPictureListXml->containsPicture(strFolder, QStringLiteral("a.jpg")));
        QVERIFY(gPictureListXml->containsPicture(strFolder, QStringLiteral("c.jpg")));
        // a's 1-pixel-wide box is dropped from the rewritten file.
        const QByteArray aXml = m_pSandbox->readFile(resultFolder(QStringLiteral("正确")) + QLatin1Char('/') + filed.at(1));
        QCOMPARE(aXml.count("<object>"), 1);
        // The list was reloaded from its folder: every picture now carries its mark.
        QCOMPARE(list()->records().size(), 3);
        for (const PictureInfo *pInfo : list()->records())
            QVERIFY2(pInfo->bJournaled, qPrintable(pInfo->strPicName));
        // The folder box still shows the batch folder after the reload.
        QCOMPARE(list()->folderText(), strFolder);

        // A second run finds nothing to file and only reports.
        m_pSeam->messages.clear();
        // Journal size before the second run, to show that the run appends nothing.
        const int iJournal = gPictureListXml->pictureList().size();
        QTest::mouseClick(title()->createXmlAllButton(), Qt::LeftButton);
        QCOMPARE(waitShown.iShown, 2);
        QTRY_VERIFY(!m_pWindow->waitDialog());
        QCOMPARE(messages(), QStringList({QStringLiteral("标定批处理成功！")}));
        QCOMPARE(filesIn(resultFolder(QStringLiteral("正确"))), filed);
        QCOMPARE(gPictureListXml->pictureList().size(), iJournal);
    }

    // Without a valid feature category file batch annotation does not start: a message, no
    // worker, nothing filed or journaled.
    void batchAnnotationRefusedWithoutCategories()
    {
        // The start asks to end the program; the test stays.
        int iExitCode = -1;
        // Set after init's seam reset and before makeWindow, since the request comes while the
        // window starts; QTRY_COMPARE then waits for code 0.
        modalSeam::instance().exitHook = [&iExitCode](int iCode) { iExitCode = iCode; };
        // A feature category file that is not well-formed.
        makeWindow(QByteArray(), QByteArrayLiteral("<feature><broken"));
        QTRY_COMPARE(iExitCode, 0);
        const QString strFolder = m_pSandbox->filePath(QStringLiteral("batch"));
        QVERIFY(m_pSandbox->writeJpeg(strFolder + QStringLiteral("/a.jpg"), kPicWidth, kPicHeight, Qt::darkCyan));
        QVERIFY(m_pSandbox->writeFile(strFolder + QStringLiteral("/a.xml"),
                                      vocXml(QStringLiteral("a.jpg"), {{"person", 10, 20, 110, 200}})));
        browse(strFolder);
        QCOMPARE(list()->records().size(), 1);
        m_pSeam->messages.clear();
        QTest::mouseClick(title()->createXmlAllButton(), Qt::LeftButton);
        QCOMPARE(messages(), QStringList({QStringLiteral("特征属性配置文件有问题，请确认!")}));
        QVERIFY(!m_pWindow->waitDialog());
        // No results folder at all shows that nothing was filed.
        QVERIFY(!QFileInfo::exists(m_pSandbox->filePath(QStringLiteral("results"))));
        QVERIFY(!gPictureListXml->containsPicture(strFolder, QStringLiteral("a.jpg")));
    }

    // The journal cannot be written: nothing is filed and the operator is not told success.
    void batchAnnotationWithUnwritableJournalReportsFailure()
    {
        makeWindow();
        const QString strFolder = m_pSandbox->filePath(QStringLiteral("batch"));
        QVERIFY(m_pSandbox->writeJpeg(strFolder + QStringLiteral("/a.jpg"), kPicWidth, kPicHeight, Qt::darkCyan));
        browse(strFolder);
        // A folder made at the journal's path, so the journal file cannot be written.
        QVERIFY(QDir().mkpath(gPictureListXml->logPath()));
        QTest::mouseClick(title()->createXmlAllButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_pWindow->waitDialog());
        QCOMPARE(messages(), QStringList({QStringLiteral("标定批处理失败，有文件或记录写入不成功，请查看日志！")}));
        QVERIFY(filesIn(resultFolder(QStringLiteral("正确"))).isEmpty());
        QVERIFY(!gPictureListXml->containsPicture(strFolder, QStringLiteral("a.jpg")));
    }

    void cropCheckSendsErrorPictureThatIsThenFiled_data()
    {
        QTest::addColumn<QString>("strCommand");
        QTest::newRow("create annotation") << QStringLiteral("标定生成");
        QTest::newRow("chartlet") << QStringLiteral("贴图");
    }

    void cropCheckSendsErrorPictureThatIsThenFiled()
    {
        QFETCH(QString, strCommand);
        makeWindow();
        const QString strF = m_pSandbox->filePath(QStringLiteral("检查 F"));
        const QByteArray pXml = vocXml(QStringLiteral("p.jpg"), {{"person", 10, 20, 110, 200}, {"car", 150, 40, 300, 180}});
        QVERIFY(m_pSandbox->writeJpeg(strF + QStringLiteral("/p.jpg"), kPicWidth, kPicHeight, Qt::darkCyan));
        QVERIFY(m_pSandbox->writeFile(strF + QStringLiteral("/p.xml"), pXml));
        QVERIFY(m_pSandbox->writeJpeg(strF + QStringLiteral("/q.jpg"), kPicWidth, kPicHeight, Qt::gray));
        // Crop files: two of p, one of q, and notes.jpg; the check window is expected to show
        // three cells, without notes.jpg.
        for (const char *pName : {"p_1.jpg", "p_2.jpg", "q_1.jpg", "notes.jpg"})
            QVERIFY(m_pSandbox->writeJpeg(strF + QStringLiteral("/crop/person/") + QLatin1String(pName), 40, 60));
        browse(strF);
        // Two records: p.jpg and q.jpg.
        QCOMPARE(list()->records().size(), 2);

        bool bSeen = false;
        onModal<checkWidget>(
            [&](checkWidget *pWindow) {
                QCOMPARE(pWindow->pos(), QPoint(80, 50));
                QTest::mouseClick(pWindow->browseButton(), Qt::LeftButton);
                QTRY_VERIFY(!pWindow->isLoadingThumbnails());
                QCOMPARE(pWindow->cellCount(), 3);
                // Ticks cells 0 and 1, p's crops, at the point of each cell's check box, so only
                // p.jpg becomes an error picture.
                for (int i : {0, 1})
                    QTest::mouseClick(pWindow->cellAt(i)->checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
                QTest::mouseClick(pWindow->confirmButton(), Qt::LeftButton);
            },
            &bSeen);
        // The chooser answers with the crop folder to check.
        m_pSeam->strFolder = strF + QStringLiteral("/crop/person");
        QTest::mouseClick(title()->checkButton(), Qt::LeftButton);
        QVERIFY(bSeen);

        // One error record for p.jpg replaces the list; the folder box is emptied.
        QCOMPARE(list()->records().size(), 1);
        const PictureInfo *pInfo = list()->records().at(0);
        QCOMPARE(pInfo->strPicName, QStringLiteral("p.jpg"));
        QCOMPARE(pInfo->strXmlName, QStringLiteral("p.xml"));
        QCOMPARE(pInfo->strPicPath, strF);
        QVERIFY(pInfo->bErrorMarked);
        QVERIFY(!pInfo->bJournaled);
        QVERIFY(list()->folderText().isEmpty());
        QCOMPARE(list()->table()->text(0, 1), QStringLiteral("p.jpg"));

        chooseRow(0);
        // Choosing the row makes it the current picture, carrying its error mark.
        QVERIFY(gInitData->bErrorMarked);
        if (strCommand == QStringLiteral("标定生成")) {
            // An error-marked picture that was never filed is rewritten in place: no copy.
            QTest::mouseClick(title()->createXmlButton(), Qt::LeftButton);
            // Said in the status bar, not with a notice over the canvas.
            QVERIFY(!notices().contains(QStringLiteral("图片标记成功！")));
            QCOMPARE(m_pWindow->statusBar()->statusLabel()->text(), QStringLiteral("图片标记成功！"));
            for (const char *pKind : {"新增", "正确", "错标"})
                QVERIFY(filesIn(resultFolder(QString::fromUtf8(pKind))).isEmpty());
            QString strNewFolder;
            QString strNewName;
            // findNewLocation must give p's own folder and name back.
            gPictureListXml->findNewLocation(strF, QStringLiteral("p.jpg"), strNewFolder, strNewName);
            QCOMPARE(strNewFolder, strF);
            QCOMPARE(strNewName, QStringLiteral("p.jpg"));
            QDomDocument doc;
            QVERIFY(doc.setContent(m_pSandbox->readFile(strF + QStringLiteral("/p.xml"))));
            // Both of p's boxes remain in the rewritten file.
            QCOMPARE(doc.elementsByTagName(QStringLiteral("object")).size(), 2);
            QVERIFY(QFileInfo::exists(strF + QStringLiteral("/p.jpg")));
        } else {
            // Chartlet of an error-marked picture moves it and its file under their own names.
            QTest::mouseClick(list()->chartletButton(), Qt::LeftButton);
            // Exactly the picture and its annotation file, keeping their names; the file's bytes
            // are unchanged.
            QCOMPARE(filesIn(resultFolder(QStringLiteral("贴图"))), QStringList({"p.jpg", "p.xml"}));
            QCOMPARE(m_pSandbox->readFile(resultFolder(QStringLiteral("贴图")) + QStringLiteral("/p.xml")), pXml);
            QVERIFY(!QFileInfo::exists(strF + QStringLiteral("/p.jpg")));
            QVERIFY(!QFileInfo::exists(strF + QStringLiteral("/p.xml")));
            QVERIFY(QFileInfo::exists(strF + QStringLiteral("/q.jpg")));
        }
    }

    void settingsDialogStoresChoiceAndShowsItWhenReopened()
    {
        makeWindow();
        bool bSeen = false;
        onModal<haveTitleMoveWidget>(
            [&](haveTitleMoveWidget *pFrame) {
                // The settings page sits inside a titled frame, and the frame is the modal widget
                // the poll finds.
                auto *pDialog = pFrame->findChild<paramDlg *>();
                QVERIFY(pDialog);
                QCOMPARE(pFrame->size(), QSize(1000, 600));
                QTableWidget *pNav = pDialog->navigationTable();
                // Row 2 of the navigation table opens the filter page.
                QTest::mouseClick(pNav->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  pNav->visualItemRect(pNav->item(2, 0)).center());
                // Pose button 2 and truncated button 1; after the reload below they read back as
                // "Rear" and "1".
                QTest::mouseClick(pDialog->filterPage()->poseGroup()->button(2), Qt::LeftButton);
                QTest::mouseClick(pDialog->filterPage()->truncatedGroup()->button(1), Qt::LeftButton);
                QTest::mouseClick(pDialog->okButton(), Qt::LeftButton);
            },
            &bSeen);
        // The title bar builds this button hidden; its click is what the window listens to.
        title()->configButton()->click();
        QVERIFY(bSeen);
        QCOMPARE(notices(), QStringList({QStringLiteral("参数设置成功")}));

        // A fresh start reads the file; the reopened dialog shows the choice checked.
        resetStoresForTest();
        // The stored values come from the settings file the dialog wrote, since the stores were
        // just reset.
        QCOMPARE(gCategoryPropertyXml->valueByName(QStringLiteral("pose")), QStringLiteral("Rear"));
        QCOMPARE(gCategoryPropertyXml->valueByName(QStringLiteral("truncated")), QStringLiteral("1"));
        bSeen = false;
        int iPose = -1;
        int iTruncated = -1;
        onModal<haveTitleMoveWidget>(
            [&](haveTitleMoveWidget *pFrame) {
                auto *pDialog = pFrame->findChild<paramDlg *>();
                iPose = pDialog->filterPage()->poseGroup()->checkedId();
                iTruncated = pDialog->filterPage()->truncatedGroup()->checkedId();
                // The ids are read before the frame is closed through its title bar.
                QTest::mouseClick(pFrame->titleBar()->closeButton(), Qt::LeftButton);
            },
            &bSeen);
        title()->configButton()->click();
        QVERIFY(bSeen);
        // The reopened dialog checks the same ids that were clicked before.
        QCOMPARE(iPose, 2);
        QCOMPARE(iTruncated, 1);
    }
};

QTEST_MAIN(tst_batchcommands)
#include "tst_batchcommands.moc"
