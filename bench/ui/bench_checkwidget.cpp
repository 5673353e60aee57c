#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/appfolder.h"
#include "workspace/stores.h"
#include "ui/checkwidget.h"
#include "ui/modalseam.h"

namespace {
// Measures the longest time the GUI thread stays away from its event loop, with a 2 ms timer.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { m_iLongest = std::max(m_iLongest, m_since.restart()); });
        m_since.start();
        m_timer.start();
    }
    qint64 longest() const { return std::max(m_iLongest, m_since.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_iLongest = 0;
};

// Runs the event loop as the program's own would, deferred deletions included.
void waitForThumbnails(const checkWidget &window)
{
    do {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (window.isLoadingThumbnails());
}

QString makeCropFolder(const QString &strRoot, int iCount)
{
    const QString strCrop = strRoot + QStringLiteral("/F/crop/car");
    QDir().mkpath(strCrop);
    QImage crop(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < crop.height(); ++y) {
        for (int x = 0; x < crop.width(); ++x)
            crop.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    for (int i = 1; i <= iCount; ++i)
        crop.save(strCrop + QStringLiteral("/p%1_%2.jpg").arg(i / 3).arg(i), "JPG");
    return strCrop;
}
}

// Opening a crop folder of 2,000 cut-out pictures (320 x 200) in the crop check window,
// offscreen, from the click on "浏览" until every cell on screen shows its thumbnail. The
// fixed 300 ms search pause is part of the time. Counter: the longest stall of the GUI thread.
static void BM_CropCheckOpen(benchmark::State &state)
{
    QTemporaryDir appDir;
    setAppFolderOverride(appDir.path());
    createStores();
    const QString strCrop = makeCropFolder(appDir.path(), static_cast<int>(state.range(0)));
    modalSeam::instance().folderHook = [strCrop](QWidget *, const QString &, const QString &) { return strCrop; };

    qint64 iLongestStall = 0;
    for (auto _ : state) {
        checkWidget window;
        window.resize(1706, 1000);
        window.show();
        QApplication::processEvents();
        StallProbe probe;
        QElapsedTimer whole;
        whole.start();
        window.onSelPicClicked();
        waitForThumbnails(window);
        state.SetIterationTime(static_cast<double>(whole.nsecsElapsed()) / 1e9);
        iLongestStall = std::max(iLongestStall, probe.longest());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(iLongestStall);
    modalSeam::instance().reset();
    resetStoresForTest();
    clearAppFolderOverride();
}
BENCHMARK(BM_CropCheckOpen)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Scrolling page by page through the same 2,000 crops, waiting on every page until its
// thumbnails are shown. Counter: the longest stall of the GUI thread.
static void BM_CropCheckScrollThrough(benchmark::State &state)
{
    QTemporaryDir appDir;
    setAppFolderOverride(appDir.path());
    createStores();
    const QString strCrop = makeCropFolder(appDir.path(), static_cast<int>(state.range(0)));
    modalSeam::instance().folderHook = [strCrop](QWidget *, const QString &, const QString &) { return strCrop; };
    checkWidget window;
    window.resize(1706, 1000);
    window.show();
    window.onSelPicClicked();
    waitForThumbnails(window);

    qint64 iLongestStall = 0;
    for (auto _ : state) {
        QScrollBar *pBar = window.table()->verticalScrollBar();
        pBar->setValue(0);
        waitForThumbnails(window);
        StallProbe probe;
        QElapsedTimer whole;
        whole.start();
        while (pBar->value() < pBar->maximum()) {
            pBar->setValue(pBar->value() + pBar->pageStep());
            waitForThumbnails(window);
        }
        state.SetIterationTime(static_cast<double>(whole.nsecsElapsed()) / 1e9);
        iLongestStall = std::max(iLongestStall, probe.longest());
    }
    state.counters["longest_stall_ms"] = static_cast<double>(iLongestStall);
    modalSeam::instance().reset();
    resetStoresForTest();
    clearAppFolderOverride();
}
BENCHMARK(BM_CropCheckScrollThrough)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
