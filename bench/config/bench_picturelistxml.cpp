#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <benchmark/benchmark.h>

#include <memory>

#include "config/initpicturelistxml.h"
#include "core/appfolder.h"

namespace {
constexpr int kEntries = 50000;
constexpr int kLookups = 10000;

// An application folder holding a journal of kEntries entries in the program's layout:
// entry i is picture p<i>.jpg of folder /pictures/batch<i/200>, copied as c<i>.jpg.
class JournalFixture
{
public:
    JournalFixture()
    {
        setAppFolderOverride(m_dir.path());
        QDir().mkpath(m_dir.path() + QStringLiteral("/data/log"));
        QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<picturesData>\n";
        content.reserve(kEntries * 200);
        for (int i = 0; i < kEntries; ++i) {
            const QByteArray number = QByteArray::number(i);
            content += "    <pictureInfo dateTime=\"2026-12-12\" path=\"/pictures/batch" + QByteArray::number(i / 200)
                + "\" jpgName=\"p" + number + ".jpg\" xmlName=\"p" + number + ".xml\" newName=\"c" + number
                + ".jpg\" newNamePath=\"/app/results/20261212/新增\"/>\n";
        }
        content += "</picturesData>\n";
        QFile file(m_dir.path() + QStringLiteral("/data/log/pictureConfig.xml"));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    ~JournalFixture() { clearAppFolderOverride(); }

private:
    QTemporaryDir m_dir;
};

// 10,000 questions as the picture list asks them: a third by source location, a third
// by copy location, a third for pictures never filed.
QVector<QPair<QString, QString>> questions()
{
    QVector<QPair<QString, QString>> list;
    list.reserve(kLookups);
    for (int i = 0; i < kLookups; ++i) {
        const int iEntry = (i * 7919) % kEntries;
        switch (i % 3) {
        case 0:
            list.append({QStringLiteral("/pictures/batch%1").arg(iEntry / 200), QStringLiteral("p%1.jpg").arg(iEntry)});
            break;
        case 1:
            list.append({QStringLiteral("/app/results/20261212/新增"), QStringLiteral("c%1.jpg").arg(iEntry)});
            break;
        default:
            list.append({QStringLiteral("/pictures/new"), QStringLiteral("p%1.jpg").arg(iEntry)});
            break;
        }
    }
    return list;
}

void BM_ContainsPicture10kOf50k(benchmark::State &state)
{
    JournalFixture fixture;
    initPictureListXml journal;
    const QVector<QPair<QString, QString>> list = questions();
    int iFound = 0;
    for (auto _ : state) {
        iFound = 0;
        for (const auto &question : list)
            iFound += journal.containsPicture(question.first, question.second) ? 1 : 0;
        benchmark::DoNotOptimize(iFound);
    }
    state.counters["found"] = iFound;
    state.counters["entries"] = journal.pictureList().size();
}
BENCHMARK(BM_ContainsPicture10kOf50k)->Unit(benchmark::kMicrosecond);

void BM_SaveJournal50k(benchmark::State &state)
{
    JournalFixture fixture;
    initPictureListXml journal;
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.saveXml());
    state.counters["bytes"] = QFileInfo(journal.filePath()).size();
}
BENCHMARK(BM_SaveJournal50k)->Unit(benchmark::kMillisecond);

// Start-up: reading the journal and building its index (target: under 100 ms). Freeing
// it again, which only exit does, is left out of the time.
void BM_LoadJournal50k(benchmark::State &state)
{
    JournalFixture fixture;
    for (auto _ : state) {
        auto *pJournal = new initPictureListXml;
        benchmark::DoNotOptimize(pJournal->pictureList().size());
        state.PauseTiming();
        delete pJournal;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadJournal50k)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
