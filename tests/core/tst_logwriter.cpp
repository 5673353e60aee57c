/*
 * Checks the log message handler. Each line is written as "level, time stamp, message, file, line,
 * function" into a file named by the day under the log folder. The time comes from a clock the
 * tests pin. The slots cover field formats, level words, switching files at midnight, a missing
 * log folder, many threads writing at once, and ensureFolder. Each slot builds its own
 * TestSandbox, and cleanup unpins the clock so a pinned moment never carries into the next slot.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <vector>

#include "core/appclock.h"
#include "core/appfolder.h"
#include "core/logwriter.h"
#include "tests/support/testsandbox.h"

class tst_logwriter : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { unpinClock(); }

    void lineAndFileName_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("stamp");
        // Neither the file name nor the stamp pads its fields: 9 January at 8:05:03.007 gives
        // 2027_1_9.txt and "8:5:3 7".
        QTest::newRow("no leading zeros") << QDateTime(QDate(2027, 1, 9), QTime(8, 5, 3, 7))
                                          << "2027_1_9.txt" << "2027-1-9 8:5:3 7";
        QTest::newRow("two-digit fields") << QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59, 999))
                                          << "2026_12_12.txt" << "2026-12-12 23:59:59 999";
        QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 5), QTime(0, 0, 0, 0))
                                  << "2026_3_5.txt" << "2026-3-5 0:0:0 0";
    }
    void lineAndFileName()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, fileName);
        QFETCH(QString, stamp);
        TestSandbox sandbox;
        pinClock(moment);
        logMessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("text with %1 inside"));
        QCOMPARE(QString::fromUtf8(sandbox.readFile(QStringLiteral("log/") + fileName)),
                 QStringLiteral("Debug, ") + stamp + QStringLiteral(", text with %1 inside, , 0, \n"));
    }

    void levelWords()
    {
        QCOMPARE(logLevelWord(QtDebugMsg), QStringLiteral("Debug"));
        QCOMPARE(logLevelWord(QtWarningMsg), QStringLiteral("Warning"));
        QCOMPARE(logLevelWord(QtCriticalMsg), QStringLiteral("Critical"));
        QCOMPARE(logLevelWord(QtFatalMsg), QStringLiteral("Fatal"));
        QCOMPARE(logLevelWord(QtInfoMsg), QStringLiteral("Info"));
        // An unknown level gives an empty word, so such a line starts with the comma.
        QCOMPARE(logLevelWord(static_cast<QtMsgType>(42)), QString());
        const QDateTime moment(QDate(2026, 1, 1), QTime(1, 2, 3, 4));
        QVERIFY(logLine(static_cast<QtMsgType>(42), QMessageLogContext(), QStringLiteral("x"), moment)
                    .startsWith(QStringLiteral(", 2026-1-1")));
        QMessageLogContext context("file.cpp", 12, "void f()", "default");
        QCOMPARE(logLine(QtWarningMsg, context, QStringLiteral("t"), moment),
                 QStringLiteral("Warning, 2026-1-1 1:2:3 4, t, file.cpp, 12, void f()\n"));
    }

    void midnightSplitsFilesAndAppends()
    {
        TestSandbox sandbox;
        pinClock(QDateTime(QDate(2026, 12, 11), QTime(23, 59, 59, 999)));
        // Going through qDebug checks the handler as Qt calls it, and the default handler is
        // restored before the files are read.
        qInstallMessageHandler(logMessageHandler);
        qDebug("before midnight");
        // Moving the clock one millisecond past midnight must send the next lines to the new day's
        // file, where both are appended in order.
        pinClock(QDateTime(QDate(2026, 12, 12), QTime(0, 0, 0, 0)));
        qDebug("after midnight");
        qDebug("中文 second line");
        qInstallMessageHandler(nullptr);
        QCOMPARE(QString::fromUtf8(sandbox.readFile(QStringLiteral("log/2026_12_11.txt"))),
                 QStringLiteral("Debug, 2026-12-11 23:59:59 999, before midnight, , 0, \n"));
        QCOMPARE(QString::fromUtf8(sandbox.readFile(QStringLiteral("log/2026_12_12.txt"))),
                 QStringLiteral("Debug, 2026-12-12 0:0:0 0, after midnight, , 0, \n"
                                "Debug, 2026-12-12 0:0:0 0, 中文 second line, , 0, \n"));
    }

    void missingLogFolderLosesLineQuietly()
    {
        TestSandbox sandbox;
        QVERIFY(QDir(sandbox.filePath(QStringLiteral("log"))).removeRecursively());
        // The handler does not recreate the removed folder, and the line is dropped without an
        // error.
        logMessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("lost"));
        QVERIFY(!QDir(sandbox.filePath(QStringLiteral("log"))).exists());
    }

    // Lines written from several threads at once are neither interleaved nor lost.
    void concurrentWritersKeepEveryLine()
    {
        TestSandbox sandbox;
        pinClock(QDateTime(QDate(2026, 12, 12), QTime(9, 7, 3, 45)));
        // 8 × 250 = 2000 lines, each one unique by its thread and index, and the 40 'x' characters
        // make every line longer.
        const int threads = 8;
        const int perThread = 250;
        std::vector<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            workers.push_back(QThread::create([t, perThread] {
                for (int i = 0; i < perThread; ++i)
                    logMessageHandler(QtDebugMsg, QMessageLogContext(),
                                      QStringLiteral("thread %1 line %2 %3").arg(t).arg(i).arg(QString(40, QLatin1Char('x'))));
            }));
        }
        for (QThread *worker : workers)
            worker->start();
        for (QThread *worker : workers) {
            // Each thread gets up to 60 seconds and is deleted only after it has finished.
            QVERIFY(worker->wait(60000));
            delete worker;
        }
        const QStringList lines = QString::fromUtf8(sandbox.readFile(QStringLiteral("log/2026_12_12.txt")))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), threads * perThread);
        QSet<QString> seen;
        for (const QString &line : lines) {
            // Every line must start and end like a whole line, so no line was split by another.
            // Because the set then holds 2000 distinct lines, none was lost or written twice.
            QVERIFY2(line.startsWith(QStringLiteral("Debug, 2026-12-12 9:7:3 45, thread ")), qPrintable(line));
            QVERIFY2(line.endsWith(QStringLiteral(", , 0, ")), qPrintable(line));
            seen.insert(line);
        }
        QCOMPARE(seen.size(), threads * perThread);
    }

    void ensureFolderMakesOneLevel()
    {
        TestSandbox sandbox;
        QVERIFY(ensureFolder(sandbox.filePath(QStringLiteral("one"))));
        QVERIFY(ensureFolder(sandbox.filePath(QStringLiteral("one"))));
        // Only one level is made: a path whose parent is missing fails and leaves nothing behind,
        // while an existing folder still counts as success.
        QVERIFY(!ensureFolder(sandbox.filePath(QStringLiteral("a/b"))));
        QVERIFY(!QFileInfo::exists(sandbox.filePath(QStringLiteral("a"))));
    }
};

QTEST_GUILESS_MAIN(tst_logwriter)
#include "tst_logwriter.moc"
