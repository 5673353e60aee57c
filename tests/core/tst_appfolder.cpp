/*
 * Tests how chooseAppFolder picks the application folder from an explicit argument, an environment
 * value, the executable's folder, XDG_DATA_HOME and HOME, and how dataSeeder fills an installed
 * program's folder from the shipped data. init runs before each test and gives it a fresh
 * TestSandbox holding three things: an installed tree (inst/bin beside inst/share/vocdesk/data
 * with two shipped files), a build folder and a folder named chosen. path() turns every table
 * value into a path inside that sandbox. The choice tests check which source wins, that choosing
 * leaves data/ unwritten, and that seedShippedData acts only for the installed executable. The
 * seeding tests call dataSeeder::seed over and over on app/data and follow its counters and log
 * lines across local edits and package updates.
 */
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "core/appfolder.h"
#include "core/dataseeder.h"
#include "tests/support/testsandbox.h"

// Registers AppFolderSource with the meta-type system, so it can be a QTest data column and be
// read back with QFETCH in choice().
Q_DECLARE_METATYPE(AppFolderSource)

// Which application folder a run uses (explicit, environment, installed, build folder) and how
// an installed program's folder is filled from the shipped data and kept up to date.
class tst_appfolder : public QObject
{
    Q_OBJECT

private:
    // Replaced in init and released in cleanup, so no test sees files that an earlier test left
    // behind.
    QScopedPointer<TestSandbox> m_sandbox;

    // Each table value names a place inside the sandbox. Tests hand chooseAppFolder absolute paths
    // built here, except a text that is meant to stay relative.
    QString path(const QString &strRelative) const { return m_sandbox->filePath(strRelative); }

    // An installed tree under the sandbox: inst/bin and inst/share/vocdesk/data.
    void makeInstalledTree()
    {
        // inst/bin is left empty here. The choice test later checks that it is still empty, which
        // proves that nothing was written beside the installed executable.
        QVERIFY(QDir().mkpath(path(QStringLiteral("inst/bin"))));
        // Only two files are shipped, so a first seed into an empty folder reports iCopied == 2.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("inst/share/vocdesk/data/featureConfig/featureCategory.xml"), "shipped feature"));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("inst/share/vocdesk/data/systemConfig/systemConfig.xml"), "shipped system"));
    }

    dataSeeder::Result seed() const
    {
        // Seeds straight from the shipped data folder into app/data, without going through
        // chooseAppFolder. app/data does not exist until the first seed or a test's own writeFile
        // creates it.
        return dataSeeder::seed(path(QStringLiteral("inst/share/vocdesk/data")), path(QStringLiteral("app/data")));
    }

private slots:
    void init()
    {
        m_sandbox.reset(new TestSandbox);
        makeInstalledTree();
        // build/bin has no share/vocdesk/data beside it. The table expects this executable folder
        // to be used as the application folder itself.
        QVERIFY(QDir().mkpath(path(QStringLiteral("build/bin"))));
        // chosen is the only folder that exists for the explicit and environment rows. A missing
        // one is tested separately in explicitFolderMustExist.
        QVERIFY(QDir().mkpath(path(QStringLiteral("chosen"))));
    }

    // Releases the sandbox before the next test's init makes a new one.
    void cleanup() { m_sandbox.reset(); }

    void choice_data()
    {
        QTest::addColumn<QString>("explicitDir");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("executableDir");
        // Holds the literal text "xdg" for a sandbox folder, an empty text for unset, or any other
        // text, which is passed through unchanged.
        QTest::addColumn<QString>("xdgDataHome");
        // The source the choice must report, checked apart from the folder. This tells "chosen"
        // reached through --app-dir apart from the same folder reached through the environment.
        QTest::addColumn<AppFolderSource>("source");
        QTest::addColumn<QString>("folder");

        // No installed data beside build/bin, so the executable's own folder is used and no
        // user-data folder is made.
        QTest::newRow("build folder") << "" << "" << "build/bin" << "" << AppFolderSource::Executable << "build/bin";
        QTest::newRow("installed, XDG_DATA_HOME")
            << "" << "" << "inst/bin" << "xdg" << AppFolderSource::UserData << "xdg/vocdesk";
        QTest::newRow("installed, no XDG_DATA_HOME")
            << "" << "" << "inst/bin" << "" << AppFolderSource::UserData << "home/.local/share/vocdesk";
        QTest::newRow("installed, relative XDG_DATA_HOME is ignored")
            << "" << "" << "inst/bin" << "relative/xdg" << AppFolderSource::UserData << "home/.local/share/vocdesk";
        QTest::newRow("environment beats installed")
            << "" << "chosen" << "inst/bin" << "xdg" << AppFolderSource::Environment << "chosen";
        QTest::newRow("--app-dir beats environment")
            << "chosen/./" << "build/bin" << "inst/bin" << "xdg" << AppFolderSource::Explicit << "chosen";
        QTest::newRow("--app-dir in a build folder")
            << "chosen" << "" << "build/bin" << "" << AppFolderSource::Explicit << "chosen";
    }

    void choice()
    {
        QFETCH(QString, explicitDir);
        QFETCH(QString, environment);
        QFETCH(QString, executableDir);
        QFETCH(QString, xdgDataHome);
        QFETCH(AppFolderSource, source);
        QFETCH(QString, folder);

        AppFolderInputs inputs;
        // An empty table entry means the input was not given at all, so it stays a null QString
        // instead of becoming the sandbox root.
        inputs.strExplicit = explicitDir.isEmpty() ? QString() : path(explicitDir);
        inputs.strEnvironment = environment.isEmpty() ? QString() : path(environment);
        inputs.strExecutableDir = path(executableDir);
        // "xdg" is a folder of the sandbox; any other text is passed as written.
        inputs.strXdgDataHome = xdgDataHome == QLatin1String("xdg") ? path(xdgDataHome) : xdgDataHome;
        inputs.strHome = path(QStringLiteral("home"));

        // Only the choice is made here. Seeding waits for seedShippedData below, so a start that
        // stops after choosing has touched no data.
        const AppFolderChoice choice = chooseAppFolder(inputs);
        QVERIFY2(choice.ok(), qPrintable(choice.strError));
        QCOMPARE(choice.source, source);
        QCOMPARE(choice.strFolder, path(folder));
        // init creates neither xdg nor home, so for the installed rows the folder this checks must
        // have been created while choosing.
        QVERIFY(QFileInfo(choice.strFolder).isDir());
        QVERIFY(choice.description().contains(choice.strFolder));

        // Choosing writes nothing into data/ (a start refused by the lock must touch nothing);
        // seeding then fills an installed program's folder, and leaves a build folder as it is.
        const bool bInstalled = executableDir == QLatin1String("inst/bin");
        // strShippedData is filled only when the executable sits in the installed tree. It is
        // empty for build/bin and for the explicit and environment rows that still use inst/bin.
        QCOMPARE(choice.strShippedData.isEmpty(), !bInstalled);
        const QString strSeeded = choice.strFolder + QStringLiteral("/data/featureConfig/featureCategory.xml");
        QVERIFY(!QFileInfo::exists(strSeeded));
        // choice is const, so a copy is seeded.
        AppFolderChoice seeded = choice;
        seeded.seedShippedData();
        QCOMPARE(QFileInfo::exists(strSeeded), bInstalled);
        // Log lines appear only when something was copied. Seeding a build-folder choice is
        // silent.
        QCOMPARE(seeded.logLines.isEmpty(), !bInstalled);
        // Nothing is ever written beside an installed executable.
        QCOMPARE(QDir(path(QStringLiteral("inst/bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void explicitFolderMustExist_data()
    {
        // Runs the same missing-folder check for both ways of naming a folder.
        QTest::addColumn<bool>("fromEnvironment");
        QTest::newRow("--app-dir") << false;
        QTest::newRow("VOCDESK_APP_DIR") << true;
    }

    void explicitFolderMustExist()
    {
        QFETCH(bool, fromEnvironment);
        AppFolderInputs inputs;
        (fromEnvironment ? inputs.strEnvironment : inputs.strExplicit) = path(QStringLiteral("typo"));
        inputs.strExecutableDir = path(QStringLiteral("inst/bin"));
        inputs.strHome = path(QStringLiteral("home"));
        // The folder named typo was never created. The choice must fail and name the missing path
        // in strError.
        const AppFolderChoice choice = chooseAppFolder(inputs);
        QVERIFY(!choice.ok());
        QVERIFY(choice.strError.contains(path(QStringLiteral("typo"))));
        // A folder that does not exist is reported, not created.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("typo"))));
    }

    // An installed program without a usable HOME and without --app-dir or VOCDESK_APP_DIR
    // guesses no folder: it refuses and names the options. Either option still works.
    void installedProgramWithoutHome_data()
    {
        // A null and an empty string are separate rows, and both count as no usable HOME.
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("fromEnvironment");
        QTest::addColumn<bool>("fromArgument");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("HOME unset") << QString() << false << false << false;
        QTest::newRow("HOME empty") << QString("") << false << false << false;
        // "/" and "//" are both refused as a home, so a folder is never placed under the file
        // system root.
        QTest::newRow("HOME is /") << QString("/") << false << false << false;
        QTest::newRow("HOME is //") << QString("//") << false << false << false;
        QTest::newRow("VOCDESK_APP_DIR given") << QString() << true << false << true;
        // The explicit folder is accepted even with HOME set to "/", because HOME is used only for
        // the fallback.
        QTest::newRow("--app-dir given") << QString("/") << false << true << true;
    }

    void installedProgramWithoutHome()
    {
        QFETCH(QString, home);
        QFETCH(bool, fromEnvironment);
        QFETCH(bool, fromArgument);
        QFETCH(bool, accepted);
        AppFolderInputs inputs;
        inputs.strExecutableDir = path(QStringLiteral("inst/bin"));
        inputs.strHome = home;
        if (fromEnvironment)
            inputs.strEnvironment = path(QStringLiteral("chosen"));
        if (fromArgument)
            inputs.strExplicit = path(QStringLiteral("chosen"));
        AppFolderChoice choice = chooseAppFolder(inputs);
        QCOMPARE(choice.ok(), accepted);
        if (accepted) {
            QCOMPARE(choice.strFolder, path(QStringLiteral("chosen")));
            // An accepted row stops here. The rest of the test checks only the refusal.
            return;
        }
        // A refused choice carries no folder. Its error must name all three ways out: --app-dir,
        // VOCDESK_APP_DIR and HOME.
        QVERIFY(choice.strFolder.isEmpty());
        QVERIFY2(choice.strError.contains(QStringLiteral("--app-dir")) && choice.strError.contains(QStringLiteral("VOCDESK_APP_DIR"))
                     && choice.strError.contains(QStringLiteral("HOME")),
                 qPrintable(choice.strError));
        // Seeding a refused choice does nothing and logs nothing, because there is no folder to
        // fill.
        choice.seedShippedData();
        QVERIFY(choice.logLines.isEmpty());
    }

    void appDirArgument_data()
    {
        // The first element plays the program name, as in a real command line.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::newRow("none") << QStringList{"vocdesk"} << QString();
        // The separate form takes the next argument whole, spaces included.
        QTest::newRow("separate") << QStringList{"vocdesk", "--app-dir", "/a b"} << QStringLiteral("/a b");
        QTest::newRow("joined") << QStringList{"vocdesk", "--app-dir=/x"} << QStringLiteral("/x");
        // --app-dir as the last argument, with no value, gives a null string, the same as no
        // option.
        QTest::newRow("without value") << QStringList{"vocdesk", "--app-dir"} << QString();
    }

    void appDirArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        // The member slot appDirArgument hides the free function of the same name, so the call
        // needs the global qualifier.
        QCOMPARE(::appDirArgument(arguments), folder);
    }

    void seedingCopiesOnceAndKeepsChangedFiles()
    {
        dataSeeder::Result result = seed();
        QCOMPARE(result.iCopied, 2);
        QCOMPARE(m_sandbox->readFile(QStringLiteral("app/data/featureConfig/featureCategory.xml")), QByteArray("shipped feature"));
        // The manifest written next to the data records what the seeder put there. Later seeds
        // compare against it.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("app/data/") + dataSeeder::manifestName())));

        // A second start changes nothing and says nothing.
        result = seed();
        // Every counter is zero and no line is logged, so an unchanged start leaves nothing in the
        // log.
        QCOMPARE(result.iCopied + result.iUpdated + result.iKept + result.iFailed, 0);
        QVERIFY(result.lines.isEmpty());

        // The program rewrites the system configuration (counter); the operator edits nothing else.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("app/data/systemConfig/systemConfig.xml"), "counter 7"));
        // The local file differs from the shipped one, but the package is unchanged since the last
        // seed. The seeder therefore neither overwrites it nor reports it.
        result = seed();
        QCOMPARE(result.iKept, 0); // the package did not change it: no news
        QCOMPARE(m_sandbox->readFile(QStringLiteral("app/data/systemConfig/systemConfig.xml")), QByteArray("counter 7"));

        // A newer package changes both files: the unchanged one follows, the changed one stays.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("inst/share/vocdesk/data/featureConfig/featureCategory.xml"), "feature v2"));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("inst/share/vocdesk/data/systemConfig/systemConfig.xml"), "system v2"));
        // Now the package differs from the manifest. featureCategory.xml still matches what was
        // seeded and is updated. systemConfig.xml was changed locally and is kept, and a "kept"
        // line is logged for it.
        result = seed();
        QCOMPARE(result.iUpdated, 1);
        QCOMPARE(result.iKept, 1);
        QCOMPARE(m_sandbox->readFile(QStringLiteral("app/data/featureConfig/featureCategory.xml")), QByteArray("feature v2"));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("app/data/systemConfig/systemConfig.xml")), QByteArray("counter 7"));
        QVERIFY(result.lines.join(QLatin1Char('\n')).contains(QStringLiteral("kept data/systemConfig/systemConfig.xml")));

        // The updated file is recorded: a third package version follows again.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("inst/share/vocdesk/data/featureConfig/featureCategory.xml"), "feature v3"));
        // The manifest took in v2 when it was copied, so the local file matches the record again
        // and v3 replaces it: iUpdated is 1 once more.
        result = seed();
        QCOMPARE(result.iUpdated, 1);
        QCOMPARE(m_sandbox->readFile(QStringLiteral("app/data/featureConfig/featureCategory.xml")), QByteArray("feature v3"));
    }

    void seedingNeverReplacesAFileItDidNotPutThere()
    {
        // A folder chosen with --app-dir that holds the operator's own configuration already.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("app/data/featureConfig/featureCategory.xml"), "operator's"));
        // The manifest does not list the operator's file, so it is kept. Only systemConfig.xml is
        // copied, which gives iCopied 1 and iKept 1.
        const dataSeeder::Result result = seed();
        QCOMPARE(result.iCopied, 1);
        QCOMPARE(result.iKept, 1);
        QCOMPARE(m_sandbox->readFile(QStringLiteral("app/data/featureConfig/featureCategory.xml")), QByteArray("operator's"));
    }

    void seedingBringsBackAMissingFile()
    {
        seed();
        // The manifest still lists the removed file. The next seed treats the gap as missing and
        // copies it again rather than counting it as kept.
        QVERIFY(QFile::remove(path(QStringLiteral("app/data/featureConfig/featureCategory.xml"))));
        const dataSeeder::Result result = seed();
        QCOMPARE(result.iCopied, 1);
        QCOMPARE(m_sandbox->readFile(QStringLiteral("app/data/featureConfig/featureCategory.xml")), QByteArray("shipped feature"));
    }
};

QTEST_GUILESS_MAIN(tst_appfolder)
#include "tst_appfolder.moc"
