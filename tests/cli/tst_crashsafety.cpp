/*
 * Runs the built batch program as a child process and kills it, checking that interrupted runs
 * leave consistent state behind. Each slot starts in a fresh sandbox (init) holding an app folder
 * with config and 50 small source pictures, two in three with an annotation beside them, and their
 * SHA-1 hashes are taken before any run. The annotate slots kill runs after a random delay or
 * through an environment variable that ends the program after a given journal write. After each
 * kill they check that the journal XML and its log can be read and name copies that exist, then
 * let one run finish and compare sources, journal and results. The post-processing slot compares
 * every folder's process/ and crop/ output trees with old and new snapshots after each kill.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include "config/journallog.h"
#include "tests/support/configfixture.h"
#include "tests/support/programrun.h"
#include "tests/support/testsandbox.h"

namespace {
// Source pictures per sandbox; a finished run must journal and file exactly this many.
constexpr int kPictures = 50;

QString program()
{
    return TestSandbox::binDir() + QStringLiteral("/vocdesk-batch");
}

// Pictures in the post-processing tree, spread over folders f0, f1 and f2 by index modulo
// kTreeFolders.
constexpr int kTreePictures = 150;
constexpr int kTreeFolders = 3;

// One output tree (process or crop) of a folder: relative path -> content.
QMap<QString, QByteArray> outputTree(const QString &strFolder, const QString &strTree)
{
    return TestSandbox::treeContent(strFolder + QLatin1Char('/') + strTree);
}

// True when a folder named postprocess.staging, hidden or not, exists anywhere under the root. The
// post-processing test reads it as a run left unfinished.
bool hasStagingFolder(const QString &strRoot)
{
    QDirIterator it(strRoot, {QStringLiteral("postprocess.staging")}, QDir::Dirs | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext();
}
}

// The real vocdesk-batch annotate, ended with SIGKILL again and again (at random moments,
// and right after each write to the journal), then run to the end: every source is
// unchanged, every result whole, every picture journaled once and filed once, and the
// journal can be read after every kill.
class tst_crashsafety : public QObject
{
    Q_OBJECT

private:
    // Made afresh by init and dropped by cleanup, so each slot works on its own files.
    QScopedPointer<TestSandbox> m_sandbox;
    // Source path → SHA-1 of its bytes, taken in init before any run; the final check must find
    // the sources unchanged.
    QMap<QString, QByteArray> m_sourceHashes;

    QString app(const QString &strRelative) const { return m_sandbox->filePath(QStringLiteral("app/") + strRelative); }

    // Hashes every file under a folder, hidden ones included, keyed by full path, so an added,
    // removed or renamed file also breaks the comparison.
    QMap<QString, QByteArray> hashes(const QString &strFolder) const
    {
        QMap<QString, QByteArray> result;
        QDirIterator it(strFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strPath = it.next();
            result.insert(strPath, QCryptographicHash::hash(m_sandbox->readFile(strPath), QCryptographicHash::Sha1));
        }
        return result;
    }

    // Starts annotate over src with the sandbox's app folder and sends output to the null device.
    // A positive count sets the variable that makes the program stop after that many journal
    // writes; 0 leaves it unset. The process is parented to the test object, and callers hold it
    // in a QScopedPointer.
    QProcess *start(int iKillAfterWrites)
    {
        auto *pProcess = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (iKillAfterWrites > 0)
            environment.insert(QStringLiteral("VOCDESK_KILL_AFTER_JOURNAL_WRITES"), QString::number(iKillAfterWrites));
        pProcess->setProcessEnvironment(environment);
        pProcess->setStandardOutputFile(QProcess::nullDevice());
        pProcess->setStandardErrorFile(QProcess::nullDevice());
        pProcess->start(program(), {QStringLiteral("--app-dir"), app(QString()), QStringLiteral("annotate"),
                                    m_sandbox->filePath(QStringLiteral("src"))});
        return pProcess;
    }

    // The journal's entries (source path -> copy path) as pictureConfig.xml holds them.
    bool readJournal(QMap<QString, QString> &entries, int &iCount)
    {
        entries.clear();
        iCount = 0;
        const QString strFile = app(QStringLiteral("data/log/pictureConfig.xml"));
        // A missing journal reads as valid with no entries, since a kill before the first write
        // leaves none.
        if (!QFileInfo::exists(strFile))
            return true;
        QDomDocument doc;
        // XML that will not parse, or another root element, counts as unreadable and fails the
        // caller's check.
        if (!doc.setContent(m_sandbox->readFile(strFile)) || doc.documentElement().tagName() != QLatin1String("picturesData"))
            return false;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // iCount counts every element while the map keeps one entry per source, so a source
            // journaled twice shows as iCount above entries.size().
            ++iCount;
            entries.insert(e.attribute(QStringLiteral("path")) + QLatin1Char('/') + e.attribute(QStringLiteral("jpgName")),
                           e.attribute(QStringLiteral("newNamePath")) + QLatin1Char('/') + e.attribute(QStringLiteral("newName")));
        }
        return true;
    }

    // After a kill: the journal and its log can be read, and every entry's copy is there.
    void checkAfterKill(const QString &strRound)
    {
        QMap<QString, QString> entries;
        int iCount = 0;
        QVERIFY2(readJournal(entries, iCount), qPrintable(strRound));
        // Every line of the log must parse; any bad line fails the round.
        const JournalLogContent log = journalLog::parse(m_sandbox->readFile(app(QStringLiteral("data/log/pictureConfig.log"))));
        QVERIFY2(log.iBadLines == 0, qPrintable(strRound));
        // Every copy the journal names must already be on disk, so no entry may precede its file.
        for (const QString &strCopy : qAsConst(entries))
            QVERIFY2(QFileInfo(strCopy).isFile(), qPrintable(strRound + QLatin1Char(' ') + strCopy));
        // Done records in the log are held to the same rule.
        for (const JournalLogRecord &record : log.records) {
            if (record.kind == JournalLogRecord::Done)
                QVERIFY2(QFileInfo(record.info.newNamePath + QLatin1Char('/') + record.info.newName).isFile(),
                         qPrintable(strRound));
        }
    }

    // A run with no kill variable must end normally with exit 0 within two minutes. It then leaves
    // the end state: sources unchanged, 50 distinct journal entries, an empty log, and one picture
    // and one annotation per source.
    void runToTheEndAndCheck()
    {
        QScopedPointer<QProcess> process(start(0));
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);

        QCOMPARE(hashes(m_sandbox->filePath(QStringLiteral("src"))), m_sourceHashes);
        QMap<QString, QString> entries;
        int iCount = 0;
        QVERIFY(readJournal(entries, iCount));
        QCOMPARE(iCount, kPictures);
        QCOMPARE(entries.size(), kPictures);
        QCOMPARE(m_sandbox->readFile(app(QStringLiteral("data/log/pictureConfig.log"))), QByteArray());

        // Exactly one picture and one annotation file per source, nothing else.
        QStringList files;
        QDirIterator it(app(QStringLiteral("results")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        QCOMPARE(files.size(), 2 * kPictures);
        // 50 distinct copy paths means no two sources were filed to the same place.
        const QSet<QString> copies(entries.cbegin(), entries.cend());
        QCOMPARE(copies.size(), kPictures);
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
            QVERIFY(m_sourceHashes.contains(entry.key()));
            QVERIFY2(files.contains(entry.value()), qPrintable(entry.value()));
            // Byte-equal to its source, so a copy cut short by a kill would fail here.
            QCOMPARE(m_sandbox->readFile(entry.value()), m_sandbox->readFile(entry.key()));
            QVERIFY(!QImage(entry.value()).isNull());
            // The annotation sits beside its copy: the last three characters, jpg, are swapped for
            // xml.
            const QString strXml = entry.value().left(entry.value().size() - 3) + QStringLiteral("xml");
            QVERIFY2(files.contains(strXml), qPrintable(strXml));
            QDomDocument doc;
            QVERIFY(doc.setContent(m_sandbox->readFile(strXml)));
            QCOMPARE(doc.documentElement().tagName(), QStringLiteral("annotation"));
        }
    }

private slots:
    // Every slot needs the built program; its path is the failure message.
    void initTestCase() { QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program())); }

    void init()
    {
        m_sandbox.reset(new TestSandbox);
        QVERIFY(QDir().mkpath(app(QString())));
        // The fixture writes data/ at the sandbox root, and it is moved under app/, where the
        // journal paths above look for it.
        ConfigFixture::write(*m_sandbox, 0);
        QVERIFY(QDir().rename(m_sandbox->filePath(QStringLiteral("data")), app(QStringLiteral("data"))));
        for (int i = 0; i < kPictures; ++i) {
            // Names p00 to p49, zero-padded to two digits.
            const QString strName = QStringLiteral("src/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            // Widths 48 + i and hues stepping by 7 make every source picture differ.
            QVERIFY(m_sandbox->writeJpeg(strName, 48 + i, 36, QColor::fromHsv(i * 7, 200, 200)));
            // Pictures with i not divisible by 3 get an annotation with one car box and the rest
            // get none, so both kinds go through each run.
            if (i % 3 != 0) {
                m_sandbox->writeFile(strName.left(strName.size() - 4) + QStringLiteral(".xml"),
                                     ConfigFixture::annotationText(QFileInfo(strName).fileName(), 48 + i, 36,
                                                                   ConfigFixture::objectText(QStringLiteral("car"), 2, 2, 30, 30)));
            }
        }
        m_sourceHashes = hashes(m_sandbox->filePath(QStringLiteral("src")));
    }

    void cleanup() { m_sandbox.reset(); }

    void killedAtRandomMoments()
    {
        // A fixed seed, so the kill delays repeat from run to run.
        QRandomGenerator random(20261212);
        for (int iRound = 0; iRound < 30; ++iRound) {
            QScopedPointer<QProcess> process(start(0));
            QVERIFY(process->waitForStarted());
            // The kill lands 20 to 419 ms after the start.
            QThread::msleep(20 + random.bounded(400));
            process->kill();
            QVERIFY(process->waitForFinished(60000));
            checkAfterKill(QStringLiteral("random round %1").arg(iRound));
            // Stops at the first failing round so later kills don't pile more failures onto it.
            if (QTest::currentTestFailed())
                return;
        }
        runToTheEndAndCheck();
    }

    // The real vocdesk-batch postprocess over a tree whose earlier outputs are complete,
    // killed at random moments: every folder's process/ and crop/ is always its old tree or
    // its new one, whole, never a mix or a part. While an interrupted run's staging folder
    // is left, export refuses the tree (exit 2); the next run removes it and finishes.
    void killedPostProcessingLeavesOldOrNewTrees()
    {
        const QString strTree = m_sandbox->filePath(QStringLiteral("tree"));
        const QString strTwin = m_sandbox->filePath(QStringLiteral("twin"));
        // Writes 150 annotations, and optionally pictures, each with a car and a bus box. iShift
        // moves the car in x and the bus in y, so a shifted write changes the outputs, and writing
        // without pictures over a tree replaces only its annotations.
        auto writeTree = [this](const QString &strRoot, int iShift, bool bPictures) {
            for (int i = 0; i < kTreePictures; ++i) {
                const QString strBase = strRoot + QStringLiteral("/f%1/p%2").arg(i % kTreeFolders).arg(i, 3, 10, QLatin1Char('0'));
                if (bPictures)
                    QVERIFY(m_sandbox->writeJpeg(strBase + QStringLiteral(".jpg"), 160, 120, QColor::fromHsv(i * 2, 180, 200)));
                QVERIFY(m_sandbox->writeFile(strBase + QStringLiteral(".xml"),
                                             ConfigFixture::annotationText(QFileInfo(strBase).fileName() + QStringLiteral(".jpg"), 160, 120,
                                                                           ConfigFixture::objectText(QStringLiteral("car"), 5 + iShift, 5, 60 + iShift, 60)
                                                                               + ConfigFixture::objectText(QStringLiteral("bus"), 70, 10 + iShift, 150, 100))));
            }
        };
        auto postprocess = [this](const QString &strRoot) {
            return ProgramRun::run(program(), {QStringLiteral("--app-dir"), app(QString()), QStringLiteral("postprocess"),
                                               QStringLiteral("--jobs"), QStringLiteral("1"), strRoot});
        };
        auto exportTree = [this, &strTree]() {
            QDir(m_sandbox->filePath(QStringLiteral("out"))).removeRecursively();
            return ProgramRun::run(program(), {QStringLiteral("--app-dir"), app(QString()), QStringLiteral("export"),
                                               QStringLiteral("--format=coco"), strTree, m_sandbox->filePath(QStringLiteral("out"))});
        };
        const QStringList trees = {QStringLiteral("process"), QStringLiteral("crop")};

        // tree is post-processed once to get complete old outputs, and that run is timed to bound
        // the kill delays.
        writeTree(strTree, 0, true);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(postprocess(strTree).iExitCode, 0);
        const int iRunMs = int(timer.elapsed());
        // twin gets the same pictures with shifted annotations; its outputs are the new trees that
        // tree must reach.
        writeTree(strTwin, 0, true);
        writeTree(strTwin, 9, false);
        QCOMPARE(postprocess(strTwin).iExitCode, 0);
        QMap<QString, QMap<QString, QByteArray>> oldTrees;
        QMap<QString, QMap<QString, QByteArray>> newTrees;
        for (int f = 0; f < kTreeFolders; ++f) {
            for (const QString &strKind : trees) {
                const QString strKey = QStringLiteral("f%1/").arg(f) + strKind;
                oldTrees.insert(strKey, outputTree(strTree + QStringLiteral("/f%1").arg(f), strKind));
                newTrees.insert(strKey, outputTree(strTwin + QStringLiteral("/f%1").arg(f), strKind));
                // The snapshots must be non-empty and differ, or the old-or-new check could not
                // tell them apart.
                QVERIFY(!oldTrees.value(strKey).isEmpty());
                QVERIFY(oldTrees.value(strKey) != newTrees.value(strKey));
            }
        }
        // tree now has twin's annotations next to its old outputs, so the next run replaces every
        // output.
        writeTree(strTree, 9, false);

        QRandomGenerator random(20260316);
        int iStagedRounds = 0;
        for (int iRound = 0; iRound < 12; ++iRound) {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(program(), {QStringLiteral("--app-dir"), app(QString()), QStringLiteral("postprocess"),
                                      QStringLiteral("--jobs"), QStringLiteral("1"), strTree});
            QVERIFY(process.waitForStarted());
            // Killed once it handles pictures: the moments of its start belong to the app
            // folder's lock, not to the trees.
            process.setReadChannel(QProcess::StandardError);
            // Reads stderr until it holds the text '/150 ' or 30 s pass with no output; the kill
            // delay starts only after that.
            const QByteArray total = QByteArray::number(kTreePictures).prepend('/') + ' ';
            QByteArray progress;
            while (!progress.contains(total) && process.waitForReadyRead(30000))
                progress += process.readAllStandardError();
            QVERIFY(progress.contains(total));
            // The delay goes up to the measured run time, at least 50 ms, so kills fall anywhere
            // in the work.
            QThread::msleep(quint32(random.bounded(qMax(iRunMs, 50))));
            process.kill();
            QVERIFY(process.waitForFinished(60000));
            // Each folder's process/ or crop/ must equal its old snapshot or its new one as a
            // whole.
            for (auto it = oldTrees.cbegin(); it != oldTrees.cend(); ++it) {
                const QString strKind = it.key().section(QLatin1Char('/'), 1);
                const QMap<QString, QByteArray> now = outputTree(strTree + QLatin1Char('/') + it.key().section(QLatin1Char('/'), 0, 0), strKind);
                QVERIFY2(now == it.value() || now == newTrees.value(it.key()),
                         qPrintable(QStringLiteral("round %1: %2 is neither the old tree nor the new one (%3 files)")
                                        .arg(iRound).arg(it.key()).arg(now.size())));
            }
            const ProgramRun exported = exportTree();
            // While a staging folder is left, export must fail with exit 2 and that message and
            // create no out folder; otherwise it succeeds.
            if (hasStagingFolder(strTree)) {
                ++iStagedRounds;
                QCOMPARE(exported.iExitCode, 2);
                QVERIFY2(exported.errText().contains(QStringLiteral("post-processing has not finished in this tree")),
                         qPrintable(exported.errText()));
                QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("out"))));
            } else {
                QCOMPARE(exported.iExitCode, 0);
            }
        }
        // At least one kill must have left a staging folder, or the refusal path went unchecked.
        QVERIFY(iStagedRounds > 0);

        // A clean run afterwards removes the staging folder and brings every tree to twin's
        // outputs.
        QCOMPARE(postprocess(strTree).iExitCode, 0);
        QVERIFY(!hasStagingFolder(strTree));
        for (auto it = newTrees.cbegin(); it != newTrees.cend(); ++it) {
            QCOMPARE(outputTree(strTree + QLatin1Char('/') + it.key().section(QLatin1Char('/'), 0, 0),
                                it.key().section(QLatin1Char('/'), 1)),
                     it.value());
        }
        const ProgramRun exported = exportTree();
        QCOMPARE(exported.iExitCode, 0);
        // Export then counts all 150 pictures.
        QVERIFY(exported.outText().contains(QStringLiteral("%1 picture(s)").arg(kTreePictures)));
    }

    // Killed right after the n-th write to the journal (log lines, compactions), n cycling,
    // so every kind of journal write is the last thing a run does, many times over.
    void killedRightAfterJournalWrites()
    {
        int iKills = 0;
        for (int iRound = 0; iRound < 400; ++iRound) {
            // The program stops after write 1 to 8, the number cycling with the round.
            QScopedPointer<QProcess> process(start(1 + iRound % 8));
            QVERIFY(process->waitForFinished(60000));
            // A normal exit means the run got past every write: its exit code must be 0, and the
            // loop ends.
            if (process->exitStatus() == QProcess::NormalExit) {
                QCOMPARE(process->exitCode(), 0);
                break;
            }
            ++iKills;
            checkAfterKill(QStringLiteral("write round %1").arg(iRound));
            if (QTest::currentTestFailed())
                return;
        }
        // At least 25 kills must have happened, so many journal writes were interrupted before the
        // final run.
        QVERIFY(iKills >= kPictures / 2);
        runToTheEndAndCheck();
    }
};

QTEST_GUILESS_MAIN(tst_crashsafety)
#include "tst_crashsafety.moc"
