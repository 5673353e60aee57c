// Speed of the picture list on big folders, on the real main window offscreen: a folder of
// VOCDESK_BENCH_PICTURES tiny JPEG files (default 20,000; VOCDESK_BENCH_EMPTY=1 makes them
// empty files, only the first one a picture), every other one of the first 20,000 in a
// 50,000-entry journal. Measures "浏览" up to the table shown and the first row chosen
// (picture on the canvas), and one toggle of the unlabelled-only filter.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/myscene.h"
#include "core/appfolder.h"
#include "core/initdata.h"
#include "ui/filetableview.h"
#include "ui/filewidget.h"
#include "ui/mainwidget.h"
#include "ui/modalseam.h"

namespace {

// Reads a positive whole number from the environment. An unset, unparsable, zero or negative value
// gives the default, so VOCDESK_BENCH_PICTURES=0 still gives 20,000 pictures.
int envInt(const char *pName, int iDefault)
{
    bool bOk = false;
    const int iValue = qEnvironmentVariableIntValue(pName, &bOk);
    return bOk && iValue > 0 ? iValue : iDefault;
}

const int kPictures = envInt("VOCDESK_BENCH_PICTURES", 20000);
const bool kEmptyFiles = envInt("VOCDESK_BENCH_EMPTY", 0) == 1;
// Journal entry i names picture 2i, so entries point into the folder only up to half the pictures
// and at most 10,000. With 20,000 pictures, entries 0 to 9,999 name pictures 0, 2, ..., 19,998;
// with 5,000 pictures only 2,500 entries do.
const int kJournaled = qMin(10000, kPictures / 2);
// The journal keeps 50,000 entries whatever the folder size; entries from kJournaled on name
// pictures of other folders.
const int kJournalEntries = 50000;

// True only when the file opened and every byte went out; an existing file is truncated. Callers
// here ignore the result.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString pictureName(int i)
{
    // Padded to seven digits so that names sort in number order: picture 42 is pic_0000042.jpg.
    return QStringLiteral("pic_%1.jpg").arg(i, 7, 10, QLatin1Char('0'));
}

// The application folder with a small configuration, the picture folder and the journal.
struct BigFolder
{
    QTemporaryDir appDir;
    QString folder;

    BigFolder()
    {
        // Set before any path below is built, and before the window reads its configuration, so
        // everything lives in the temporary folder.
        setAppFolderOverride(appDir.path());
        QDir root(appDir.path());
        root.mkpath(QStringLiteral("data/featureConfig"));
        root.mkpath(QStringLiteral("data/systemConfig"));
        root.mkpath(QStringLiteral("data/log"));
        root.mkpath(QStringLiteral("data/pic"));
        root.mkpath(QStringLiteral("log"));
        writeFile(appDir.filePath(QStringLiteral("data/featureConfig/featureCategory.xml")),
                  QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feature>\n"
                                    "    <c name=\"行人\" tag=\"person\" color=\"#E6194B\"/>\n"
                                    "    <c name=\"汽车\" tag=\"car\" color=\"#3CB44B\"/>\n</feature>\n"));

        // One 8 x 8 grey JPEG is encoded once in memory and reused as the default picture and as
        // every picture file, so 20,000 files cost a single encoding.
        QImage tiny(8, 8, QImage::Format_RGB32);
        tiny.fill(Qt::gray);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        tiny.save(&buffer, "JPG");
        writeFile(appDir.filePath(QStringLiteral("data/pic/dufaultPic.jpg")), jpeg);

        folder = appDir.filePath(QStringLiteral("big folder"));
        root.mkpath(folder);
        for (int i = 0; i < kPictures; ++i)
            writeFile(folder + QLatin1Char('/') + pictureName(i), kEmptyFiles && i > 0 ? QByteArray() : jpeg);

        // Every other picture of the folder is journaled; the rest of the journal is elsewhere.
        QByteArray journal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<picturesData>\n";
        const QByteArray folderUtf8 = folder.toUtf8();
        for (int i = 0; i < kJournalEntries; ++i) {
            const bool bHere = i < kJournaled;
            // Entries that are not in the folder spread over 97 other folders, /data/other/0 to
            // /data/other/96, by i % 97.
            const QByteArray path = bHere ? folderUtf8 : QByteArray("/data/other/") + QByteArray::number(i % 97);
            const QByteArray name = bHere ? pictureName(2 * i).toUtf8() : "other_" + QByteArray::number(i) + ".jpg";
            journal += "    <pictureInfo dateTime=\"2026-01-01\" path=\"" + path + "\" jpgName=\"" + name
                + "\" xmlName=\"\" newName=\"20260101_000000000000_" + QByteArray::number(i) + ".jpg\" newNamePath=\""
                + appDir.path().toUtf8() + "/results/20260101/新增\"/>\n";
        }
        journal += "</picturesData>\n";
        writeFile(appDir.filePath(QStringLiteral("data/log/pictureConfig.xml")), journal);
    }
};

BigFolder *bigFolder()
{
    // Built on the first call and never deleted, so the temporary directory stays in place for the
    // whole run, and the window built on it can rely on it.
    static BigFolder *folder = new BigFolder;
    return folder;
}

mainWidget *window()
{
    // Runs once. Building the folder first sets the application folder before the window exists.
    // The folder hook makes the browse dialog answer the big folder. Every message is answered
    // with false, so no dialog blocks the run.
    static mainWidget *w = [] {
        bigFolder();
        modalSeam::instance().folderHook = [](QWidget *, const QString &, const QString &) {
            return bigFolder()->folder;
        };
        modalSeam::instance().messageHook = [](modalSeam::MessageKind, const QString &) { return false; };
        auto *created = new mainWidget;
        created->show();
        // A window that was not exposed only prints a warning; the benchmarks still run.
        if (!QTest::qWaitForWindowExposed(created))
            fprintf(stderr, "the main window was not exposed\n");
        return created;
    }();
    return w;
}

void pressFirstRow(fileWidget *list)
{
    fileTableView *table = list->table();
    // Presses and releases at the centre of column 1 of row 0, as a real click on the first row
    // would.
    const QPoint pos = table->visualRect(table->cell(0, 1)).center();
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

void settle(QWidget *w)
{
    // Serves pending events, then paints at once, so the paint is part of the measured time.
    QCoreApplication::processEvents();
    w->repaint();
}

// The longest time the GUI thread went without serving a 10 ms timer: how long the window
// could not paint.
class stallWatch
{
public:
    stallWatch()
    {
        // Each timeout records the time since the previous one. A click that keeps the thread busy
        // for 330 ms between two timeouts gives 330.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_iLongest = qMax(m_iLongest, m_clock.restart());
        });
        m_timer.start(10);
        m_clock.start();
    }
    // Also counts the time since the last timeout, so a stall still running when read is measured.
    // Right after click() returns this is at least the time the click kept the thread.
    qint64 longest() const { return qMax(m_iLongest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_iLongest = 0;
};

void BM_BrowseToFirstRowChosen(benchmark::State &state)
{
    mainWidget *w = window();
    fileWidget *list = w->pictureList();
    qint64 iLongestStall = 0;
    for (auto _ : state) {
        stallWatch watch;
        list->browseButton()->click();
        iLongestStall = qMax(iLongestStall, watch.longest());
        settle(w);
        pressFirstRow(list);
        settle(w);
        // The iteration fails unless every file was listed and the first row put a picture on the
        // canvas.
        if (!w->scene()->isPictureShown() || list->records().size() != kPictures)
            state.SkipWithError("the folder was not listed or the first picture not shown");
    }
    state.counters["rows"] = list->table()->rowCount();
    state.counters["longestStallMs"] = double(iLongestStall);
}
// Wall time, with the CPU time of the whole process as a counter. Five iterations browse the same
// folder again on the same window.
BENCHMARK(BM_BrowseToFirstRowChosen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

void BM_ToggleUnlabelledOnly(benchmark::State &state)
{
    mainWidget *w = window();
    fileWidget *list = w->pictureList();
    // When this benchmark runs alone, the list is filled once here, outside the timed loop.
    if (list->records().size() != kPictures) {
        list->browseButton()->click();
        settle(w);
    }
    for (auto _ : state) {
        // Each iteration toggles the filter once, so the iterations alternate between on and off.
        // Ten of them end with the box as it began.
        list->unlabelledOnlyBox()->click();
        settle(w);
    }
    state.counters["rows"] = list->table()->rowCount();
}
BENCHMARK(BM_ToggleUnlabelledOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Always offscreen, set before QApplication reads the platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QElapsedTimer setup;
    setup.start();
    // Writing the folder and building the window are timed apart, and both happen before any
    // benchmark, so neither counts in a benchmark's time.
    bigFolder();
    const qint64 iFolderMs = setup.restart();
    window();
    fprintf(stderr, "setup: folder and journal written in %lld ms; main window with the journal built in %lld ms\n",
            static_cast<long long>(iFolderMs), static_cast<long long>(setup.elapsed()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
