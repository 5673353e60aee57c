#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/programrun.h"
#include "tests/support/testsandbox.h"

namespace {
// Every file and folder under strRoot with its size and modification time.
QMap<QString, QString> treeState(const QString &strRoot)
{
    QMap<QString, QString> state;
    QDirIterator it(strRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        state.insert(QDir(strRoot).relativeFilePath(info.filePath()),
                     QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
    }
    return state;
}

QSet<QString> filesUnder(const QString &strRoot)
{
    QSet<QString> files;
    QDirIterator it(strRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(strRoot).relativeFilePath(it.next()));
    return files;
}
}

// The Debian package as an administrator gets it: built with CPack, unpacked with dpkg-deb,
// its files, menu entry, man pages and completion checked, and the unpacked programs run. An
// installed program keeps its files under $XDG_DATA_HOME/vocdesk and writes nothing beside
// its executable.
class tst_package : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_work;
    QString m_strDeb;
    QString m_strRoot;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            QSKIP("dpkg-deb is not installed");
        QVERIFY(m_work.isValid());

        const ProgramRun built = ProgramRun::run(QStringLiteral(VOCDESK_CPACK_COMMAND),
                                      {QStringLiteral("--config"), QStringLiteral(VOCDESK_CPACK_CONFIG), QStringLiteral("-G"),
                                       QStringLiteral("DEB"), QStringLiteral("-B"), m_work.filePath(QStringLiteral("pkg"))},
                                      QString(), 600000);
        QVERIFY2(built.iExitCode == 0, (built.out + built.err).constData());
        const QStringList debs = QDir(m_work.filePath(QStringLiteral("pkg"))).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        m_strDeb = m_work.filePath(QStringLiteral("pkg/") + debs.first());

        const ProgramRun arch = ProgramRun::run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QCOMPARE(debs.first(), QStringLiteral("vocdesk_%1_%2.deb")
                                   .arg(QStringLiteral(VOCDESK_VERSION), QString::fromUtf8(arch.out.trimmed())));

        m_strRoot = m_work.filePath(QStringLiteral("root"));
        const ProgramRun unpacked = ProgramRun::run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_strDeb, m_strRoot});
        QVERIFY2(unpacked.iExitCode == 0, unpacked.err.constData());
    }

    void dependencies()
    {
        const ProgramRun depends = ProgramRun::run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_strDeb, QStringLiteral("Depends")});
        QCOMPARE(depends.iExitCode, 0);
        const QString strDepends = QString::fromUtf8(depends.out);
        QVERIFY2(strDepends.contains(QStringLiteral("fonts-noto-cjk | fonts-wqy-microhei")), qPrintable(strDepends));
        // Computed from the executables' libraries.
        for (const QString &strLibrary : {QStringLiteral("libqt5widgets5"), QStringLiteral("libqt5xml5"), QStringLiteral("libc6")})
            QVERIFY2(strDepends.contains(strLibrary), qPrintable(strDepends));
    }

    void fileList()
    {
        QSet<QString> expected{
            "usr/bin/vocdesk",
            "usr/bin/vocdesk-batch",
            "usr/share/applications/vocdesk.desktop",
            "usr/share/icons/hicolor/48x48/apps/vocdesk.png",
            "usr/share/icons/hicolor/128x128/apps/vocdesk.png",
            "usr/share/icons/hicolor/256x256/apps/vocdesk.png",
            "usr/share/icons/hicolor/scalable/apps/vocdesk.svg",
            "usr/share/man/man1/vocdesk.1.gz",
            "usr/share/man/man1/vocdesk-batch.1.gz",
            "usr/share/bash-completion/completions/vocdesk-batch",
            "usr/share/doc/vocdesk/README.md",
        };
        for (const QString &strData : filesUnder(TestSandbox::sourceDir() + QStringLiteral("/data")))
            expected.insert(QStringLiteral("usr/share/vocdesk/data/") + strData);
        const QSet<QString> actual = filesUnder(m_strRoot);
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("missing: %1\nunexpected: %2")
                                                    .arg(QStringList((expected - actual).values()).join(QLatin1Char(' ')),
                                                         QStringList((actual - expected).values()).join(QLatin1Char(' ')))));
        QVERIFY(QFileInfo(m_strRoot + QStringLiteral("/usr/bin/vocdesk")).isExecutable());
        QVERIFY(QFileInfo(m_strRoot + QStringLiteral("/usr/bin/vocdesk-batch")).isExecutable());
    }

    void desktopEntry()
    {
        const QString strDesktop = m_strRoot + QStringLiteral("/usr/share/applications/vocdesk.desktop");
        const QString strValidate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!strValidate.isEmpty(), "desktop-file-validate is missing (desktop-file-utils, scripts/bootstrap.sh)");
        const ProgramRun validated = ProgramRun::run(strValidate, {strDesktop});
        QVERIFY2(validated.iExitCode == 0, (validated.out + validated.err).constData());
        QVERIFY2(!validated.out.contains("error"), validated.out.constData());

        QFile file(strDesktop);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &strLine : {QStringLiteral("Name=图片标注"), QStringLiteral("GenericName=Picture Annotation Workstation"),
                                       QStringLiteral("Exec=vocdesk"), QStringLiteral("Icon=vocdesk"),
                                       QStringLiteral("Categories=Graphics;Viewer;Science;")})
            QVERIFY2(lines.contains(strLine), qPrintable(strLine));
    }

    void manPagesAndCompletion()
    {
        for (const QString &strPage : {QStringLiteral("vocdesk"), QStringLiteral("vocdesk-batch")}) {
            const ProgramRun page = ProgramRun::run(QStringLiteral("gzip"),
                                         {QStringLiteral("-dc"), m_strRoot + QStringLiteral("/usr/share/man/man1/") + strPage + QStringLiteral(".1.gz")});
            QCOMPARE(page.iExitCode, 0);
            QVERIFY(page.out.startsWith(".TH " + strPage.toUpper().toUtf8() + " 1"));
        }
        const ProgramRun syntax = ProgramRun::run(QStringLiteral("bash"),
                                       {QStringLiteral("-n"), m_strRoot + QStringLiteral("/usr/share/bash-completion/completions/vocdesk-batch")});
        QVERIFY2(syntax.iExitCode == 0, syntax.err.constData());
    }

    void batchHelpRunsFromTheUnpackedTree()
    {
        const ProgramRun help = ProgramRun::run(m_strRoot + QStringLiteral("/usr/bin/vocdesk-batch"), {QStringLiteral("--help")});
        QVERIFY2(help.iExitCode == 0, help.err.constData());
        QVERIFY(help.out.contains("vocdesk-batch [--app-dir DIR] export --format coco|yolo ROOT OUT"));
    }

    void installedProgramKeepsItsFilesInItsDataHome()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString strDataHome = home.filePath(QStringLiteral("xdg"));
        const QString strAppFolder = strDataHome + QStringLiteral("/vocdesk");
        const QMap<QString, QString> before = treeState(m_strRoot);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), strDataHome);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("VOCDESK_APP_DIR"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(m_strRoot + QStringLiteral("/usr/bin/vocdesk"), QStringList());
        QVERIFY2(program.waitForStarted(30000), qPrintable(program.errorString()));

        // The log names the folder; the program logs "vocdesk started" once its window is up.
        const QString strLogFolder = strAppFolder + QStringLiteral("/log");
        QString strLog;
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(strLogFolder).entryList(QDir::Files).isEmpty(), 60000);
        const QString strLogFile = strLogFolder + QLatin1Char('/') + QDir(strLogFolder).entryList(QDir::Files).first();
        const auto readLog = [&strLog, &strLogFile] {
            QFile file(strLogFile);
            strLog = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return strLog.contains(QStringLiteral("vocdesk started"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(readLog(), 60000);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished(30000));

        QVERIFY2(strLog.contains(QStringLiteral("app folder: %1 (installed program: $XDG_DATA_HOME/vocdesk)").arg(strAppFolder)),
                 qPrintable(strLog));
        // Seeded with the shipped defaults.
        const QSet<QString> shipped = filesUnder(m_strRoot + QStringLiteral("/usr/share/vocdesk/data"));
        const QSet<QString> seeded = filesUnder(strAppFolder + QStringLiteral("/data"));
        QVERIFY(!shipped.isEmpty());
        for (const QString &strFile : shipped)
            QVERIFY2(seeded.contains(strFile), qPrintable(strFile));
        QFile feature(strAppFolder + QStringLiteral("/data/featureConfig/featureCategory.xml"));
        QVERIFY(feature.open(QIODevice::ReadOnly));
        QFile shippedFeature(m_strRoot + QStringLiteral("/usr/share/vocdesk/data/featureConfig/featureCategory.xml"));
        QVERIFY(shippedFeature.open(QIODevice::ReadOnly));
        QCOMPARE(feature.readAll(), shippedFeature.readAll());

        // Nothing beside the executable, nothing anywhere in the installed tree.
        QCOMPARE(treeState(m_strRoot), before);
    }
};

QTEST_GUILESS_MAIN(tst_package)
#include "tst_package.moc"
