// Speed of the batch engines, against the floor of decoding the same pictures:
//  - BM_DecodeFloor: decoding the generated 1920 x 1080 JPEGs alone, on one core
//    (VOCDESK_BENCH_PICTURES of them, default 200);
//  - BM_PostProcess/N: the whole post-processing run over the same tree with N workers (5
//    boxes each: labels files, picture copies, crops, log lines, removal of the previous
//    run's trees), with the CPU time of every thread and the peak resident memory of the run;
//  - BM_BatchAnnotate1000: batch annotation of 1,000 pictures against a 50,000-entry journal;
//  - BM_CopyAndAnnotateFloor1000: copying the same 1,000 pictures and writing their
//    annotation files alone, flushed to the disk as filing does (argument 1) and without
//    the flushes (argument 0), which shows what the fsync per filing costs.
// After the runs the ratios post-processing / decoding floor (targets: at most 0.8 with 2
// workers; 2 workers at least 1.8 x as fast as 1) and batch annotation / copy floor (target:
// at most 2) are printed.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <sys/resource.h>

#include "annotation/initsignpicturexml.h"
#include "core/replacefile.h"
#include "batch/batchannotateengine.h"
#include "batch/picoperate.h"
#include "batch/postprocessengine.h"
#include "core/appfolder.h"
#include "core/logwriter.h"
#include "core/pictureinfo.h"
#include "workspace/stores.h"

namespace {
// An unset, non-numeric, zero or negative VOCDESK_BENCH_PICTURES gives 200: "abc" leaves bOk
// false, and "0" fails the iCount > 0 test.
int picturesFromEnvironment()
{
    bool bOk = false;
    const int iCount = qEnvironmentVariableIntValue("VOCDESK_BENCH_PICTURES", &bOk);
    return bOk && iCount > 0 ? iCount : 200;
}
// Set once before main runs, so every benchmark and every ratio main prints use the same number of
// pictures.
const int kPictures = picturesFromEnvironment();
// Boxes per annotation file; the tags cycle through the five names in annotation(), so each file
// has one box of each tag.
constexpr int kBoxes = 5;
constexpr int kAnnotatePictures = 1000;
constexpr int kJournalEntries = 50000;

// Creates the parent folders first; true only when the file opened and every byte was written.
bool writeFile(const QString &strPath, const QByteArray &data)
{
    // section(..., 0, -2) drops the last path element, so "/t/app/data/a.xml" gives "/t/app/data".
    QDir().mkpath(strPath.section(QLatin1Char('/'), 0, -2));
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A photograph-like picture: gradients, shapes and noise, so that JPEG decoding costs what
// it costs on real pictures.
QImage makePicture(int iWidth, int iHeight, QRandomGenerator &random)
{
    // Each pixel is a red gradient across, a green gradient down and a slower diagonal blue ramp,
    // all shifted by one noise value in 0..23. The & 0xff wraps a sum past 255: for red at x =
    // 1919 of 1920 with noise 20, 254 + 20 = 274 is kept as 18.
    QImage image(iWidth, iHeight, QImage::Format_RGB32);
    for (int y = 0; y < iHeight; ++y) {
        QRgb *pLine = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < iWidth; ++x) {
            const int iNoise = int(random.bounded(24));
            pLine[x] = qRgb((x * 255 / iWidth + iNoise) & 0xff, (y * 255 / iHeight + iNoise) & 0xff,
                            ((x + y) / 8 + iNoise) & 0xff);
        }
    }
    // Thirty filled ellipses of random colour, 40 to 339 pixels across, add hard edges on top of
    // the gradients.
    QPainter painter(&image);
    for (int i = 0; i < 30; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        painter.drawEllipse(int(random.bounded(iWidth)), int(random.bounded(iHeight)), 40 + int(random.bounded(300)),
                            40 + int(random.bounded(300)));
    }
    return image;
}

// Builds a VOC-style annotation text for the named picture, holding kBoxes objects, and returns it
// as UTF-8.
QByteArray annotation(const QString &strName, int iWidth, int iHeight, QRandomGenerator &random)
{
    static const char *const tags[] = {"person", "car", "bus", "bicycle", "sign"};
    QString strText = QStringLiteral("<annotation><folder>VOC2007</folder><filename>%1</filename><size><width>%2</width>"
                                     "<height>%3</height><depth>3</depth></size><segmented/>")
                          .arg(strName).arg(iWidth).arg(iHeight);
    for (int i = 0; i < kBoxes; ++i) {
        // A box side is 60 plus less than a fifth of the picture, and its corner is drawn so the
        // box ends inside the picture. At 1920 wide, iBoxWidth lies in 60..443 and iX + iBoxWidth
        // is at most 1919.
        const int iBoxWidth = 60 + int(random.bounded(iWidth / 5));
        const int iBoxHeight = 60 + int(random.bounded(iHeight / 5));
        const int iX = int(random.bounded(iWidth - iBoxWidth));
        const int iY = int(random.bounded(iHeight - iBoxHeight));
        strText += QStringLiteral("<object><name>%1</name><pose>Unspecified</pose><truncated>0</truncated>"
                                  "<difficult>0</difficult><occluded>0</occluded><bndbox><xmin>%2</xmin><ymin>%3</ymin>"
                                  "<xmax>%4</xmax><ymax>%5</ymax></bndbox></object>")
                       .arg(QLatin1String(tags[i % 5]))
                       .arg(iX).arg(iY).arg(iX + iBoxWidth).arg(iY + iBoxHeight);
    }
    return (strText + QStringLiteral("</annotation>")).toUtf8();
}

// The application folder with the shipped configuration, the post-processing tree and the
// batch annotation folder, made once.
class BenchData
{
public:
    BenchData()
    {
        // Set first, because the log folder, the copied data and the annotation folder below are
        // all made under appDir().
        setAppFolderOverride(appDir());
        ensureFolder(appDir() + QStringLiteral("/log"));
        copyShippedData();
        // A fixed seed, so every run generates the same pictures, boxes and colours, and results
        // can be compared between runs.
        QRandomGenerator random(20261212);

        for (int i = 0; i < kPictures; ++i) {
            // Pictures are spread over four subfolders in turn: picture 6 lands in part2 as
            // p0006.jpg, with p0006.xml beside it.
            const QString strFolder = treeDir() + QStringLiteral("/part%1").arg(i % 4);
            const QString strName = QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            QDir().mkpath(strFolder);
            makePicture(1920, 1080, random).save(strFolder + QLatin1Char('/') + strName, "JPG");
            writeFile(strFolder + QStringLiteral("/p%1.xml").arg(i, 4, 10, QLatin1Char('0')),
                      annotation(strName, 1920, 1080, random));
            // BM_DecodeFloor reads exactly these files.
            m_pictures << strFolder + QLatin1Char('/') + strName;
        }

        // One 640 x 480 picture is saved under all kAnnotatePictures names. Each copy then costs
        // the same, while the annotation files differ.
        const QImage small = makePicture(640, 480, random);
        for (int i = 0; i < kAnnotatePictures; ++i) {
            const QString strName = QStringLiteral("a%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            small.save(annotateDir() + QLatin1Char('/') + strName, "JPG");
            writeFile(annotateDir() + QStringLiteral("/a%1.xml").arg(i, 4, 10, QLatin1Char('0')),
                      annotation(strName, 640, 480, random));
        }

        // Built once and written again before each annotation run. The entries are spread 200 to a
        // path: entry 4321 has path /pictures/batch21 and the names p4321.jpg, p4321.xml and
        // c4321.jpg.
        QByteArray journal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<picturesData>\n";
        for (int i = 0; i < kJournalEntries; ++i) {
            const QByteArray number = QByteArray::number(i);
            journal += "    <pictureInfo dateTime=\"2026-01-01\" path=\"/pictures/batch" + QByteArray::number(i / 200)
                + "\" jpgName=\"p" + number + ".jpg\" xmlName=\"p" + number + ".xml\" newName=\"c" + number
                + ".jpg\" newNamePath=\"/results/20260101/正确\"/>\n";
        }
        m_journal = journal + "</picturesData>\n";
        // The shipped systemConfig.xml as copied, so that resetAnnotationState() can write it back
        // before each annotation run.
        m_systemConfig = readFile(appDir() + QStringLiteral("/data/systemConfig/systemConfig.xml"));
    }

    // Members are destroyed after this body, so the override is cleared before m_dir deletes the
    // folder it points to.
    ~BenchData() { clearAppFolderOverride(); }

    QString appDir() const { return m_dir.path() + QStringLiteral("/app"); }
    QString treeDir() const { return m_dir.path() + QStringLiteral("/tree"); }
    QString annotateDir() const { return m_dir.path() + QStringLiteral("/annotate"); }
    const QStringList &pictures() const { return m_pictures; }

    // A fresh journal of kJournalEntries entries, counter and results, and fresh stores.
    void resetAnnotationState() const
    {
        writeFile(appDir() + QStringLiteral("/data/log/pictureConfig.xml"), m_journal);
        writeFile(appDir() + QStringLiteral("/data/systemConfig/systemConfig.xml"), m_systemConfig);
        // Removes appDir()/results together with everything an earlier run put there.
        QDir(appDir() + QStringLiteral("/results")).removeRecursively();
        resetStoresForTest();
    }

private:
    // Returns an empty array when the file cannot be opened.
    static QByteArray readFile(const QString &strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Copies every file below the source tree's data folder into appDir()/data, keeping relative
    // paths; <source>/data/systemConfig/systemConfig.xml becomes
    // appDir()/data/systemConfig/systemConfig.xml. writeFile() makes the subfolders.
    void copyShippedData()
    {
        const QString strSource = QStringLiteral(VOCDESK_SOURCE_DIR) + QStringLiteral("/data");
        QDirIterator it(strSource, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strFile = it.next();
            writeFile(appDir() + QStringLiteral("/data/") + QDir(strSource).relativeFilePath(strFile), readFile(strFile));
        }
        // Needed before the constructor saves the small pictures here, because QImage::save does
        // not create folders.
        QDir().mkpath(annotateDir());
    }

    // Removed, together with everything in it, when BenchData is destroyed.
    QTemporaryDir m_dir;
    QStringList m_pictures;
    QByteArray m_journal;
    QByteArray m_systemConfig;
};

// Points at main's BenchData while the benchmarks run.
BenchData *gData = nullptr;
// Each benchmark stores its seconds per iteration here, and main reads them afterwards for the
// ratios. A value still at 0 means that benchmark did not run, and its line is skipped.
double gFloorSeconds = 0.0;
QMap<int, double> gPostProcessSeconds; // workers -> seconds per run
double gAnnotateSeconds = 0.0;
double gCopyFloorSeconds = 0.0;

// Peak resident memory since the last resetPeakMemory(), in MiB (Linux; 0 elsewhere).
void resetPeakMemory()
{
    // Writing "5" to clear_refs resets the kernel's peak resident size (VmHWM) to the current
    // size. Where the file cannot be opened, nothing is reset.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// CPU time of the whole process (every thread), user and system, in seconds.
double processCpuSeconds()
{
    // With RUSAGE_SELF the times cover every thread. For example, 2 s 500000 µs of user time and 1
    // s 250000 µs of system time give 3.75 s.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Returns the number on the /proc/self/status line that starts with pField, in kB: "VmHWM:\t
// 123456 kB" gives 123456. Returns 0 when the file or the line is missing.
double memoryKiB(const char *pField)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(pField))
            return line.mid(int(qstrlen(pField))).trimmed().split(' ').value(0).toDouble();
    }
    return 0.0;
}

// Times one decode of every tree picture per iteration. DoNotOptimize keeps the decode from being
// dropped, and the average time per pass becomes main's floor.
void BM_DecodeFloor(benchmark::State &state)
{
    QElapsedTimer timer;
    qint64 iNanoseconds = 0;
    for (auto _ : state) {
        timer.start();
        for (const QString &strPicture : gData->pictures()) {
            QImageReader reader(strPicture);
            QImage image;
            reader.read(&image);
            benchmark::DoNotOptimize(image.width());
        }
        iNanoseconds += timer.nsecsElapsed();
    }
    // For example, 3 iterations totalling 6e9 ns give 2 s per pass.
    gFloorSeconds = iNanoseconds / 1e9 / double(state.iterations());
    // The rate multiplies kPictures by the iterations and divides by the elapsed time, giving
    // pictures decoded per second.
    state.counters["pictures/s"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

// Each iteration runs the whole engine over the same tree, so every run after the first also
// replaces the trees the previous one left.
void BM_PostProcess(benchmark::State &state)
{
    resetStoresForTest();
    postProcessEngine engine;
    engine.setJobs(int(state.range(0)));
    // The resident size before the run is reported next to the peak, so the peak's growth over the
    // baseline is the run's own memory.
    const double dBeforeKiB = memoryKiB("VmRSS:");
    resetPeakMemory();
    const double dCpuBefore = processCpuSeconds();
    QElapsedTimer timer;
    qint64 iNanoseconds = 0;
    // Keeps the last iteration's outcome, so "pictures" reports what the final run found.
    PostProcessResult result;
    for (auto _ : state) {
        timer.start();
        result = engine.run(gData->treeDir());
        iNanoseconds += timer.nsecsElapsed();
    }
    // Keyed by worker count, so main can compare 1 and 2 workers.
    gPostProcessSeconds[int(state.range(0))] = iNanoseconds / 1e9 / double(state.iterations());
    state.counters["pictures/s"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pictures"] = result.iPictures;
    state.counters["rssBeforeMiB"] = dBeforeKiB / 1024.0;
    // CPU time of all threads per run; with 2 workers it can exceed the wall time per run.
    state.counters["cpuSecondsPerRun"] = (processCpuSeconds() - dCpuBefore) / double(state.iterations());
    state.counters["peakRssMiB"] = memoryKiB("VmHWM:") / 1024.0;
}
// Each Arg becomes state.range(0): one benchmark with 1 worker and one with 2.
BENCHMARK(BM_PostProcess)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

void BM_BatchAnnotate1000(benchmark::State &state)
{
    BatchAnnotateResult result;
    QElapsedTimer timer;
    qint64 iNanoseconds = 0;
    for (auto _ : state) {
        // Resetting the files and stores, loading the records and making the engine stay outside
        // the library's timing. The timer starts after them, so gAnnotateSeconds excludes them
        // too.
        state.PauseTiming();
        gData->resetAnnotationState();
        QList<PictureInfo> records;
        batchAnnotateEngine::loadFolder(gData->annotateDir(), records);
        batchAnnotateEngine engine;
        state.ResumeTiming();
        timer.start();
        result = engine.run(records);
        iNanoseconds += timer.nsecsElapsed();
    }
    gAnnotateSeconds = iNanoseconds / 1e9 / double(state.iterations());
    state.counters["pictures/s"] = benchmark::Counter(kAnnotatePictures, benchmark::Counter::kIsIterationInvariantRate);
    // From the last iteration only.
    state.counters["filed"] = result.iFiled;
}
// A fixed two iterations, because each one writes 1,000 pictures and needs a full reset first.
BENCHMARK(BM_BatchAnnotate1000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The floor batch annotation is compared with: for each picture, one copy and one annotation file
// beside it, without the engine's journal work. With argument 1 the copy is flushed and the
// annotation is written by writeAnnotation; with 0 both are plain unflushed copies.
void BM_CopyAndAnnotateFloor1000(benchmark::State &state)
{
    const bool bSynced = state.range(0) != 0;
    const QString strTarget = gData->appDir() + QStringLiteral("/floor");
    QElapsedTimer timer;
    qint64 iNanoseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied and made again outside the timing, so every iteration writes into an empty
        // folder.
        QDir(strTarget).removeRecursively();
        QDir().mkpath(strTarget);
        // One document serves every picture; readAnnotation loads each file into it before it is
        // written.
        initSignPictureXml doc;
        state.ResumeTiming();
        timer.start();
        for (int i = 0; i < kAnnotatePictures; ++i) {
            const QString strName = QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString strCopy = strTarget + QLatin1Char('/') + strName + QStringLiteral(".jpg");
            replaceFile::copy(gData->annotateDir() + QLatin1Char('/') + strName + QStringLiteral(".jpg"), strCopy,
                              bSynced ? replaceFile::Synced : replaceFile::Unsynced, nullptr);
            // Read in both variants, so they pay the same parsing and differ only in how the files
            // are written.
            picOperate::readAnnotation(doc, gData->annotateDir() + QLatin1Char('/') + strName + QStringLiteral(".xml"));
            if (bSynced) {
                // The size matches the 640 x 480 pictures.
                picOperate::writeAnnotation(doc, strCopy, QSize(640, 480));
            } else {
                // Annotation files are always flushed; unflushed, a file of the same size is written.
                replaceFile::copy(gData->annotateDir() + QLatin1Char('/') + strName + QStringLiteral(".xml"),
                                  strCopy.left(strCopy.size() - 3) + QStringLiteral("xml"), replaceFile::Unsynced, nullptr);
            }
        }
        iNanoseconds += timer.nsecsElapsed();
    }
    // Only the flushed variant is the floor for main's ratio; the unflushed one shows the cost of
    // flushing only through its own time.
    if (bSynced)
        gCopyFloorSeconds = iNanoseconds / 1e9 / double(state.iterations());
    state.counters["pictures/s"] = benchmark::Counter(kAnnotatePictures, benchmark::Counter::kIsIterationInvariantRate);
}
// The flushed variant runs first.
BENCHMARK(BM_CopyAndAnnotateFloor1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(logMessageHandler);
    // Initialize takes the library's own flags out of argv; any argument left over is reported,
    // and main exits with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::fprintf(stderr, "generating %d pictures of 1920 x 1080 and %d of 640 x 480 ...\n", kPictures, kAnnotatePictures);
    // Generated before any benchmark and outside every timing. With the default counts this is 200
    // large and 1,000 small JPEGs.
    BenchData data;
    gData = &data;
    // Stores made for the application folder before the first benchmark; BM_PostProcess and
    // resetAnnotationState() reset them again.
    resetStoresForTest();
    benchmark::RunSpecifiedBenchmarks();
    // One line per worker count that ran, printed only if the floor ran too. For example, 200
    // pictures in 4 s against a 5 s floor print 50.0 pictures/s, 40.0 pictures/s and ratio 0.80.
    for (auto it = gPostProcessSeconds.constBegin(); it != gPostProcessSeconds.constEnd(); ++it) {
        if (gFloorSeconds > 0.0 && it.value() > 0.0) {
            std::printf("post-processing with %d worker(s): %.1f pictures/s, decoding alone: %.1f pictures/s, "
                        "ratio %.2f x the floor\n",
                        it.key(), kPictures / it.value(), kPictures / gFloorSeconds, it.value() / gFloorSeconds);
        }
    }
    // A missing key gives 0 and skips the line; runs of 8 s and 4 s print 2.00 x.
    if (gPostProcessSeconds.value(1) > 0.0 && gPostProcessSeconds.value(2) > 0.0)
        std::printf("2 workers are %.2f x as fast as 1\n", gPostProcessSeconds.value(1) / gPostProcessSeconds.value(2));
    if (gAnnotateSeconds > 0.0 && gCopyFloorSeconds > 0.0) {
        std::printf("batch annotation of %d against %d entries: %.0f ms, copying and writing the annotation files "
                    "alone: %.0f ms, ratio %.2f x\n",
                    kAnnotatePictures, kJournalEntries, gAnnotateSeconds * 1000, gCopyFloorSeconds * 1000,
                    gAnnotateSeconds / gCopyFloorSeconds);
    }
    // Cleared before data goes out of scope, so nothing is left pointing at the destroyed
    // BenchData.
    gData = nullptr;
    return 0;
}
