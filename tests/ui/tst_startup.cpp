#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/programrun.h"
#include "tests/support/testsandbox.h"

namespace {

bool copyTree(const QString &strSource, const QString &strTarget)
{
    QDirIterator it(strSource, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = strTarget + QLatin1Char('/') + QDir(strSource).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

QString logFileName(const QDate &date)
{
    return QStringLiteral("%1_%2_%3.txt").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace

// Starts the real built program from a fresh application folder (offscreen) and checks that
// it makes its folders and writes its log, then ends it.
class tst_startup : public QObject
{
    Q_OBJECT
private:
    // The built program copied into appDir with the shipped data/; returns its path.
    static QString installInto(const QString &appDir)
    {
        const QString built = TestSandbox::binDir() + QStringLiteral("/vocdesk");
        const QString program = appDir + QStringLiteral("/vocdesk");
        if (!QFileInfo::exists(built) || !QDir().mkpath(appDir) || !QFile::copy(built, program)
            || !QFile::setPermissions(program, QFile::permissions(built)))
            return QString();
        const QString shippedData = TestSandbox::binDir() + QStringLiteral("/data");
        if (QFileInfo(shippedData).isDir() && !copyTree(shippedData, appDir + QStringLiteral("/data")))
            return QString();
        return program;
    }

private slots:
    // The built program and the shipped data laid out as installed under root:
    // inst/bin/vocdesk beside inst/share/vocdesk/data. Returns the program's path.
    static QString installAsPackage(const QString &root)
    {
        const QString built = TestSandbox::binDir() + QStringLiteral("/vocdesk");
        const QString program = root + QStringLiteral("/inst/bin/vocdesk");
        if (!QFileInfo::exists(built) || !QDir().mkpath(root + QStringLiteral("/inst/bin")) || !QFile::copy(built, program)
            || !QFile::setPermissions(program, QFile::permissions(built))
            || !copyTree(TestSandbox::binDir() + QStringLiteral("/data"), root + QStringLiteral("/inst/share/vocdesk/data")))
            return QString();
        return program;
    }

    // The program's standard error until it holds strText (the program is left running).
    static bool waitForError(QProcess &process, QString &strErr, const QString &strText)
    {
        for (int i = 0; i < 600 && !strErr.contains(strText); ++i) {
            process.waitForReadyRead(100);
            strErr += QString::fromUtf8(process.readAllStandardError());
        }
        return strErr.contains(strText);
    }

    void secondProgramOnOneFolderSaysSo_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("build folder") << false;
        QTest::newRow("installed") << true;
    }

    // While another program holds the application folder, a second vocdesk says why on
    // stderr and in a message, builds no window and touches nothing: no log, no data/log, no
    // shipped file brought back (it is ended here while the message is open).
    void secondProgramOnOneFolderSaysSo()
    {
        QFETCH(bool, installed);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("VOCDESK_APP_DIR"));
        QString appDir;
        QString program;
        if (installed) {
            program = installAsPackage(root.path());
            appDir = root.path() + QStringLiteral("/xdg/vocdesk");
            env.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/home"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), root.path() + QStringLiteral("/xdg"));
        } else {
            appDir = root.path() + QStringLiteral("/app");
            program = installInto(appDir);
        }
        QVERIFY(!program.isEmpty());
        QVERIFY(QDir().mkpath(appDir + QStringLiteral("/data")));
        const QStringList before = QDir(appDir + QStringLiteral("/data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QLockFile held(appDir + QStringLiteral("/data/.lock"));
        QVERIFY(held.tryLock(0));

        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, QStringList());
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
        QString strErr;
        QVERIFY2(waitForError(process, strErr, QStringLiteral("vocdesk not started: 另一个程序正在使用该应用目录")),
                 qPrintable(strErr));
        QCOMPARE(process.state(), QProcess::Running); // the message is open
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/log")));
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/data/log")));
        QCOMPARE(QDir(appDir + QStringLiteral("/data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        process.kill();
        QVERIFY(process.waitForFinished(30000));
    }

    // An installed vocdesk without HOME, --app-dir or VOCDESK_APP_DIR guesses no folder: it
    // names the options on stderr and in a message, and builds no window.
    void installedProgramWithoutHomeRefuses()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString program = installAsPackage(root.path());
        QVERIFY(!program.isEmpty());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char *pName : {"VOCDESK_APP_DIR", "XDG_DATA_HOME", "HOME"})
            env.remove(QLatin1String(pName));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, QStringList());
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
        QString strErr;
        QVERIFY2(waitForError(process, strErr, QStringLiteral("VOCDESK_APP_DIR")), qPrintable(strErr));
        QVERIFY2(strErr.contains(QStringLiteral("vocdesk: no application folder")) && strErr.contains(QStringLiteral("--app-dir")),
                 qPrintable(strErr));
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList(QStringLiteral("inst")));
        process.kill();
        QVERIFY(process.waitForFinished(30000));
    }

    // A journal that exists but cannot be read (a folder in its place) is not taken as
    // empty: vocdesk names it with the reason on stderr and in a message and builds no
    // window; the file stays where it is.
    void unreadableJournalStopsTheStart()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString appDir = root.path() + QStringLiteral("/app");
        const QString program = installInto(appDir);
        QVERIFY(!program.isEmpty());
        const QString journal = appDir + QStringLiteral("/data/log/pictureConfig.xml");
        QVERIFY(QDir().mkpath(journal));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(program, QStringList());
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
        QString strErr;
        QVERIFY2(waitForError(process, strErr, QStringLiteral("vocdesk not started: cannot read ") + journal + QStringLiteral(": ")),
                 qPrintable(strErr));
        QCOMPARE(process.state(), QProcess::Running); // the message is open
        QVERIFY(QFileInfo(journal).isDir());
        QCOMPARE(QDir(appDir + QStringLiteral("/data/log")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral("pictureConfig.xml")));
        process.kill();
        QVERIFY(process.waitForFinished(30000));
    }

    void startsAndLogs()
    {
        const QString built = TestSandbox::binDir() + QStringLiteral("/vocdesk");
        QVERIFY2(QFileInfo::exists(built), qPrintable(built));

        // A folder with a Chinese name: the program must find its folders beside itself anyway.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString appDir = root.path() + QStringLiteral("/程序");
        QVERIFY(QDir().mkpath(appDir));
        const QString program = appDir + QStringLiteral("/vocdesk");
        QVERIFY(QFile::copy(built, program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(built)));
        const QString shippedData = TestSandbox::binDir() + QStringLiteral("/data");
        if (QFileInfo(shippedData).isDir())
            QVERIFY(copyTree(shippedData, appDir + QStringLiteral("/data")));
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/log")));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QDate before = QDate::currentDate();
        process.start(program, QStringList());
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));

        const QString logDir = appDir + QStringLiteral("/log");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(logDir).isDir(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(appDir + QStringLiteral("/data")).isDir(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(logDir).entryList(QDir::Files).isEmpty(), 60000);
        QCOMPARE(process.state(), QProcess::Running);

        // The log file is named after the day (a run across midnight may use the next day).
        const QString logFile = QDir(logDir).entryList(QDir::Files).first();
        const QDate after = QDate::currentDate();
        QVERIFY2(logFile == logFileName(before) || logFile == logFileName(after), qPrintable(logFile));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(logDir + QLatin1Char('/') + logFile).size() > 0, 60000);

        QFile log(logDir + QLatin1Char('/') + logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString first = QString::fromUtf8(log.readLine());
        const QRegularExpression line(QStringLiteral(
            "^(Debug|Warning|Critical|Info), [1-9]\\d*-[1-9]\\d?-[1-9]\\d? ([1-9]?\\d):([1-9]?\\d):([1-9]?\\d) "
            "(0|[1-9]\\d{0,2}), .*, , 0, \\n$"));
        QVERIFY2(line.match(first).hasMatch(), qPrintable(first));

        process.kill();
        QVERIFY(process.waitForFinished(30000));
    }

    void appFolderChosenOnTheCommandLineOrEnvironment_data()
    {
        QTest::addColumn<bool>("fromEnvironment");
        QTest::addColumn<QString>("reason");
        QTest::newRow("--app-dir") << false << "chosen with --app-dir";
        QTest::newRow("VOCDESK_APP_DIR") << true << "chosen with VOCDESK_APP_DIR";
    }

    // The built program, left where it is, works in the folder it is given and logs which.
    void appFolderChosenOnTheCommandLineOrEnvironment()
    {
        QFETCH(bool, fromEnvironment);
        QFETCH(QString, reason);
        QTemporaryDir chosen;
        QVERIFY(chosen.isValid());
        QVERIFY(copyTree(TestSandbox::binDir() + QStringLiteral("/data"), chosen.filePath(QStringLiteral("data"))));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("VOCDESK_APP_DIR"));
        if (fromEnvironment)
            env.insert(QStringLiteral("VOCDESK_APP_DIR"), chosen.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(TestSandbox::binDir() + QStringLiteral("/vocdesk"),
                      fromEnvironment ? QStringList() : QStringList{QStringLiteral("--app-dir"), chosen.path()});
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));

        const QString logDir = chosen.filePath(QStringLiteral("log"));
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(logDir).entryList(QDir::Files).isEmpty(), 60000);
        QFile log(logDir + QLatin1Char('/') + QDir(logDir).entryList(QDir::Files).first());
        const QString expected = QStringLiteral("app folder: %1 (%2)").arg(chosen.path(), reason);
        const auto logged = [&log, &expected] {
            if (!log.open(QIODevice::ReadOnly))
                return false;
            const bool bFound = QString::fromUtf8(log.readAll()).contains(expected);
            log.close();
            return bFound;
        };
        QTRY_VERIFY_WITH_TIMEOUT(logged(), 60000);
        process.kill();
        QVERIFY(process.waitForFinished(30000));
    }

    void versionOpensNoWindowAndTouchesNoFolder_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("withAppDir");
        QTest::newRow("offscreen") << "offscreen" << false;
        QTest::newRow("offscreen, after --app-dir") << "offscreen" << true;
        // Without a display a window could not even be tried: the program must not need one.
        QTest::newRow("no display") << "xcb" << false;
    }

    // --version prints the project's version and exits 0 before any window, display or
    // application folder is touched.
    void versionOpensNoWindowAndTouchesNoFolder()
    {
        QFETCH(QString, platform);
        QFETCH(bool, withAppDir);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString appDir = root.path() + QStringLiteral("/app");
        const QString program = installInto(appDir);
        QVERIFY(!program.isEmpty());
        const QMap<QString, QByteArray> before = TestSandbox::treeContent(root.path());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("VOCDESK_APP_DIR"));
        const QStringList arguments = withAppDir ? QStringList{QStringLiteral("--app-dir"), appDir, QStringLiteral("--version")}
                                                 : QStringList{QStringLiteral("--version")};
        const ProgramRun run = ProgramRun::run(program, arguments, root.path(), 60000, env);
        QVERIFY2(run.iExitCode == 0, run.err.constData());
        QCOMPARE(run.outText(), QStringLiteral("vocdesk " VOCDESK_VERSION "\n"));
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/log")));
        QCOMPARE(TestSandbox::treeContent(root.path()), before);
    }

    // A version that cannot be written (stdout full) is no success.
    void versionNotWrittenFails()
    {
        const ProgramRun run = ProgramRun::run(QStringLiteral("sh"),
                                               {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --version >/dev/full"),
                                                TestSandbox::binDir() + QStringLiteral("/vocdesk")});
        QCOMPARE(run.iExitCode, 1);
    }
};

QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
