/*
 * Runs the built vocdesk-batch executable as a child process and checks its command line (help,
 * version, usage errors) and its two commands. postprocess writes process/ and crop/ trees beside
 * annotated pictures; annotate files pictures into app/results and records them in a journal at
 * app/data/log/pictureConfig.xml. Before each test, init() builds a fresh sandbox with the fixture
 * configuration moved to app/data, so withApp() can point the program there with --app-dir;
 * cleanup() discards it. Tests build inputs with picture(), run through runBatch() or ProgramRun
 * when they need their own environment, then inspect the exit code, stdout lines, stderr and files
 * through results(), journalEntries() and TestSandbox::treeContent(). Some tests copy the program
 * into an installed layout with installCopy() and choose HOME and XDG_DATA_HOME themselves.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QDomDocument>
#include <QFileInfo>
#include <QHostInfo>
#include <QLockFile>
#include <QProcess>
#include <QMap>
#include <QStringList>
#include <QtTest>

#include "tests/support/configfixture.h"
#include "tests/support/programrun.h"
#include "tests/support/testsandbox.h"

namespace {
// What runBatch() keeps of a run: the exit code, -1 until it is filled, and stdout and stderr as
// text.
struct Outcome
{
    int iExitCode = -1;
    QString strOut;
    QString strErr;

    // Splits stdout at newlines and drops empty pieces, so the trailing newline adds no empty
    // entry; tests compare this with the status lines they expect.
    QStringList outLines() const { return strOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// The built executable in the folder TestSandbox::binDir() names; initTestCase() checks that it is
// executable before any test runs.
QString program()
{
    return TestSandbox::binDir() + QStringLiteral("/vocdesk-batch");
}

// The stderr text annotate prints for a folder with no pictures (see
// annotateFolderWithoutPictures); annotateReportsUnreadableNames checks it is absent when a folder
// holds only undecodable names.
QString batchAnnotateNotice()
{
    return QStringLiteral("所选路径下不存在jpg文件");
}
}

// The real vocdesk-batch executable: arguments, exit codes, stdout and stderr, and both
// commands end to end on small trees.
class tst_vocdeskbatch : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() and released by cleanup().
    QScopedPointer<TestSandbox> m_sandbox;

    // Runs the executable and copies its exit code and decoded streams into an Outcome. The
    // working folder defaults to the sandbox, so relative arguments such as "tree" name sandbox
    // folders; a test passes another folder to try relative paths from there.
    Outcome runBatch(const QStringList &arguments, const QString &strWorkingDir = QString())
    {
        const ProgramRun run =
            ProgramRun::run(program(), arguments, strWorkingDir.isEmpty() ? m_sandbox->path() : strWorkingDir);
        Outcome outcome;
        outcome.iExitCode = run.iExitCode;
        outcome.strOut = run.outText();
        outcome.strErr = run.errText();
        return outcome;
    }

    // Prefixes --app-dir and the sandbox's app folder, where init() left the configuration, so the
    // run reads it and writes results, logs and journal under app.
    QStringList withApp(const QStringList &arguments) const
    {
        return QStringList({QStringLiteral("--app-dir"), m_sandbox->filePath(QStringLiteral("app"))}) + arguments;
    }

    // Writes a 120x90 JPEG at the sandbox-relative path and, when boxes is not null, an annotation
    // beside it: the last four characters (".jpg") become ".xml", and it names the picture and its
    // size. The default null QByteArray writes no annotation; an empty non-null one would write an
    // annotation with no objects.
    void picture(const QString &strRelative, const QByteArray &boxes = QByteArray())
    {
        QVERIFY(m_sandbox->writeJpeg(strRelative, 120, 90));
        if (!boxes.isNull()) {
            m_sandbox->writeFile(strRelative.left(strRelative.size() - 4) + QStringLiteral(".xml"),
                                 ConfigFixture::annotationText(QFileInfo(strRelative).fileName(), 120, 90, boxes));
        }
    }

    // Every file under the app folder's results/, relative path -> content.
    QMap<QString, QByteArray> results() const
    {
        // Keys are paths relative to results/, such as a date folder, a subfolder and a file name;
        // values are file contents. Hidden files are included, and a results folder that does not
        // exist gives an empty map.
        QMap<QString, QByteArray> files;
        const QString strRoot = m_sandbox->filePath(QStringLiteral("app/results"));
        QDirIterator it(strRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strPath = it.next();
            files.insert(QDir(strRoot).relativeFilePath(strPath), m_sandbox->readFile(strPath));
        }
        return files;
    }

    // Counts pictureInfo elements anywhere under the journal's root element. When the journal's
    // bytes do not parse, an empty read included, the result is -1, so a count check fails for
    // that too.
    int journalEntries() const
    {
        QDomDocument journal;
        if (!journal.setContent(m_sandbox->readFile(QStringLiteral("app/data/log/pictureConfig.xml"))))
            return -1;
        return journal.documentElement().elementsByTagName(QStringLiteral("pictureInfo")).size();
    }

    // Files the pictures of a sandbox folder, passed by absolute path, with the app folder chosen.
    Outcome annotate(const QString &strFolder)
    {
        return runBatch(withApp({QStringLiteral("annotate"), m_sandbox->filePath(strFolder)}));
    }

    // The built program laid out as installed: inst/bin/vocdesk-batch beside
    // inst/share/vocdesk/data (the configuration of this test). Returns the program's path.
    QString installCopy()
    {
        // Copies the binary, then its permissions so the copy stays executable; a failure at any
        // step returns an empty path, which callers check.
        const QString strProgram = m_sandbox->filePath(QStringLiteral("inst/bin/vocdesk-batch"));
        const QString strShipped = m_sandbox->filePath(QStringLiteral("inst/share/vocdesk/data"));
        if (!QDir().mkpath(QFileInfo(strProgram).path()) || !QFile::copy(program(), strProgram)
            || !QFile::setPermissions(strProgram, QFile::permissions(program())))
            return QString();
        const QString strData = m_sandbox->filePath(QStringLiteral("app/data"));
        // Each file of app/data becomes a shipped file under share/vocdesk/data at the same
        // relative path.
        QDirIterator it(strData, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strFile = it.next();
            const QString strTarget = strShipped + QLatin1Char('/') + QDir(strData).relativeFilePath(strFile);
            if (!QDir().mkpath(QFileInfo(strTarget).path()) || !QFile::copy(strFile, strTarget))
                return QString();
        }
        return strProgram;
    }

    // The environment of an installed program's run, without any choice of folder.
    static QProcessEnvironment bareEnvironment()
    {
        // Starts from this test's environment and removes the three variables, so a test adds back
        // just the ones it means to set.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *pName : {"VOCDESK_APP_DIR", "XDG_DATA_HOME", "HOME"})
            environment.remove(QLatin1String(pName));
        return environment;
    }

private slots:
    void initTestCase()
    {
        // Stops the whole test run at once, naming the path, when the executable is absent or not
        // executable.
        QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
    }

    void init()
    {
        // The previous sandbox, if any, is released before a new one is made.
        m_sandbox.reset();
        m_sandbox.reset(new TestSandbox);
        // The executable's application folder is the sandbox's "app" folder.
        const QString strApp = m_sandbox->filePath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(strApp));
        ConfigFixture::write(*m_sandbox, 0);
        // The fixture writes into the sandbox's data folder; moving it to app/data lays out the
        // folder withApp() passes.
        QVERIFY(QDir().rename(m_sandbox->filePath(QStringLiteral("data")), strApp + QStringLiteral("/data")));
    }

    void cleanup() { m_sandbox.reset(); }

    void helpExplainsBothCommands()
    {
        const Outcome outcome = runBatch({QStringLiteral("--help")});
        QCOMPARE(outcome.iExitCode, 0);
        // Help is asked for without --app-dir and must leave stderr empty.
        QVERIFY(outcome.strOut.contains(QStringLiteral("vocdesk-batch [--app-dir DIR] postprocess ROOT")));
        QVERIFY(outcome.strOut.contains(QStringLiteral("vocdesk-batch [--app-dir DIR] annotate FOLDER")));
        QVERIFY(outcome.strOut.contains(QStringLiteral("Exit 0")));
        QVERIFY(outcome.strErr.isEmpty());
    }

    void versionTouchesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("appFolderFromEnvironment");
        // Rows with appFolderFromEnvironment give no --app-dir, so VOCDESK_APP_DIR names the app
        // folder instead; the others pass app relative to the sandbox. Either way a folder the
        // program could write into is chosen, and --version still wins, even after a command or
        // before --help.
        QTest::newRow("alone") << QStringList{"--version"} << true;
        QTest::newRow("after the app folder") << QStringList{"--app-dir", "app", "--version"} << false;
        QTest::newRow("with a command") << QStringList{"--app-dir", "app", "annotate", "f", "--version"} << false;
        QTest::newRow("before help") << QStringList{"--version", "--help"} << true;
    }

    // --version prints the project's version and exits 0 before the application folder is
    // chosen: no log, no lock, nothing filed, whatever else the command line holds.
    void versionTouchesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, appFolderFromEnvironment);
        // A picture a run could file, so any work beyond printing the version would change the
        // tree.
        picture(QStringLiteral("f/a.jpg"));
        // VOCDESK_APP_DIR is removed first, so a value in the test's own environment cannot reach
        // rows that do not set it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VOCDESK_APP_DIR"));
        if (appFolderFromEnvironment)
            environment.insert(QStringLiteral("VOCDESK_APP_DIR"), m_sandbox->filePath(QStringLiteral("app")));
        // Every file of the sandbox with its content, compared after the run.
        const QMap<QString, QByteArray> before = TestSandbox::treeContent(m_sandbox->path());

        const ProgramRun run = ProgramRun::run(program(), arguments, m_sandbox->path(), 120000, environment);
        QCOMPARE(run.iExitCode, 0);
        // VOCDESK_VERSION is a string macro joined to the literal at compile time, so the expected
        // line carries the version the build defines.
        QCOMPARE(run.outText(), QStringLiteral("vocdesk " VOCDESK_VERSION "\n"));
        // stderr must stay empty; its raw bytes serve as the failure message.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/log"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/results"))));
        QCOMPARE(TestSandbox::treeContent(m_sandbox->path()), before);
    }

    // A version that cannot be written (stdout full) is no success.
    void versionNotWrittenFails()
    {
        // sh starts the program with stdout sent to /dev/full, where writes fail for lack of
        // space; $0 inside the script is the program path passed after it, and exec makes the
        // program's exit code the shell's.
        const ProgramRun run = ProgramRun::run(QStringLiteral("sh"),
                                               {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --version >/dev/full"), program()});
        // Exit 1 shows the failed write is reported instead of exit 0.
        QCOMPARE(run.iExitCode, 1);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{"convert", "x"};
        QTest::newRow("no folder") << QStringList{"postprocess"};
        QTest::newRow("two folders") << QStringList{"annotate", "a", "b"};
        QTest::newRow("jobs without value") << QStringList{"postprocess", "x", "--jobs"};
        // --jobs takes its value as the next argument or after '='; both 0 and a word are refused.
        QTest::newRow("jobs zero") << QStringList{"postprocess", "--jobs", "0", "x"};
        QTest::newRow("jobs not a number") << QStringList{"postprocess", "--jobs=many", "x"};
        // Here 2 is taken as the --jobs value, leaving postprocess with no folder.
        QTest::newRow("jobs without folder") << QStringList{"postprocess", "--jobs", "2"};
        QTest::newRow("app dir without value") << QStringList{"--app-dir"};
        // A missing child of the test's own folder: no fixed path is sure not to exist.
        QTest::newRow("app dir missing") << QStringList{"--app-dir", "<sandbox>/no such app dir", "annotate", "x"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        // The placeholder becomes the sandbox path, so the missing app folder lies inside this
        // test's own folder.
        arguments.replaceInStrings(QStringLiteral("<sandbox>"), m_sandbox->path());
        const Outcome outcome = runBatch(arguments);
        // For each row: exit 2, nothing on stdout, a stderr message led by the program name, and a
        // missing --app-dir folder is not created.
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strOut.isEmpty());
        QVERIFY(outcome.strErr.startsWith(QStringLiteral("vocdesk-batch: ")));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("no such app dir"))));
    }

    void postprocessSuccess()
    {
        // Folder and file names with non-ASCII characters and spaces; q's box runs from 0,0 to
        // 119,89 on its 120x90 picture.
        picture(QStringLiteral("tree/中文 a/p 1.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("tree/q.jpg"), ConfigFixture::objectText(QStringLiteral("bus"), 0, 0, 119, 89));
        // tree is relative to the sandbox, the working folder.
        const Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("tree")}));
        QCOMPARE(outcome.iExitCode, 0);
        // stdout holds just the success line; progress goes to stderr as done/total, here 2/2.
        QCOMPARE(outcome.outLines(), QStringList(QStringLiteral("xml后处理成功！")));
        QVERIFY(outcome.strErr.contains(QStringLiteral("2/2 ")));
        // Outputs land beside each picture's folder: process/labels and process/pictures hold the
        // label and the copy, and crop/<tag>/<base>_<n>.jpg holds the n-th crop, numbered from 1.
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/中文 a/process/labels/p 1.xml"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/中文 a/crop/car/p 1_1.jpg"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/process/pictures/q.jpg"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/crop/bus/q_1.jpg"))));
        // One run writes one log in app/log, which records the end of processing.
        const QStringList logs = QDir(m_sandbox->filePath(QStringLiteral("app/log"))).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QVERIFY(m_sandbox->readFile(QStringLiteral("app/log/") + logs.first()).contains("processSignal leave"));
    }

    void postprocessFlags_data()
    {
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<bool>("unknownMember");
        QTest::addColumn<QStringList>("lastLines");
        // Each row expects exit 1 and these last stdout lines: one message per problem, two when
        // both are present.
        QTest::newRow("file missing") << true << false << QStringList{"有文件不存在！"};
        QTest::newRow("unknown member") << false << true << QStringList{"类别合并文件中有特征属性不存在！"};
        QTest::newRow("both") << true << true << QStringList{"有文件不存在", "类别合并文件中有特征属性不存在!"};
    }

    void postprocessFlags()
    {
        QFETCH(bool, missingFile);
        QFETCH(bool, unknownMember);
        QFETCH(QStringList, lastLines);
        picture(QStringLiteral("tree/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        // A picture with no annotation beside it, in a subfolder; a.jpg is still handled.
        if (missingFile)
            picture(QStringLiteral("tree/sub/b.jpg"));
        if (unknownMember) {
            // A merge file whose one group has a member that this row expects the program to
            // report as absent from the feature category file.
            m_sandbox->writeFile(QStringLiteral("app/data/featureConfig/categoryMerge.xml"),
                                 "<categoryConfig><group name=\"g\" tag=\"v\"><member name=\"船\"/></group></categoryConfig>");
        }
        const Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), m_sandbox->filePath(QStringLiteral("tree"))}));
        QCOMPARE(outcome.iExitCode, 1);
        QCOMPARE(outcome.outLines(), lastLines);
        // The flags do not stop the run: a's label is written in every row.
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/process/labels/a.xml"))));
    }

    void postprocessRefusals()
    {
        // A relative ROOT that does not exist: exit 2, and stderr names it by its absolute path.
        Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("no such tree")}));
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strErr.contains(m_sandbox->filePath(QStringLiteral("no such tree"))));

        picture(QStringLiteral("tree/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        // An unparsable feature category file stops postprocess before any output: exit 2, stdout
        // empty, no process folder.
        m_sandbox->writeFile(QStringLiteral("app/data/featureConfig/featureCategory.xml"), "<feature><broken>");
        outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("tree")}));
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strErr.contains(QStringLiteral("特征属性配置文件有问题，请确认!")));
        QVERIFY(outcome.strOut.isEmpty());
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/process"))));
    }

    // The output tree does not depend on the number of workers: labels, copies, crops and
    // their numbering, including two pictures whose outputs share names (a.jpg, a.JPG).
    void jobsGiveTheSameTree()
    {
        // A fixed seed gives the same pictures and boxes on every run of the test.
        QRandomGenerator random(7);
        auto noisyPicture = [&](const QString &strRelative, int iWidth, int iHeight, const QByteArray &boxes) {
            // Red rises left to right, blue top to bottom and green is random, so crops from
            // different places or pictures differ in their bytes.
            QImage image(iWidth, iHeight, QImage::Format_RGB32);
            for (int y = 0; y < iHeight; ++y) {
                for (int x = 0; x < iWidth; ++x)
                    image.setPixel(x, y, qRgb(x * 255 / iWidth, int(random.bounded(256)), y * 255 / iHeight));
            }
            const QString strPath = m_sandbox->filePath(strRelative);
            QVERIFY(QDir().mkpath(QFileInfo(strPath).path()));
            QVERIFY(image.save(strPath, "JPG"));
            if (!boxes.isNull()) {
                m_sandbox->writeFile(strRelative.left(strRelative.size() - 4) + QStringLiteral(".xml"),
                                     ConfigFixture::annotationText(QFileInfo(strRelative).fileName(), iWidth, iHeight, boxes));
            }
        };
        const QStringList tags = {"car", "bus", "person"};
        // Twelve 170x110 pictures spread over f0, f1 and f2, three boxes each with the tags in
        // turn. xmin is 0 to 99 and ymin 0 to 59; xmax adds 5 to 64 and ymax 5 to 44, so the
        // largest box ends at 163,103, inside the picture.
        for (int i = 0; i < 12; ++i) {
            QByteArray boxes;
            for (int b = 0; b < 3; ++b) {
                const int iX = int(random.bounded(100));
                const int iY = int(random.bounded(60));
                boxes += ConfigFixture::objectText(tags.at((i + b) % 3), iX, iY, iX + 5 + int(random.bounded(60)),
                                                   iY + 5 + int(random.bounded(40)));
            }
            noisyPicture(QStringLiteral("tree/f%1/p%2.jpg").arg(i % 3).arg(i), 170, 110, boxes);
        }
        // a.jpg and a.JPG share the base name a, so their outputs can share names such as a_1.jpg;
        // a.JPG's car box is only two pixels wide, from 1 to 2.
        noisyPicture(QStringLiteral("tree/f0/a.jpg"), 120, 90, ConfigFixture::objectText(QStringLiteral("car"), 5, 5, 60, 60));
        noisyPicture(QStringLiteral("tree/f0/a.JPG"), 160, 100, ConfigFixture::objectText(QStringLiteral("bus"), 20, 10, 90, 70)
                         + ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 2, 80));
        // Another box two pixels wide; the test expects dropped.jpg to get no label file.
        noisyPicture(QStringLiteral("tree/f1/dropped.jpg"), 120, 90, ConfigFixture::objectText(QStringLiteral("car"), 5, 5, 6, 60));
        // QByteArray() is null, so no annotation is written: a picture without an annotation file.
        // The inputs are 16 pictures and 15 annotations.
        noisyPicture(QStringLiteral("tree/f2/unannotated.jpg"), 120, 90, QByteArray());

        const QString strTree = m_sandbox->filePath(QStringLiteral("tree"));
        const QMap<QString, QByteArray> input = TestSandbox::treeContent(strTree);
        // The first run uses one worker and the second two, on the tree the first one left, so the
        // second must replace the earlier process/ and crop/ with identical files.
        const Outcome one = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("--jobs"), QStringLiteral("1"), strTree}));
        const QMap<QString, QByteArray> afterOne = TestSandbox::treeContent(strTree);
        const Outcome two = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("--jobs=2"), strTree}));
        const QMap<QString, QByteArray> afterTwo = TestSandbox::treeContent(strTree);

        // Both runs end in exit 1, as a picture without annotation gives in postprocessFlags, and
        // print the same stdout.
        QCOMPARE(one.iExitCode, 1);
        QCOMPARE(two.iExitCode, 1);
        QCOMPARE(two.strOut, one.strOut);
        // 12 + 4 = 16 pictures.
        QVERIFY(one.strErr.contains(QStringLiteral("16/16 ")));
        QVERIFY(two.strErr.contains(QStringLiteral("16/16 ")));
        // Over the 31 input files, more than 30 new files show that labels, copies and crops were
        // written.
        QVERIFY(afterOne.size() > input.size() + 30);
        // At least one a_1 crop exists for the two pictures named a.
        QVERIFY(afterOne.contains(QStringLiteral("f0/crop/bus/a_1.jpg")) || afterOne.contains(QStringLiteral("f0/crop/car/a_1.jpg")));
        QVERIFY(!afterOne.contains(QStringLiteral("f1/process/labels/dropped.xml")));
        // Same paths and same bytes after one and two workers: names and numbering do not depend
        // on which worker finishes first.
        QCOMPARE(afterTwo.keys(), afterOne.keys());
        for (auto it = afterOne.constBegin(); it != afterOne.constEnd(); ++it)
            QVERIFY2(afterTwo.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // Several roots, one after the other: each as alone, its messages led by the root; a
    // missing root does not stop the others and sets the exit code.
    void severalRoots()
    {
        // r2/c.jpg has no annotation, so r2 reports a missing file while r1 succeeds.
        picture(QStringLiteral("r1/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("r2/b.jpg"), ConfigFixture::objectText(QStringLiteral("bus"), 10, 10, 50, 50));
        picture(QStringLiteral("r2/c.jpg"));
        Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("r1"), QStringLiteral("r2")}));
        QCOMPARE(outcome.iExitCode, 1);
        // Each root's status line is led by its absolute path and ": "; the run's exit code is 1
        // because of r2.
        QCOMPARE(outcome.outLines(), QStringList({m_sandbox->filePath(QStringLiteral("r1")) + QStringLiteral(": xml后处理成功！"),
                                                  m_sandbox->filePath(QStringLiteral("r2")) + QStringLiteral(": 有文件不存在！")}));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("r1/crop/car/a_1.jpg"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("r2/crop/bus/b_1.jpg"))));

        // A missing first root does not stop r1, which still succeeds; the missing root sets exit
        // 2 and is named on stderr.
        outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("gone"), QStringLiteral("r1")}));
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strErr.contains(m_sandbox->filePath(QStringLiteral("gone"))));
        QCOMPARE(outcome.outLines(), QStringList(m_sandbox->filePath(QStringLiteral("r1")) + QStringLiteral(": xml后处理成功！")));
    }

    void annotateFilesAndJournalsTheCleanFolder()
    {
        // a has one car box, b has no annotation, and c is a .jpg that is not a picture.
        picture(QStringLiteral("f/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("f/b.jpg"));
        m_sandbox->writeFile(QStringLiteral("f/c.jpg"), "not a picture");
        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("other"))));
        // Run from the other folder with a path holding .. and .: the journal records f as a plain
        // absolute path.
        const Outcome outcome = runBatch(withApp({QStringLiteral("annotate"), QStringLiteral("../f/./")}),
                                         m_sandbox->filePath(QStringLiteral("other")));
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(outcome.outLines().last(), QStringLiteral("标定批处理成功！"));
        // c is counted on stderr as undecodable, while the progress counts all three files, 3/3.
        QVERIFY(outcome.strErr.contains(QStringLiteral("1 picture(s) could not be decoded and were not filed")));
        QVERIFY(outcome.strErr.contains(QStringLiteral("3/3 ")));

        // Filed pictures go to results/<yyyyMMdd>/ and the subfolder named here, for today's date.
        const QString strToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QDir results(m_sandbox->filePath(QStringLiteral("app/results/")) + strToday + QStringLiteral("/正确"));
        // a and b are filed, each as a picture and an annotation file; b gets one though it had
        // none.
        QCOMPARE(results.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
        QCOMPARE(results.entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 2);

        QDomDocument journal;
        QVERIFY(journal.setContent(m_sandbox->readFile(QStringLiteral("app/data/log/pictureConfig.xml"))));
        // The first journal entry is a: its source folder, its name and the folder of its copy.
        const QDomElement first = journal.documentElement().firstChildElement();
        QCOMPARE(first.attribute(QStringLiteral("path")), m_sandbox->filePath(QStringLiteral("f")));
        QCOMPARE(first.attribute(QStringLiteral("jpgName")), QStringLiteral("a.jpg"));
        QCOMPARE(first.attribute(QStringLiteral("newNamePath")), results.path());

        // Run again: nothing new.
        const Outcome again = runBatch(withApp({QStringLiteral("annotate"), m_sandbox->filePath(QStringLiteral("f"))}));
        QCOMPARE(again.iExitCode, 0);
        QCOMPARE(results.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
    }

    // annotate files every box as it is and never again for a journaled picture: without a
    // valid feature category file it does not start, and says so.
    void annotateRefusedWithoutAValidFeatureFile_data()
    {
        QTest::addColumn<QByteArray>("features"); // null: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("malformed") << QByteArray("<feature><broken>");
        // A feature file of 60,000 nested elements, made by the fixture, must be refused like a
        // malformed one.
        QTest::newRow("nested 60,000 deep") << ConfigFixture::nestedText("feature", 60000);
    }
    void annotateRefusedWithoutAValidFeatureFile()
    {
        QFETCH(QByteArray, features);
        const QString strFeatures = m_sandbox->filePath(QStringLiteral("app/data/featureConfig/featureCategory.xml"));
        // A null row removes the fixture's feature file; the others replace its content.
        if (features.isNull())
            QVERIFY(QFile::remove(strFeatures));
        else
            QVERIFY(m_sandbox->writeFile(strFeatures, features));
        picture(QStringLiteral("f/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        const Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strOut.isEmpty());
        QVERIFY2(outcome.strErr.contains(QStringLiteral("特征属性配置文件有问题，请确认!")), qPrintable(outcome.strErr));
        // The refusal names the feature file by its absolute path.
        QVERIFY(outcome.strErr.contains(QStringLiteral("vocdesk-batch: annotate needs a valid feature category file, "
                                                       "nothing was filed: ") + strFeatures));
        // Nothing was filed, no journal was made, and the journal's log holds nothing.
        QVERIFY(results().isEmpty());
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/data/log/pictureConfig.xml"))));
        QVERIFY(m_sandbox->readFile(QStringLiteral("app/data/log/pictureConfig.log")).isEmpty());
    }

    // A truck + person file whose truck the feature category file lacks is filed with both
    // boxes; the kept tag is counted on stderr. Post-processing leaves the truck out of its
    // output and counts it too.
    void unknownTagsAreKeptAndCounted()
    {
        // The feature file lists person and car only and the merge file is empty, so truck belongs
        // to no category.
        m_sandbox->writeFile(QStringLiteral("app/data/featureConfig/featureCategory.xml"),
                             "<feature><c name=\"行人\" tag=\"person\"/><c name=\"汽车\" tag=\"car\"/></feature>");
        m_sandbox->writeFile(QStringLiteral("app/data/featureConfig/categoryMerge.xml"), "<categoryConfig/>");
        const QByteArray boxes = ConfigFixture::objectText(QStringLiteral("truck"), 2, 3, 40, 30)
            + ConfigFixture::objectText(QStringLiteral("person"), 10, 12, 60, 80);
        picture(QStringLiteral("f/t.jpg"), boxes);
        const Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 0);
        QVERIFY2(outcome.strErr.contains(QStringLiteral("vocdesk-batch: 1 box(es) filed with a tag that the feature "
                                                        "category file lacks, kept as it was read (see the log)")),
                 qPrintable(outcome.strErr));
        QByteArray filed;
        const QMap<QString, QByteArray> files = results();
        // results() holds t's copy and its annotation; the loop keeps the annotation.
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (it.key().endsWith(QStringLiteral(".xml")))
                filed = it.value();
        }
        QDomDocument doc;
        QVERIFY(doc.setContent(filed));
        const QDomNodeList names = doc.documentElement().elementsByTagName(QStringLiteral("object"));
        // Both boxes are filed in their original order, truck first.
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.at(0).firstChildElement(QStringLiteral("name")).text(), QStringLiteral("truck"));
        QCOMPARE(names.at(1).firstChildElement(QStringLiteral("name")).text(), QStringLiteral("person"));

        // Postprocess on the source folder: exit 0, with the truck box counted on stderr as left
        // out.
        const Outcome post = runBatch(withApp({QStringLiteral("postprocess"), m_sandbox->filePath(QStringLiteral("f"))}));
        QCOMPARE(post.iExitCode, 0);
        QVERIFY2(post.strErr.contains(QStringLiteral("vocdesk-batch: 1 box(es) left out of labels and crops: their tag "
                                                     "is in no category of the feature category file (see the log)")),
                 qPrintable(post.strErr));
        // The source annotation keeps truck; only the label under process/labels lacks it.
        QVERIFY(m_sandbox->readFile(QStringLiteral("f/t.xml")).contains("<name>truck</name>"));
        QVERIFY(!m_sandbox->readFile(QStringLiteral("f/process/labels/t.xml")).contains("truck"));
    }

    // The counter comes back (a backup restored) or is never saved (its folder missing):
    // the next run's names are past today's results, nothing earlier is replaced.
    void repeatedCounterNeverReplacesResults_data()
    {
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<int>("firstExit");
        QTest::newRow("configuration restored from a backup") << false << 0;
        QTest::newRow("configuration folder missing") << true << 1;
    }
    void repeatedCounterNeverReplacesResults()
    {
        // folderMissing rows delete systemConfig/ so the counter cannot be saved; the other rows
        // put the saved configuration back after the first run, returning the counter to its
        // earlier value.
        QFETCH(bool, folderMissing);
        QFETCH(int, firstExit);
        const QString strConfig = QStringLiteral("app/data/systemConfig/systemConfig.xml");
        const QByteArray backup = m_sandbox->readFile(strConfig);
        if (folderMissing)
            QVERIFY(QDir(m_sandbox->filePath(QStringLiteral("app/data/systemConfig"))).removeRecursively());
        picture(QStringLiteral("a/p1.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("a/p2.jpg"), ConfigFixture::objectText(QStringLiteral("bus"), 1, 1, 30, 30));
        // Two pictures, filed as a picture and an annotation each: 4 files.
        const Outcome first = annotate(QStringLiteral("a"));
        QCOMPARE(first.iExitCode, firstExit);
        if (folderMissing) {
            // The unsaved counter is reported, with exit 1 and no success line.
            QVERIFY(first.strErr.contains(QStringLiteral("the picture counter could not be saved")));
            QVERIFY(!first.strOut.contains(QStringLiteral("标定批处理成功！")));
        } else {
            m_sandbox->writeFile(strConfig, backup);
        }
        const QMap<QString, QByteArray> before = results();
        QCOMPARE(before.size(), 4);
        // Two more pictures in b; the second run starts from the same counter as the first, yet
        // must add 4 files beside the first 4 rather than over them.
        picture(QStringLiteral("b/q1.jpg"), ConfigFixture::objectText(QStringLiteral("sign"), 2, 2, 20, 20));
        picture(QStringLiteral("b/q2.jpg"));
        const Outcome second = annotate(QStringLiteral("b"));
        QCOMPARE(second.iExitCode, firstExit);
        const QMap<QString, QByteArray> after = results();
        QCOMPARE(after.size(), 8);
        // Each file of the first run keeps its content.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        // The journal names all four pictures of the two runs.
        QCOMPARE(journalEntries(), 4);
    }

    // A configuration or journal that cannot be parsed is kept aside whole, reported on
    // stderr, and the run goes on with the defaults.
    void unreadableFilesAreKeptAside_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        // A start tag left open makes the configuration unparsable.
        QTest::newRow("system configuration") << "app/data/systemConfig/systemConfig.xml"
                                              << QByteArray("<systemConfig><AIUseParm value=\"1\"><batchBtnShow value=\"1\"/>");
        // An unescaped & in an attribute value is not well-formed XML.
        QTest::newRow("journal with a stray &") << "app/data/log/pictureConfig.xml"
                                                << QByteArray("<picturesData><pictureInfo path=\"/a & b\" jpgName=\"x.jpg\"/></picturesData>");
        // 60,000 levels (420 KB) ended every start with a stack overflow in the parser.
        QTest::newRow("system configuration nested 60,000 deep") << "app/data/systemConfig/systemConfig.xml"
                                                                 << ConfigFixture::nestedText("systemConfig", 60000);
        QTest::newRow("journal nested 60,000 deep") << "app/data/log/pictureConfig.xml"
                                                    << ConfigFixture::nestedText("picturesData", 60000);
    }
    void unreadableFilesAreKeptAside()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        // The unparsable content replaces the fixture's file before annotate runs on one picture.
        QVERIFY(m_sandbox->writeFile(file, content));
        picture(QStringLiteral("f/a.jpg"));
        const Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 0);
        const QFileInfo info(m_sandbox->filePath(file));
        // The kept file is named after the original plus .bad- and a suffix; exactly one such file
        // holds the unparsable bytes unchanged.
        const QStringList aside = info.dir().entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(m_sandbox->readFile(info.dir().filePath(aside.first())), content);
        // stderr names where the content was kept.
        QVERIFY2(outcome.strErr.contains(QStringLiteral("vocdesk-batch: 文件无法读取，已另存为 ") + info.dir().filePath(aside.first())),
                 qPrintable(outcome.strErr));
        // The new file is whole again.
        QDomDocument doc;
        QVERIFY(doc.setContent(m_sandbox->readFile(file)));
    }

    // One writer per app folder: while another program holds it, vocdesk-batch exits 2
    // and touches nothing; a lock left by a dead process is taken over.
    void secondProgramOnOneFolderTouchesNothing()
    {
        picture(QStringLiteral("f/a.jpg"));
        // The lock file lives in app/data; holding it with QLockFile stands for another program
        // using the folder.
        const QString strLock = m_sandbox->filePath(QStringLiteral("app/data/.lock"));
        {
            QLockFile held(strLock);
            // tryLock(0) takes the lock without waiting and fails if it is already held.
            QVERIFY(held.tryLock(0));
            // Both commands are refused: exit 2, nothing on stdout, a message led by the program
            // name, and no results, logs, journal folder or process tree are created.
            for (const QString &strCommand : {QStringLiteral("annotate"), QStringLiteral("postprocess")}) {
                const Outcome outcome = runBatch(withApp({strCommand, m_sandbox->filePath(QStringLiteral("f"))}));
                QCOMPARE(outcome.iExitCode, 2);
                QVERIFY(outcome.strOut.isEmpty());
                QVERIFY2(outcome.strErr.startsWith(QStringLiteral("vocdesk-batch: 另一个程序正在使用该应用目录")),
                         qPrintable(outcome.strErr));
            }
            QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/results"))));
            QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/log"))));
            QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/data/log"))));
            QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("f/process"))));
        }
        // The lock file of a running holder, older than any stale time (and without the
        // file lock a holder on a local disk keeps, as on a network share): still refused.
        // (The holder here is this test program: its pid, its name, this host.)
        QVERIFY(m_sandbox->writeFile(strLock, QByteArray::number(QCoreApplication::applicationPid()) + "\n"
                                                  + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n"
                                                  + QHostInfo::localHostName().toUtf8() + "\n"));
        {
            // The lock file written just before follows QLockFile's layout, one line each for
            // process id, program name and host name, so the program can tell whether the holder
            // still runs. setFileTime needs an open file, which closes at the end of this block.
            QFile lockFile(strLock);
            QVERIFY(lockFile.open(QIODevice::ReadWrite));
            // Modified an hour ago, older than any stale time.
            QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        // More than 60 seconds old, checked before the run.
        QVERIFY(QFileInfo(strLock).lastModified().secsTo(QDateTime::currentDateTime()) > 60);
        const Outcome old = annotate(QStringLiteral("f"));
        // The named holder is alive, so age alone does not let the program take the lock.
        QCOMPARE(old.iExitCode, 2);
        QVERIFY2(old.strErr.startsWith(QStringLiteral("vocdesk-batch: 另一个程序正在使用该应用目录")), qPrintable(old.strErr));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/results"))));
        // The lock of a process that has ended.
        QProcess ended;
        // true exits at once; its id, read while it runs, names a process that has ended by the
        // time the lock is written.
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted());
        const qint64 iDeadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QVERIFY(m_sandbox->writeFile(strLock, QByteArray::number(iDeadPid) + "\nvocdesk-batch\n"
                                                  + QHostInfo::localHostName().toUtf8() + "\n"));
        const Outcome outcome = annotate(QStringLiteral("f"));
        // The dead holder's lock is taken over and the picture filed: a copy and an annotation.
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(results().size(), 2);

        // A lock file that names no process (its maker was killed before writing its id): a
        // fresh one may be a holder still writing and is respected, an old one is taken over.
        picture(QStringLiteral("f/b.jpg"));
        // An empty lock file just written counts as a holder still writing: exit 2 and nothing
        // new.
        QVERIFY(m_sandbox->writeFile(strLock, QByteArray()));
        const Outcome fresh = annotate(QStringLiteral("f"));
        QCOMPARE(fresh.iExitCode, 2);
        QCOMPARE(results().size(), 2);
        {
            QFile lockFile(strLock);
            QVERIFY(lockFile.open(QIODevice::ReadWrite));
            // Aged by 60 seconds, the nameless lock is taken over and b is filed, bringing the
            // files to 4.
            QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        const Outcome unnamed = annotate(QStringLiteral("f"));
        QCOMPARE(unnamed.iExitCode, 0);
        QCOMPARE(results().size(), 4);
    }

    // A start refused by the lock touches nothing: an installed program whose folder is held
    // neither brings a shipped file back into data/ nor writes a manifest or a log.
    void refusedInstalledStartSeedsNothing()
    {
        // An installed layout with shipped data; the application folder is chosen from
        // XDG_DATA_HOME below.
        const QString strProgram = installCopy();
        QVERIFY(!strProgram.isEmpty());
        picture(QStringLiteral("f/a.jpg"));
        // With XDG_DATA_HOME set to the sandbox's xdg folder, the program's application folder is
        // xdg/vocdesk, whose data/.lock is held here.
        const QString strAppFolder = m_sandbox->filePath(QStringLiteral("xdg/vocdesk"));
        QVERIFY(QDir().mkpath(strAppFolder + QStringLiteral("/data")));
        QLockFile held(strAppFolder + QStringLiteral("/data/.lock"));
        QVERIFY(held.tryLock(0));
        QProcessEnvironment environment = bareEnvironment();
        // HOME points into the sandbox, so no run reaches the real home folder.
        environment.insert(QStringLiteral("HOME"), m_sandbox->filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_sandbox->filePath(QStringLiteral("xdg")));
        const QStringList arguments = {QStringLiteral("annotate"), m_sandbox->filePath(QStringLiteral("f"))};
        const ProgramRun refused = ProgramRun::run(strProgram, arguments, m_sandbox->path(), 120000, environment);
        QCOMPARE(refused.iExitCode, 2);
        QVERIFY2(refused.errText().startsWith(QStringLiteral("vocdesk-batch: 另一个程序正在使用该应用目录")),
                 qPrintable(refused.errText()));
        // The listings include hidden entries, so a stray dot file would also fail them.
        QCOMPARE(QDir(strAppFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral("data")));
        QCOMPARE(QDir(strAppFolder + QStringLiteral("/data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral(".lock")));

        // Once free, the same start fills the folder and files the picture.
        held.unlock();
        // The same program and environment now copies the shipped feature file into data/ and
        // creates log/.
        const ProgramRun started = ProgramRun::run(strProgram, arguments, m_sandbox->path(), 120000, environment);
        QCOMPARE(started.iExitCode, 0);
        QVERIFY(QFileInfo::exists(strAppFolder + QStringLiteral("/data/featureConfig/featureCategory.xml")));
        QVERIFY(QFileInfo(strAppFolder + QStringLiteral("/log")).isDir());
    }

    // An installed program without HOME, --app-dir or VOCDESK_APP_DIR refuses (exit 2, a
    // message naming the options) instead of filing into a second, empty folder.
    void installedProgramWithoutHomeRefuses_data()
    {
        QTest::addColumn<QString>("home");
        QTest::newRow("HOME unset") << QString();
        QTest::newRow("HOME empty") << QString("");
        QTest::newRow("HOME is /") << QString("/");
    }
    void installedProgramWithoutHomeRefuses()
    {
        QFETCH(QString, home);
        const QString strProgram = installCopy();
        QVERIFY(!strProgram.isEmpty());
        picture(QStringLiteral("f/a.jpg"));
        QProcessEnvironment environment = bareEnvironment();
        // A null home leaves HOME unset; an empty but non-null one sets it to the empty string.
        if (!home.isNull())
            environment.insert(QStringLiteral("HOME"), home);
        const QStringList arguments = {QStringLiteral("annotate"), m_sandbox->filePath(QStringLiteral("f"))};
        // No folder option and no usable HOME: exit 2, nothing on stdout, and a message naming
        // both ways to choose a folder.
        const ProgramRun refused = ProgramRun::run(strProgram, arguments, m_sandbox->path(), 120000, environment);
        QCOMPARE(refused.iExitCode, 2);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.errText().startsWith(QStringLiteral("vocdesk-batch: no application folder"))
                     && refused.errText().contains(QStringLiteral("--app-dir"))
                     && refused.errText().contains(QStringLiteral("VOCDESK_APP_DIR")),
                 qPrintable(refused.errText()));

        // --app-dir still works without HOME.
        const ProgramRun chosen = ProgramRun::run(strProgram, withApp(arguments), m_sandbox->path(), 120000, environment);
        // withApp() names the sandbox's app folder, so the picture is filed there as a copy and an
        // annotation.
        QCOMPARE(chosen.iExitCode, 0);
        QCOMPARE(results().size(), 2);
    }

    // Post-processing removes an earlier process/ that is a link as a link: the folder it
    // points to, outside the chosen tree, keeps its files.
    void linkedProcessFolderIsNotFollowed()
    {
        picture(QStringLiteral("tree/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        // Files in the folders the links point to, which must survive the run.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("outside/labels/keep.xml"), "keep"));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("outside2/keep.jpg"), "keep"));
        // tree/process and tree/crop are links to folders outside the tree, standing for earlier
        // outputs.
        QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("outside")), m_sandbox->filePath(QStringLiteral("tree/process"))));
        QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("outside2")), m_sandbox->filePath(QStringLiteral("tree/crop"))));
        const Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), m_sandbox->filePath(QStringLiteral("tree"))}));
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(m_sandbox->readFile(QStringLiteral("outside/labels/keep.xml")), QByteArray("keep"));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("outside2/keep.jpg")), QByteArray("keep"));
        // Nothing new is written through the link either.
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("outside/labels/a.xml"))));
        // The link is replaced by a real process folder holding a's label.
        QVERIFY(!QFileInfo(m_sandbox->filePath(QStringLiteral("tree/process"))).isSymLink());
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/process/labels/a.xml"))));
    }

    // What postprocess could not do is never reported as success: a linked folder (not
    // followed; the run still succeeds), a picture name the locale cannot decode, a file in
    // the way of the output trees. Each is counted and named on stderr and in the log.
    void postprocessReportsWhatItLeftUndone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("errParts");
        QTest::addColumn<QStringList>("lastLines");
        // Each row gives a setup kind, the exit code, parts of stderr (the last also looked for in
        // the log) and the expected stdout lines.
        QTest::newRow("linked folder") << "link" << 0
                                       << QStringList{"vocdesk-batch: 1 linked folder(s) not followed:", "/tree/linked"}
                                       << QStringList{"xml后处理成功！"};
        // The expected stderr shows the raw name with each byte as a backslash-x escape, written
        // here with literal backslashes.
        QTest::newRow("unreadable name") << "name" << 1
                                         << QStringList{"vocdesk-batch: 1 picture or folder name(s) not valid in the locale's encoding, not handled:",
                                                        "/tree/\\xc4\\xe3.jpg"}
                                         << QStringList{"有1个图片或文件夹的名称不是本机编码，无法读取，未处理，请查看日志！"};
        // Files named process and crop stand where sub's output folders would go.
        QTest::newRow("file in the way") << "blocked" << 1
                                         << QStringList{"vocdesk-batch: 2 output file(s) could not be written; 1 folder(s) keep their earlier process/ and crop/:",
                                                        "/tree/sub/process", "/tree/sub/crop"}
                                         << QStringList{"有2个输出文件写入不成功，所在文件夹保留原来的process和crop，请查看日志！"};
    }

    void postprocessReportsWhatItLeftUndone()
    {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QStringList, errParts);
        QFETCH(QStringList, lastLines);
        const QByteArray box = ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50);
        picture(QStringLiteral("tree/a.jpg"), box);
        picture(QStringLiteral("tree/sub/b.jpg"), box);
        if (kind == QLatin1String("link")) {
            // outside holds an annotated picture and tree/linked points at it; outside must get no
            // process folder.
            picture(QStringLiteral("outside/c.jpg"), box);
            QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("outside")), m_sandbox->filePath(QStringLiteral("tree/linked"))));
        } else if (kind == QLatin1String("name")) {
            // A copy of a.jpg in tree under a name made of raw bytes that the run's locale cannot
            // decode; an empty return means it could not be made.
            QVERIFY(!m_sandbox->makeRawNamed(m_sandbox->filePath(QStringLiteral("tree")), "\xc4\xe3.jpg",
                                             m_sandbox->readFile(QStringLiteral("tree/a.jpg")))
                         .isEmpty());
        } else {
            QVERIFY(m_sandbox->writeFile(QStringLiteral("tree/sub/process"), "file"));
            QVERIFY(m_sandbox->writeFile(QStringLiteral("tree/sub/crop"), "file"));
        }
        const Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("tree")}));
        QCOMPARE(outcome.iExitCode, exitCode);
        for (const QString &strPart : qAsConst(errParts))
            QVERIFY2(outcome.strErr.contains(strPart), qPrintable(outcome.strErr));
        QCOMPARE(outcome.outLines(), lastLines);
        // The root's own picture is handled in every row.
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/crop/car/a_1.jpg"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("outside/process"))));
        const QStringList logs = QDir(m_sandbox->filePath(QStringLiteral("app/log"))).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        const QString strLog = QString::fromUtf8(m_sandbox->readFile(QStringLiteral("app/log/") + logs.first()));
        // The log names the same path or name as the last stderr part.
        QVERIFY(strLog.contains(errParts.last()));
    }

    // annotate: a picture whose name the locale cannot decode is not filed behind the
    // operator's back: counted and named on stderr, exit 1, no success line; a folder that
    // holds only such pictures is not a folder without pictures.
    void annotateReportsUnreadableNames()
    {
        // f holds a decodable a.jpg beside the raw-named copy; g holds only the raw-named copy.
        picture(QStringLiteral("f/a.jpg"));
        const QByteArray jpeg = m_sandbox->readFile(QStringLiteral("f/a.jpg"));
        QVERIFY(!m_sandbox->makeRawNamed(m_sandbox->filePath(QStringLiteral("f")), "\xc4\xe3.jpg", jpeg).isEmpty());
        QVERIFY(!m_sandbox->makeRawNamed(m_sandbox->filePath(QStringLiteral("g")), "\xc4\xe3.jpg", jpeg).isEmpty());
        // For both folders: exit 1, the name counted and shown escaped on stderr, and no success
        // line; g is not reported as a folder without pictures.
        for (const QString &strFolder : {QStringLiteral("f"), QStringLiteral("g")}) {
            const Outcome outcome = annotate(strFolder);
            QCOMPARE(outcome.iExitCode, 1);
            QVERIFY2(outcome.strErr.contains(QStringLiteral("vocdesk-batch: 1 picture name(s) not valid in the locale's encoding, "
                                                            "not filed:\nvocdesk-batch:   ")
                                             + m_sandbox->filePath(strFolder) + QStringLiteral("/\\xc4\\xe3.jpg")),
                     qPrintable(outcome.strErr));
            QVERIFY(!outcome.strOut.contains(QStringLiteral("标定批处理成功！")));
            QVERIFY(!outcome.strErr.contains(batchAnnotateNotice()));
        }
        // Only f's a.jpg is filed, as a copy and an annotation.
        QCOMPARE(results().size(), 2);
    }

    // Skipped pictures: an annotation file that cannot be parsed, a name with a control
    // character; counted on stderr, not filed, and the first is filed once mended.
    void annotateSkipsWhatItCannotFile()
    {
        picture(QStringLiteral("f/a.jpg"));
        // a.jpg, written without an annotation, now gets one that does not parse.
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), "<annotation><object>");
        picture(QStringLiteral("f/b.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        // \x02 puts a control character in the file name.
        picture(QStringLiteral("f/c\x02_d.jpg"));
        Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 0);
        QVERIFY(outcome.strErr.contains(QStringLiteral("vocdesk-batch: 1 picture(s) have an annotation file that cannot be read")));
        QVERIFY(outcome.strErr.contains(QStringLiteral("vocdesk-batch: 1 picture(s) have a control character in their folder or name")));
        // Only b is filed: a copy, an annotation and one journal entry.
        QCOMPARE(results().size(), 2);
        QCOMPARE(journalEntries(), 1);
        // With a's annotation mended (no objects) the next run files a alone, while c stays
        // skipped.
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), ConfigFixture::annotationText(QStringLiteral("a.jpg"), 120, 90, QByteArray()));
        outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(results().size(), 4);
        QCOMPARE(journalEntries(), 2);
    }

    // A journal that cannot be written: nothing is filed and the run does not say success.
    void unwritableJournalFailsTheRun_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("log") << "app/data/log/pictureConfig.log";
        QTest::newRow("journal") << "app/data/log/pictureConfig.xml";
    }
    void unwritableJournalFailsTheRun()
    {
        QFETCH(QString, blocked);
        picture(QStringLiteral("f/a.jpg"));
        picture(QStringLiteral("f/b.jpg"));
        // A link into a missing folder: no file to read, and no write reaches it, whoever
        // runs the test. (A file that exists but cannot be read stops the run before it
        // files: see unreadableStoreFileStopsTheRun.)
        QVERIFY(QDir().mkpath(QFileInfo(m_sandbox->filePath(blocked)).path()));
        // A symbolic link to missing/file, whose folder does not exist: reads find no file and
        // writes through the link fail.
        QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("missing/file")), m_sandbox->filePath(blocked)));
        const Outcome outcome = annotate(QStringLiteral("f"));
        // Exit 1, no success line and the journal failure on stderr; with the log blocked, nothing
        // is filed at all.
        QCOMPARE(outcome.iExitCode, 1);
        QVERIFY(!outcome.strOut.contains(QStringLiteral("标定批处理成功！")));
        QVERIFY2(outcome.strErr.contains(QStringLiteral("vocdesk-batch: the journal could not be written")), qPrintable(outcome.strErr));
        if (blocked.endsWith(QLatin1String(".log")))
            QCOMPARE(results().size(), 0);
    }

    // A journal, its log or the system configuration that exists but cannot be read (here a
    // folder in its place, which fails for root too) is never taken as empty: every command
    // stops before it files anything (exit 2), names the file and the reason, and leaves
    // the file where it is.
    void unreadableStoreFileStopsTheRun_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("command");
        QTest::newRow("journal, annotate") << "app/data/log/pictureConfig.xml" << "annotate";
        QTest::newRow("log, annotate") << "app/data/log/pictureConfig.log" << "annotate";
        QTest::newRow("system configuration, annotate") << "app/data/systemConfig/systemConfig.xml" << "annotate";
        QTest::newRow("journal, postprocess") << "app/data/log/pictureConfig.xml" << "postprocess";
    }
    void unreadableStoreFileStopsTheRun()
    {
        QFETCH(QString, file);
        QFETCH(QString, command);
        picture(QStringLiteral("f/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        const QString strFile = m_sandbox->filePath(file);
        // Any file there is removed first, and mkpath then makes a folder at that path with a file
        // inside, so the path exists but cannot be read as a file.
        QFile::remove(strFile);
        QVERIFY(QDir().mkpath(strFile));
        QVERIFY(m_sandbox->writeFile(file + QStringLiteral("/inside"), "kept"));
        const Outcome outcome = runBatch(withApp({command, m_sandbox->filePath(QStringLiteral("f"))}));
        // Exit 2, nothing on stdout, and stderr gives the path, then a reason after ": ".
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strOut.isEmpty());
        QVERIFY2(outcome.strErr.contains(QStringLiteral("vocdesk-batch: cannot read ") + strFile + QStringLiteral(": ")),
                 qPrintable(outcome.strErr));
        // Nothing filed or processed, the folder left in place with its content, and nothing set
        // aside as .bad-.
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/results"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("f/process"))));
        QCOMPARE(m_sandbox->readFile(file + QStringLiteral("/inside")), QByteArray("kept"));
        const QFileInfo info(strFile);
        QCOMPARE(info.dir().entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::AllEntries), QStringList());
        // For rows blocking another file, the journal is not created either.
        if (!file.endsWith(QLatin1String("pictureConfig.xml")))
            QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("app/data/log/pictureConfig.xml"))));
    }

    // Two application folders on one host whose results/ is one shared folder (each app
    // folder's results is a link to it) file at the same time: every picture of both is
    // filed under its own name, no copy replaces another, and each journal names exactly
    // its own copies.
    void twoAppFoldersSharingResultsLoseNothing()
    {
        // Pictures per application folder.
        const int kEach = 25;
        const QString strShared = m_sandbox->filePath(QStringLiteral("shared/results"));
        QVERIFY(QDir().mkpath(strShared));
        QStringList apps;
        for (const QString &strApp : {QStringLiteral("appA"), QStringLiteral("appB")}) {
            const QString strFolder = m_sandbox->filePath(strApp);
            // Each application folder gets its own copy of the fixture data.
            QDirIterator it(m_sandbox->filePath(QStringLiteral("app/data")), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString strFile = it.next();
                const QString strTarget = strFolder + QStringLiteral("/data/")
                    + QDir(m_sandbox->filePath(QStringLiteral("app/data"))).relativeFilePath(strFile);
                QVERIFY(QDir().mkpath(QFileInfo(strTarget).path()));
                QVERIFY(QFile::copy(strFile, strTarget));
            }
            // Both results folders are links to one shared folder.
            QVERIFY(QFile::link(strShared, strFolder + QStringLiteral("/results")));
            apps << strFolder;
            for (int i = 0; i < kEach; ++i) {
                // Sizes 40+i wide by 30 (appA) or 70 (appB) high, with hue i*9, so all 50 pictures
                // differ in size and a replaced copy shows in the byte comparison below.
                QVERIFY(m_sandbox->writeJpeg(QStringLiteral("src%1/p%2.jpg").arg(strApp).arg(i), 40 + i,
                                             30 + (strApp == QLatin1String("appA") ? 0 : 40), QColor::fromHsv(i * 9, 180, 200)));
            }
        }
        QList<QProcess *> runs;
        for (const QString &strFolder : apps) {
            auto *pRun = new QProcess(this);
            pRun->setProgram(program());
            pRun->setArguments({QStringLiteral("--app-dir"), strFolder, QStringLiteral("annotate"),
                                m_sandbox->filePath(QStringLiteral("src") + QFileInfo(strFolder).fileName())});
            runs << pRun;
        }
        // Both runs are started before either is awaited, so they file at the same time.
        for (QProcess *pRun : runs)
            pRun->start();
        for (QProcess *pRun : runs) {
            QVERIFY(pRun->waitForFinished(120000));
            // A failed run shows its stderr.
            QVERIFY2(pRun->exitCode() == 0, pRun->readAllStandardError().constData());
        }
        qDeleteAll(runs);

        // File names of the copies across both journals; a repeat means two entries share one
        // copy.
        QSet<QString> copies;
        for (const QString &strFolder : apps) {
            QDomDocument journal;
            QVERIFY(journal.setContent(m_sandbox->readFile(strFolder + QStringLiteral("/data/log/pictureConfig.xml"))));
            int iEntries = 0;
            for (QDomElement e = journal.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                ++iEntries;
                const QString strCopy = e.attribute(QStringLiteral("newNamePath")) + QLatin1Char('/') + e.attribute(QStringLiteral("newName"));
                const QString strSource = e.attribute(QStringLiteral("path")) + QLatin1Char('/') + e.attribute(QStringLiteral("jpgName"));
                // Each journaled copy holds the same bytes as its source.
                QVERIFY2(m_sandbox->readFile(strCopy) == m_sandbox->readFile(strSource), qPrintable(strCopy));
                QVERIFY2(!copies.contains(QFileInfo(strCopy).fileName()), qPrintable(strCopy));
                copies.insert(QFileInfo(strCopy).fileName());
            }
            // 25 entries per journal.
            QCOMPARE(iEntries, kEach);
        }
        QStringList files;
        QDirIterator it(strShared, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strPath = it.next();
            // Files are counted; a folder whose name starts with a dot fails the check.
            if (QFileInfo(strPath).isFile())
                files << strPath;
            else
                QVERIFY2(!QFileInfo(strPath).fileName().startsWith(QLatin1Char('.')), qPrintable(strPath));
        }
        // 50 pictures, each filed as a copy and an annotation: 100 files, so none replaced
        // another.
        QCOMPARE(files.size(), 4 * kEach);
    }

    // A run killed before its end never saved the day's counter. Once today's results were
    // collected and moved away, the next run still hands out none of the journaled names.
    void namesAreNotHandedOutAgainAfterACrash()
    {
        for (int i = 0; i < 6; ++i)
            picture(QStringLiteral("first/p%1.jpg").arg(i));
        QProcess killed;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Killed right after the third picture's entry (a "begin" and an entry line each).
        environment.insert(QStringLiteral("VOCDESK_KILL_AFTER_JOURNAL_WRITES"), QStringLiteral("6"));
        // Only this run gets the variable that ends the program after the given number of journal
        // writes.
        killed.setProcessEnvironment(environment);
        killed.start(program(), withApp({QStringLiteral("annotate"), m_sandbox->filePath(QStringLiteral("first"))}));
        QVERIFY(killed.waitForFinished(120000));
        // CrashExit: the program ended by a signal, not by returning an exit code.
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        const QSet<QString> collected = [this]() {
            QSet<QString> names;
            for (const QString &strPath : results().keys())
                names.insert(QFileInfo(strPath).fileName());
            return names;
        }();
        // Three pictures were filed before the kill, each as a copy and an annotation: 6 names.
        QCOMPARE(collected.size(), 6);
        // With results/ moved away, the next runs cannot see those copies; only the journal still
        // holds their names.
        QVERIFY(QDir().rename(m_sandbox->filePath(QStringLiteral("app/results")), m_sandbox->filePath(QStringLiteral("collected"))));

        for (int i = 0; i < 4; ++i)
            picture(QStringLiteral("second/q%1.jpg").arg(i));
        // second files 4 new pictures, then first files its three unjournaled ones while its
        // journaled three are skipped.
        QCOMPARE(annotate(QStringLiteral("second")).iExitCode, 0);
        QCOMPARE(annotate(QStringLiteral("first")).iExitCode, 0);
        const QMap<QString, QByteArray> after = results();
        // (4 + 3) pictures at two files each gives 14, none with a collected name.
        QCOMPARE(after.size(), 2 * (4 + 3));
        for (const QString &strPath : after.keys())
            QVERIFY2(!collected.contains(QFileInfo(strPath).fileName()), qPrintable(strPath));
        // 3 + 4 + 3 = 10 journal entries.
        QCOMPARE(journalEntries(), 10);
    }

    void annotateFolderWithoutPictures()
    {
        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("empty"))));
        // An empty folder and a missing one, both relative to the sandbox, give exit 2, this exact
        // stderr line with its leading space, and nothing on stdout.
        for (const QString &strFolder : {QStringLiteral("empty"), QStringLiteral("missing")}) {
            const Outcome outcome = runBatch(withApp({QStringLiteral("annotate"), strFolder}));
            QCOMPARE(outcome.iExitCode, 2);
            QCOMPARE(outcome.strErr, QStringLiteral(" 所选路径下不存在jpg文件，请重新选择！\n"));
            QVERIFY(outcome.strOut.isEmpty());
        }
    }
};

// QTEST_GUILESS_MAIN gives the test a QCoreApplication without GUI; the included moc file holds
// the meta-object code for this class declared in a .cpp.
QTEST_GUILESS_MAIN(tst_vocdeskbatch)
#include "tst_vocdeskbatch.moc"
