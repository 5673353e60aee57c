/*
 * Builds the Debian package once with CPack in initTestCase, unpacks it with dpkg-deb, and lets
 * every later slot inspect that shared unpacked tree or the .deb file itself. Each slot therefore
 * needs initTestCase to have succeeded first, and all of them are skipped when dpkg-deb is absent.
 * Most checks run an external tool through ProgramRun, and its exit code and captured output
 * decide the result. The last slot starts the unpacked GUI program offscreen with a private HOME
 * and XDG_DATA_HOME, then compares snapshots of the tree to prove that it writes only into its
 * data home.
 */
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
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
    // Maps each path relative to strRoot to "size mtime-in-ms", so comparing two snapshots catches
    // any entry added, removed, resized or touched. Folders count too, hidden and system entries
    // are included, and "." and ".." are left out.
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

// Lists only files, hidden ones included and empty folders left out. The paths are relative, so
// two different roots can be compared as sets.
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
    // Holds the "pkg" build output and the "root" unpack folder for the whole run, removed with
    // the object.
    QTemporaryDir m_work;
    // Path of the one .deb found after the build; dependencies and lintianFindsNoErrorOrWarning
    // read it.
    QString m_strDeb;
    // Root of the dpkg-deb extraction; most slots build absolute paths from it.
    QString m_strRoot;

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every slot of the class.
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            QSKIP("dpkg-deb is not installed");
        QVERIFY(m_work.isValid());

        // CPack uses the build's own config with the DEB generator, and -B puts the package under
        // m_work/pkg.
        const ProgramRun built = ProgramRun::run(QStringLiteral(VOCDESK_CPACK_COMMAND),
                                      {QStringLiteral("--config"), QStringLiteral(VOCDESK_CPACK_CONFIG), QStringLiteral("-G"),
                                       QStringLiteral("DEB"), QStringLiteral("-B"), m_work.filePath(QStringLiteral("pkg"))},
                                      QString(), 600000);
        // On failure, the build's stdout and stderr become the message.
        QVERIFY2(built.iExitCode == 0, (built.out + built.err).constData());
        const QStringList debs = QDir(m_work.filePath(QStringLiteral("pkg"))).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // Exactly one package must appear, so first() is the package.
        QCOMPARE(debs.size(), 1);
        m_strDeb = m_work.filePath(QStringLiteral("pkg/") + debs.first());

        const ProgramRun arch = ProgramRun::run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        // The file name must be vocdesk_<version>_<arch>.deb, with the architecture taken from
        // dpkg itself; trimmed() drops its trailing newline.
        QCOMPARE(debs.first(), QStringLiteral("vocdesk_%1_%2.deb")
                                   .arg(QStringLiteral(VOCDESK_VERSION), QString::fromUtf8(arch.out.trimmed())));

        m_strRoot = m_work.filePath(QStringLiteral("root"));
        // -x extracts the files without installing anything, so nothing outside m_strRoot changes.
        const ProgramRun unpacked = ProgramRun::run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_strDeb, m_strRoot});
        QVERIFY2(unpacked.iExitCode == 0, unpacked.err.constData());
    }

    void dependencies()
    {
        // -f prints only the named control field, here Depends.
        const ProgramRun depends = ProgramRun::run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_strDeb, QStringLiteral("Depends")});
        QCOMPARE(depends.iExitCode, 0);
        const QString strDepends = QString::fromUtf8(depends.out);
        // Either of the two font packages must be accepted, written as a Debian alternative.
        QVERIFY2(strDepends.contains(QStringLiteral("fonts-noto-cjk | fonts-wqy-microhei")), qPrintable(strDepends));
        // Computed from the executables' libraries.
        for (const QString &strLibrary : {QStringLiteral("libqt5widgets5"), QStringLiteral("libqt5xml5"), QStringLiteral("libc6")})
            QVERIFY2(strDepends.contains(strLibrary), qPrintable(strDepends));
    }

    void fileList()
    {
        // Every file the package may contain, relative to the unpacked root, apart from the data
        // folder added below.
        QSet<QString> expected{
            "usr/bin/vocdesk",
            "usr/bin/vocdesk-batch",
            "usr/share/applications/org.vocdesk.vocdesk.desktop",
            "usr/share/metainfo/org.vocdesk.vocdesk.metainfo.xml",
            "usr/share/icons/hicolor/48x48/apps/vocdesk.png",
            "usr/share/icons/hicolor/128x128/apps/vocdesk.png",
            "usr/share/icons/hicolor/256x256/apps/vocdesk.png",
            "usr/share/icons/hicolor/scalable/apps/vocdesk.svg",
            "usr/share/man/man1/vocdesk.1.gz",
            "usr/share/man/man1/vocdesk-batch.1.gz",
            "usr/share/bash-completion/completions/vocdesk-batch",
            "usr/share/doc/vocdesk/README.md",
            "usr/share/doc/vocdesk/copyright",
            "usr/share/doc/vocdesk/changelog.gz",
        };
        // Each file under the source data/ folder must ship under usr/share/vocdesk/data/, so
        // adding a data file needs no edit here.
        for (const QString &strData : filesUnder(TestSandbox::sourceDir() + QStringLiteral("/data")))
            expected.insert(QStringLiteral("usr/share/vocdesk/data/") + strData);
        const QSet<QString> actual = filesUnder(m_strRoot);
        // Set equality fails on both missing and extra files, and the message lists each
        // difference separately.
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("missing: %1\nunexpected: %2")
                                                    .arg(QStringList((expected - actual).values()).join(QLatin1Char(' ')),
                                                         QStringList((actual - expected).values()).join(QLatin1Char(' ')))));
        // Both programs need their execute bit after extraction.
        QVERIFY(QFileInfo(m_strRoot + QStringLiteral("/usr/bin/vocdesk")).isExecutable());
        QVERIFY(QFileInfo(m_strRoot + QStringLiteral("/usr/bin/vocdesk-batch")).isExecutable());
    }

    // The menu entry passes desktop-file-validate without a word (no error, warning or hint:
    // one main category).
    void desktopEntry()
    {
        const QString strDesktop = m_strRoot + QStringLiteral("/usr/share/applications/org.vocdesk.vocdesk.desktop");
        const QString strValidate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing validator fails the slot rather than skipping it.
        QVERIFY2(!strValidate.isEmpty(), "desktop-file-validate is missing (desktop-file-utils, scripts/bootstrap.sh)");
        const ProgramRun validated = ProgramRun::run(strValidate, {strDesktop});
        QVERIFY2(validated.iExitCode == 0, (validated.out + validated.err).constData());
        // Exit code 0 alone is not enough: any output at all, even a hint, fails.
        QVERIFY2(validated.out.isEmpty() && validated.err.isEmpty(), (validated.out + validated.err).constData());

        QFile file(strDesktop);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines are compared whole, so a key with a different value does not match.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &strLine : {QStringLiteral("Name=图片标注"), QStringLiteral("GenericName=Picture Annotation Workstation"),
                                       QStringLiteral("Exec=vocdesk"), QStringLiteral("Icon=vocdesk"),
                                       QStringLiteral("Categories=Graphics;Viewer;")})
            QVERIFY2(lines.contains(strLine), qPrintable(strLine));
    }

    // Debian's own check of the package: no error and no warning (info tags may stay).
    void lintianFindsNoErrorOrWarning()
    {
        const QString strLintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        QVERIFY2(!strLintian.isEmpty(), "lintian is missing (scripts/bootstrap.sh)");
        // --fail-on error,warning makes lintian exit non-zero for those severities only.
        const ProgramRun checked = ProgramRun::run(strLintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_strDeb},
                                                   QString(), 600000);
        QVERIFY2(checked.iExitCode == 0, (checked.out + checked.err).constData());
        // Also scans for lines starting with "E: " or "W: ", so a finding that left the exit code
        // at 0 still fails.
        const QRegularExpression finding(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption);
        QVERIFY2(!finding.match(checked.outText()).hasMatch(), checked.out.constData());
    }

    // The AppStream metadata validates offline, alone and with the tree it describes (its menu
    // entry and icon), names the menu entry by its own id, shows the README's screenshots and
    // lists this version as its newest release.
    void appStreamMetadata()
    {
        const QString strCli = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        QVERIFY2(!strCli.isEmpty(), "appstreamcli is missing (appstream, scripts/bootstrap.sh)");
        const QString strMetainfo = m_strRoot + QStringLiteral("/usr/share/metainfo/org.vocdesk.vocdesk.metainfo.xml");
        // The first run validates the metadata file alone; the second validates the whole unpacked
        // tree it describes.
        for (const QStringList &arguments : {QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"), strMetainfo},
                                             QStringList{QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_strRoot}}) {
            const ProgramRun validated = ProgramRun::run(strCli, arguments);
            QVERIFY2(validated.iExitCode == 0, (validated.out + validated.err).constData());
            // Unlike the lintian check, indented lines count, and so do info tags ("I: ").
            const QRegularExpression finding(QStringLiteral("^\\s*[EWI]: "), QRegularExpression::MultilineOption);
            QVERIFY2(!finding.match(validated.outText() + validated.errText()).hasMatch(), validated.out.constData());
        }

        QFile file(strMetainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument metainfo;
        QVERIFY(metainfo.setContent(&file));
        const QDomElement component = metainfo.documentElement();
        QCOMPARE(component.firstChildElement(QStringLiteral("id")).text(), QStringLiteral("org.vocdesk.vocdesk"));
        QCOMPARE(component.firstChildElement(QStringLiteral("launchable")).text(), QStringLiteral("org.vocdesk.vocdesk.desktop"));
        // Only the first release element is checked, so the newest release must be listed first.
        QCOMPARE(component.firstChildElement(QStringLiteral("releases")).firstChildElement(QStringLiteral("release")).attribute(QStringLiteral("version")),
                 QStringLiteral(VOCDESK_VERSION));

        QFile readme(TestSandbox::sourceDir() + QStringLiteral("/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString strReadme = QString::fromUtf8(readme.readAll());
        const QDomNodeList images = component.firstChildElement(QStringLiteral("screenshots")).elementsByTagName(QStringLiteral("image"));
        QVERIFY(!images.isEmpty());
        for (int i = 0; i < images.size(); ++i) {
            // Keeps only the last path segment of the screenshot URL, so an image ending in
            // "a.png" must be linked as "](docs/a.png)" in the README and exist in the source
            // tree.
            const QString strName = QStringLiteral("docs/") + images.at(i).toElement().text().section(QLatin1Char('/'), -1);
            QVERIFY2(strReadme.contains(QStringLiteral("](%1)").arg(strName)), qPrintable(strName));
            QVERIFY2(QFileInfo::exists(TestSandbox::sourceDir() + QLatin1Char('/') + strName), qPrintable(strName));
        }
    }

    // The Debian changelog's newest entry is this version; the copyright file is in the
    // machine-readable format with the licence of the source tree.
    void changelogAndCopyright()
    {
        const ProgramRun changelog = ProgramRun::run(QStringLiteral("gzip"),
                                          {QStringLiteral("-dc"), m_strRoot + QStringLiteral("/usr/share/doc/vocdesk/changelog.gz")});
        QCOMPARE(changelog.iExitCode, 0);
        // The first line of the decompressed changelog is the newest entry.
        const QString strFirst = changelog.outText().section(QLatin1Char('\n'), 0, 0);
        // VOCDESK_VERSION is joined to the literals around it, so it must expand to a string
        // literal.
        QCOMPARE(strFirst, QStringLiteral("vocdesk (" VOCDESK_VERSION ") unstable; urgency=medium"));

        QFile copyright(m_strRoot + QStringLiteral("/usr/share/doc/vocdesk/copyright"));
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        const QString strCopyright = QString::fromUtf8(copyright.readAll());
        // The machine-readable Format header must be the very first line.
        QVERIFY(strCopyright.startsWith(QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
        QVERIFY(strCopyright.contains(QStringLiteral("\nLicense: MIT\n")));
        QFile licence(TestSandbox::sourceDir() + QStringLiteral("/LICENSE"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        // The source tree's licence must also be MIT, matching the License field above.
        QVERIFY(QString::fromUtf8(licence.readAll()).startsWith(QStringLiteral("MIT License\n")));
    }

    void manPagesAndCompletion()
    {
        // Each man page must decompress and begin with ".TH" followed by the upper-cased name and
        // section 1, e.g. ".TH VOCDESK-BATCH 1".
        for (const QString &strPage : {QStringLiteral("vocdesk"), QStringLiteral("vocdesk-batch")}) {
            const ProgramRun page = ProgramRun::run(QStringLiteral("gzip"),
                                         {QStringLiteral("-dc"), m_strRoot + QStringLiteral("/usr/share/man/man1/") + strPage + QStringLiteral(".1.gz")});
            QCOMPARE(page.iExitCode, 0);
            QVERIFY(page.out.startsWith(".TH " + strPage.toUpper().toUtf8() + " 1"));
        }
        // bash -n parses the completion script without running it.
        const ProgramRun syntax = ProgramRun::run(QStringLiteral("bash"),
                                       {QStringLiteral("-n"), m_strRoot + QStringLiteral("/usr/share/bash-completion/completions/vocdesk-batch")});
        QVERIFY2(syntax.iExitCode == 0, syntax.err.constData());
    }

    void versionFromTheUnpackedTree_data()
    {
        // One row per shipped executable.
        QTest::addColumn<QString>("program");
        QTest::newRow("vocdesk") << "vocdesk";
        QTest::newRow("vocdesk-batch") << "vocdesk-batch";
    }

    void versionFromTheUnpackedTree()
    {
        QFETCH(QString, program);
        // The unpacked binary runs in place, without being installed.
        const ProgramRun version = ProgramRun::run(m_strRoot + QStringLiteral("/usr/bin/") + program, {QStringLiteral("--version")});
        QVERIFY2(version.iExitCode == 0, version.err.constData());
        // Both programs print the same product name, and nothing else but the newline.
        QCOMPARE(version.outText(), QStringLiteral("vocdesk " VOCDESK_VERSION "\n"));
    }

    void batchHelpRunsFromTheUnpackedTree()
    {
        const ProgramRun help = ProgramRun::run(m_strRoot + QStringLiteral("/usr/bin/vocdesk-batch"), {QStringLiteral("--help")});
        QVERIFY2(help.iExitCode == 0, help.err.constData());
        // The usage line must list export with both formats.
        QVERIFY(help.out.contains("vocdesk-batch [--app-dir DIR] export --format coco|yolo ROOT OUT"));
    }

    void installedProgramKeepsItsFilesInItsDataHome()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString strDataHome = home.filePath(QStringLiteral("xdg"));
        const QString strAppFolder = strDataHome + QStringLiteral("/vocdesk");
        // Snapshot of the whole unpacked tree before the program runs, compared again at the end.
        const QMap<QString, QString> before = treeState(m_strRoot);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME and XDG_DATA_HOME point into a fresh temporary folder, so the program's files land
        // where the test can see them.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), strDataHome);
        // The offscreen platform lets the GUI start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Removed so that a value in the caller's environment cannot reach the program.
        environment.remove(QStringLiteral("VOCDESK_APP_DIR"));
        QProcess program;
        program.setProcessEnvironment(environment);
        // The child's stderr goes straight to the test's stderr; stdout is not read.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(m_strRoot + QStringLiteral("/usr/bin/vocdesk"), QStringList());
        QVERIFY2(program.waitForStarted(30000), qPrintable(program.errorString()));

        // The log names the folder; the program logs "vocdesk started" once its window is up.
        const QString strLogFolder = strAppFolder + QStringLiteral("/log");
        QString strLog;
        // Waits up to 60 s for the first log file to appear, then takes the first name listed.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(strLogFolder).entryList(QDir::Files).isEmpty(), 60000);
        const QString strLogFile = strLogFolder + QLatin1Char('/') + QDir(strLogFolder).entryList(QDir::Files).first();
        // Re-reads the file on each poll and keeps the last text in strLog for the checks after
        // the program is killed.
        const auto readLog = [&strLog, &strLogFile] {
            QFile file(strLogFile);
            strLog = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return strLog.contains(QStringLiteral("vocdesk started"));
        };
        // Polls until the startup message appears, for at most 60 s.
        QTRY_VERIFY_WITH_TIMEOUT(readLog(), 60000);
        // The program must still be running after startup and must not have exited on its own.
        QCOMPARE(program.state(), QProcess::Running);
        // Killed, not closed, because only the files written up to now are checked.
        program.kill();
        QVERIFY(program.waitForFinished(30000));

        // The log must name the data-home folder together with the reason it was chosen.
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
        // The seeded copy must be byte-for-byte identical to the shipped file.
        QCOMPARE(feature.readAll(), shippedFeature.readAll());

        // Nothing beside the executable, nothing anywhere in the installed tree.
        QCOMPARE(treeState(m_strRoot), before);
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(tst_package)
#include "tst_package.moc"
