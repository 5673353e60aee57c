/*
 * Times three canvas costs: decoding a 4000 x 3000 JPEG alone, showing it in a viewWidget until
 * the view has painted, and one mouse move of the guide line with its repaint. A single
 * CanvasBench, made on first use, owns the temporary application folder, the generated picture and
 * the shown widget with its boxes. A PaintCounter on the view's viewport counts paint events, so
 * each benchmark can show that the measured step really painted. main chooses the offscreen
 * platform unless one is already set.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/myscene.h"
#include "canvas/myview.h"
#include "canvas/redoundooperation.h"
#include "canvas/viewwidget.h"
#include "core/appfolder.h"
#include "core/initdata.h"
#include "workspace/stores.h"

namespace {

constexpr int kPictureWidth = 4000;
constexpr int kPictureHeight = 3000;
constexpr int kViewWidth = 1400;
constexpr int kViewHeight = 900;
constexpr int kBoxes = 12;

// Counts the paint events a widget receives, to show that each measured step painted.
class PaintCounter : public QObject
{
public:
    // Read before and after a step; the difference is that step's paints.
    int iPaints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++iPaints;
        // Returns false, so the event still reaches the viewport and the paint happens.
        return false;
    }
};

// A shown canvas of kViewWidth x kViewHeight with a few boxes, and a generated
// kPictureWidth x kPictureHeight JPEG with photo-like content (gradients and noise), so
// decoding costs what a camera picture costs.
class CanvasBench
{
public:
    static CanvasBench &instance()
    {
        // Built on the first call, which comes before the first benchmark's timed loop, and kept
        // until exit.
        static CanvasBench bench;
        return bench;
    }

    QString picturePath;
    std::unique_ptr<viewWidget> container;
    PaintCounter counter;

private:
    CanvasBench()
    {
        // Set before createStores(), so the stores are created with the temporary folder as the
        // application folder.
        setAppFolderOverride(m_dir.path());
        QDir().mkpath(m_dir.path() + QStringLiteral("/data/featureConfig"));
        createStores();

        QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        QRandomGenerator random(42);
        for (int y = 0; y < kPictureHeight; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < kPictureWidth; ++x) {
                const int iNoise = int(random.bounded(48));
                line[x] = qRgb((x * 255 / kPictureWidth + iNoise) & 0xff, (y * 255 / kPictureHeight + iNoise) & 0xff,
                               ((x + y) / 32 + iNoise) & 0xff);
            }
        }
        picturePath = m_dir.path() + QStringLiteral("/picture.jpg");
        // Saved at quality 90.
        image.save(picturePath, "JPG", 90);

        container.reset(new viewWidget(nullptr));
        container->resize(kViewWidth, kViewHeight);
        container->show();
        // Lets the shown widget lay out and paint once before the counter is installed, so those
        // first paints are never counted.
        QApplication::processEvents();
        container->view()->viewport()->installEventFilter(&counter);
        container->scene()->onSetShowPic(picturePath);
        for (int i = 0; i < kBoxes; ++i) {
            CurrentBoxInfo box;
            box.setTexts(QStringLiteral("box"), QStringLiteral("Unspecified"), QStringLiteral("0"), QStringLiteral("0"),
                         QStringLiteral("0"));
            box.setRect(50 + 100 * i, 80 + 50 * i, 200 + 100 * i, 300 + 50 * i);
            container->scene()->addBox(box, false, true);
        }
        // Handles the updates from loading the picture and adding the boxes before any benchmark
        // starts.
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
};

void BM_DecodeOnly(benchmark::State &state)
{
    CanvasBench &bench = CanvasBench::instance();
    for (auto _ : state) {
        QImageReader reader(bench.picturePath);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// From onSetShowPic to the view having painted the new picture; the decode of the same
// file alone is timed in the same iteration and reported as decode_ms and ratio.
void BM_ShowPictureUntilPainted(benchmark::State &state)
{
    CanvasBench &bench = CanvasBench::instance();
    myScene *scene = bench.container->scene();
    QWidget *viewport = bench.container->view()->viewport();
    double dDecodeSeconds = 0.0;
    double dShowSeconds = 0.0;
    int iPaints = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            QImageReader reader(bench.picturePath);
            QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
        }
        dDecodeSeconds += timer.nsecsElapsed() * 1e-9;

        const int iPaintsBefore = bench.counter.iPaints;
        timer.restart();
        scene->onSetShowPic(bench.picturePath);
        // repaint() paints at once, so the timed span ends only after the viewport has painted;
        // update() would only schedule the paint.
        viewport->repaint();
        const double dShow = timer.nsecsElapsed() * 1e-9;
        dShowSeconds += dShow;
        iPaints += bench.counter.iPaints - iPaintsBefore;
        // With UseManualTime, only the show span is the iteration's time; the decode measured just
        // before it is left out.
        state.SetIterationTime(dShow);
    }
    const double dIterations = double(state.iterations());
    state.counters["decode_ms"] = dDecodeSeconds * 1e3 / dIterations;
    state.counters["show_ms"] = dShowSeconds * 1e3 / dIterations;
    // Show time over decode time: 300 ms against 200 ms gives 1.5.
    state.counters["ratio"] = dShowSeconds / dDecodeSeconds;
    // Paints per iteration; 1 or more shows that each show reached the viewport.
    state.counters["paints"] = iPaints / dIterations;
}

// One guide-line move as the mouse makes it (a move event on the viewport without a
// button) and the repaint it causes.
void BM_GuideMoveWithRepaint(benchmark::State &state)
{
    CanvasBench &bench = CanvasBench::instance();
    QWidget *viewport = bench.container->view()->viewport();
    bench.container->scene()->onSetShowPic(bench.picturePath);
    QApplication::processEvents();
    const int iPaintsBefore = bench.counter.iPaints;
    int i = 0;
    for (auto _ : state) {
        // Positions advance by 7 and 5 pixels and wrap inside a 20-pixel margin: i = 200 gives x =
        // 20 + 1400 % 1360 = 60 and y = 20 + 1000 % 860 = 160.
        const QPoint pos(20 + (i * 7) % (kViewWidth - 40), 20 + (i * 5) % (kViewHeight - 40));
        QMouseEvent event(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        // Delivers the repaint the move scheduled, inside the timed iteration.
        QApplication::processEvents();
        ++i;
    }
    state.counters["paints_per_move"] = double(bench.counter.iPaints - iPaintsBefore) / double(state.iterations());
    // The scene's last guide point shows that the moves reached the scene.
    state.counters["guide_x"] = bench.container->scene()->lastGuidePoint().x();
}

} // namespace

BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShowPictureUntilPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
// 1,000 moves per repetition, repeated three times to show the spread.
BENCHMARK(BM_GuideMoveWithRepaint)->Unit(benchmark::kMicrosecond)->Iterations(1000)->Repetitions(3);

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
