/*
 * Drives the built vocdesk-batch executable's export command on a small sandbox tree and checks
 * what it prints, its exit code (0 success, 1 boxes skipped, 2 refused) and the files it leaves.
 * Before each test, init() writes the fixture configuration and moves its data folder to app/data,
 * so that run() can name app with --app-dir. It then lays down two post-processed pictures with
 * pair(): a.jpg with one bus box and b.jpg with none. Tests call run() with ROOT and OUT relative
 * to the sandbox, and cleanup() discards the sandbox so no files carry over between tests.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>

#include "tests/support/configfixture.h"
#include "tests/support/programrun.h"
#include "tests/support/testsandbox.h"

// vocdesk-batch export: arguments, the help text, exit codes and the files of both formats,
// end to end with the real executable (the conversion itself is checked in tst_exportengine).
class tst_exportcommand : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() and released by cleanup(); every relative path in the tests below is
    // resolved inside it.
    QScopedPointer<TestSandbox> m_sandbox;

    // The sandbox is the working folder, so a relative ROOT such as "tree" and OUT such as "out"
    // name sandbox folders. With bWithApp the arguments are led by --app-dir and the sandbox's app
    // folder, where init() left the configuration; false runs the program with no application
    // folder, as the help test needs.
    ProgramRun run(const QStringList &arguments, bool bWithApp = true)
    {
        const QStringList appArguments{QStringLiteral("--app-dir"), m_sandbox->filePath(QStringLiteral("app"))};
        return ProgramRun::run(TestSandbox::binDir() + QStringLiteral("/vocdesk-batch"),
                               (bWithApp ? appArguments : QStringList()) + arguments, m_sandbox->path());
    }

    // One post-processed picture in the layout export reads: a 120x90 JPEG under process/pictures
    // and, under process/labels, an annotation of the same base name that names the picture, gives
    // the same size and holds the given object fragment (empty for no boxes).
    void pair(const QString &strName, const QByteArray &objects)
    {
        QVERIFY(m_sandbox->writeJpeg(QStringLiteral("tree/f/process/pictures/") + strName + QStringLiteral(".jpg"), 120, 90));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("tree/f/process/labels/") + strName + QStringLiteral(".xml"),
                                     ConfigFixture::annotationText(strName + QStringLiteral(".jpg"), 120, 90, objects)));
    }

private slots:
    void init()
    {
        m_sandbox.reset(new TestSandbox);
        // The fixture's configuration lands in the sandbox's data folder; the rename below puts it
        // under app, the folder run() passes with --app-dir.
        ConfigFixture::write(*m_sandbox, 0);
        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("app"))));
        QVERIFY(QDir().rename(m_sandbox->filePath(QStringLiteral("data")), m_sandbox->filePath(QStringLiteral("app/data"))));
        // The bus box spans the whole picture, from 1,1 to 120,90 in the annotation's one-based
        // corners; b has no box, so a full export counts 2 pictures and 1 box.
        pair(QStringLiteral("a"), ConfigFixture::objectText(QStringLiteral("bus"), 1, 1, 120, 90));
        pair(QStringLiteral("b"), QByteArray());
    }

    void cleanup() { m_sandbox.reset(); }

    void helpSaysHowCoordinatesAreConverted()
    {
        // No --app-dir here: help must print before any application folder is chosen.
        const ProgramRun outcome = run({QStringLiteral("--help")}, false);
        QCOMPARE(outcome.iExitCode, 0);
        QVERIFY(outcome.outText().contains(QStringLiteral("vocdesk-batch [--app-dir DIR] export --format coco|yolo ROOT OUT")));
        // For a's bus box (xmin 1, xmax 120) these give x = 0 and width = 120, the full picture.
        QVERIFY(outcome.outText().contains(QStringLiteral("COCO x = xmin-1 and width = xmax-xmin+1")));
        QVERIFY(outcome.outText().contains(QStringLiteral("YOLO cx = (xmin-1+xmax)/2/W and w = (xmax-xmin+1)/W")));
        QVERIFY(outcome.outText().contains(QStringLiteral("Boxes are clipped to the picture")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Each row holds arguments and a part of the stderr message; folders are relative to the
        // sandbox, where "app" exists but holds no post-processed pictures and "nothing" does not
        // exist.
        QTest::newRow("no format") << QStringList{"export", "tree", "out"} << "export needs --format";
        QTest::newRow("format without value") << QStringList{"export", "tree", "out", "--format"} << "--format needs";
        QTest::newRow("unknown format") << QStringList{"export", "--format", "voc", "tree", "out"} << "unknown export format: voc";
        QTest::newRow("one folder") << QStringList{"export", "--format", "coco", "tree"} << "a ROOT and an OUT";
        // The --format=yolo spelling carries the value in the same argument; it still needs
        // exactly two folders.
        QTest::newRow("three folders") << QStringList{"export", "--format=yolo", "tree", "out", "x"} << "a ROOT and an OUT";
        QTest::newRow("ROOT missing") << QStringList{"export", "--format", "coco", "nothing", "out"} << "ROOT is not an existing folder";
        QTest::newRow("no post-processed pictures") << QStringList{"export", "--format", "coco", "app", "out"} << "no post-processed pictures";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const ProgramRun outcome = run(arguments);
        // Every row must end in exit 2 with nothing on stdout and no OUT folder, so each refusal
        // comes before anything is written.
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY2(outcome.errText().contains(message), qPrintable(outcome.errText()));
        QVERIFY(outcome.outText().isEmpty());
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("out"))));
    }

    void bothFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("coco") << "coco" << QStringList{"annotations.json", "images/a.jpg", "images/b.jpg"};
        QTest::newRow("yolo") << "yolo" << QStringList{"data.yaml", "images/a.jpg", "images/b.jpg", "labels/a.txt", "labels/b.txt"};
    }

    void bothFormats()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, files);
        const ProgramRun outcome = run({QStringLiteral("export"), QStringLiteral("--format"), format, QStringLiteral("tree"), QStringLiteral("out")});
        QCOMPARE(outcome.iExitCode, 0);
        // The summary counts both pictures but one box, since b has none; it ends in a newline and
        // names OUT by its absolute path.
        QCOMPARE(outcome.outText(), QStringLiteral("export %1: 2 picture(s), 1 box(es) written to %2\n")
                                     .arg(format, m_sandbox->filePath(QStringLiteral("out"))));
        for (const QString &strFile : files)
            QVERIFY2(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("out/") + strFile)), qPrintable(strFile));
        // The yolo line for a: 4 is the class index expected for bus, then cx = (1-1+120)/2/120 =
        // 0.5, cy = (1-1+90)/2/90 = 0.5, w = (120-1+1)/120 = 1 and h = (90-1+1)/90 = 1, each with
        // six decimals.
        if (format == QLatin1String("yolo"))
            QCOMPARE(m_sandbox->readFile(QStringLiteral("out/labels/a.txt")), QByteArray("4 0.500000 0.500000 1.000000 1.000000\n"));

        // The same OUT again: refused, the first export stays.
        const ProgramRun again = run({QStringLiteral("export"), QStringLiteral("--format"), format, QStringLiteral("tree"), QStringLiteral("out")});
        // Exit 2 again, and the loop that follows finds every file of the first export still in
        // place.
        QCOMPARE(again.iExitCode, 2);
        QVERIFY(again.errText().contains(QStringLiteral("the output folder exists and is not empty")));
        for (const QString &strFile : files)
            QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("out/") + strFile)));
    }

    // An export inside the tree would be read back, or deleted, by later runs: OUT inside
    // ROOT, however spelled, and ROOT inside OUT are refused before anything is written.
    void nestedFoldersAreRefused_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("message");
        // Rows resolve against the link made in the test, alias pointing at tree: alias/new/export
        // is tree/new/export, alias/f/process is ROOT itself, and alias holds tree/f.
        QTest::newRow("OUT inside ROOT") << "tree" << "tree/f/export" << "lies inside ROOT";
        QTest::newRow("OUT inside ROOT through a link") << "tree" << "alias/new/export" << "lies inside ROOT";
        QTest::newRow("OUT is ROOT") << "tree/f/process" << "alias/f/process" << "lies inside ROOT";
        QTest::newRow("ROOT inside OUT") << "tree/f" << "alias" << "lies inside the output folder";
    }

    void nestedFoldersAreRefused()
    {
        QFETCH(QString, root);
        QFETCH(QString, out);
        QFETCH(QString, message);
        // alias is a symbolic link to tree, made before the run so the rows can reach ROOT through
        // it.
        QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("tree")), m_sandbox->filePath(QStringLiteral("alias"))));
        // Every file of tree with its content, compared after the refused run to show nothing
        // there was written, moved or removed.
        const QMap<QString, QByteArray> before = TestSandbox::treeContent(m_sandbox->filePath(QStringLiteral("tree")));
        const ProgramRun outcome = run({QStringLiteral("export"), QStringLiteral("--format=coco"), root, out});
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY2(outcome.errText().contains(message), qPrintable(outcome.errText()));
        QVERIFY(outcome.outText().isEmpty());
        QCOMPARE(TestSandbox::treeContent(m_sandbox->filePath(QStringLiteral("tree"))), before);
    }

    // A tree whose post-processing has not finished (a staging folder is left) is refused,
    // whether ROOT holds it or ROOT is the process folder beside it; linked folders are not
    // followed, and counted.
    void unfinishedTreeIsRefusedAndLinksAreNotFollowed()
    {
        // Any file in a postprocess.staging folder beside process/ marks the tree as unfinished;
        // its content plays no part.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("tree/f/postprocess.staging/process/labels/a.xml"), "half"));
        for (const QString &strRoot : {QStringLiteral("tree"), QStringLiteral("tree/f/process")}) {
            const ProgramRun outcome = run({QStringLiteral("export"), QStringLiteral("--format=yolo"), strRoot, QStringLiteral("out")});
            QCOMPARE(outcome.iExitCode, 2);
            QVERIFY2(outcome.errText().contains(QStringLiteral("post-processing has not finished in this tree")), qPrintable(outcome.errText()));
            // The message names the staging folder by its absolute path, and no OUT appears for
            // either ROOT.
            QVERIFY(outcome.errText().contains(m_sandbox->filePath(QStringLiteral("tree/f/postprocess.staging"))));
            QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("out"))));
        }
        // With the staging folder gone the tree is finished again, so the next run can succeed.
        QVERIFY(QDir(m_sandbox->filePath(QStringLiteral("tree/f/postprocess.staging"))).removeRecursively());

        // A third post-processed picture in outside/g with no boxes; tree/linked points at
        // outside, so an export that followed the link would count 3 pictures.
        QVERIFY(m_sandbox->writeJpeg(QStringLiteral("outside/g/process/pictures/c.jpg"), 120, 90));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("outside/g/process/labels/c.xml"),
                                     ConfigFixture::annotationText(QStringLiteral("c.jpg"), 120, 90, QByteArray())));
        QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("outside")), m_sandbox->filePath(QStringLiteral("tree/linked"))));
        const ProgramRun outcome = run({QStringLiteral("export"), QStringLiteral("--format=coco"), QStringLiteral("tree"), QStringLiteral("out")});
        // Exit 0 despite the skipped link: it is reported on stderr with its path, and the summary
        // still counts only the two pictures of tree/f.
        QCOMPARE(outcome.iExitCode, 0);
        QVERIFY2(outcome.errText().contains(QStringLiteral("vocdesk-batch: 1 linked folder(s) not followed:\nvocdesk-batch:   ")
                                            + m_sandbox->filePath(QStringLiteral("tree/linked"))),
                 qPrintable(outcome.errText()));
        QCOMPARE(outcome.outText(), QStringLiteral("export coco: 2 picture(s), 1 box(es) written to %1\n")
                                     .arg(m_sandbox->filePath(QStringLiteral("out"))));
    }

    void skippedBoxesExitOne()
    {
        // Two boat boxes in c, whose tag neither category file lists, so both are counted in one
        // skip message.
        pair(QStringLiteral("c"), ConfigFixture::objectText(QStringLiteral("boat"), 10, 10, 50, 50)
                                      + ConfigFixture::objectText(QStringLiteral("boat"), 20, 10, 50, 50));
        const ProgramRun outcome = run({QStringLiteral("export"), QStringLiteral("--format=coco"), QStringLiteral("tree"), QStringLiteral("out")});
        // Exit 1 marks skipped boxes while the export still ran: c counts as a picture, giving 3
        // pictures and still 1 box.
        QCOMPARE(outcome.iExitCode, 1);
        QVERIFY2(outcome.errText().contains(QStringLiteral("category \"boat\" is in neither the feature category file nor the merge "
                                                        "file: 2 box(es) skipped")),
                 qPrintable(outcome.errText()));
        QCOMPARE(outcome.outText(), QStringLiteral("export coco: 3 picture(s), 1 box(es) written to %1\n")
                                     .arg(m_sandbox->filePath(QStringLiteral("out"))));
    }
};

// QTEST_GUILESS_MAIN gives the test a QCoreApplication without GUI; the moc file included after it
// holds the meta-object code for this class declared in a .cpp.
QTEST_GUILESS_MAIN(tst_exportcommand)
#include "tst_exportcommand.moc"
