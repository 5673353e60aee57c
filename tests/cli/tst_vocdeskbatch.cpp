#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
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
struct Outcome
{
    int iExitCode = -1;
    QString strOut;
    QString strErr;

    QStringList outLines() const { return strOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

QString program()
{
    return TestSandbox::binDir() + QStringLiteral("/vocdesk-batch");
}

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
    QScopedPointer<TestSandbox> m_sandbox;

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

    QStringList withApp(const QStringList &arguments) const
    {
        return QStringList({QStringLiteral("--app-dir"), m_sandbox->filePath(QStringLiteral("app"))}) + arguments;
    }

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
        QMap<QString, QByteArray> files;
        const QString strRoot = m_sandbox->filePath(QStringLiteral("app/results"));
        QDirIterator it(strRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strPath = it.next();
            files.insert(QDir(strRoot).relativeFilePath(strPath), m_sandbox->readFile(strPath));
        }
        return files;
    }

    int journalEntries() const
    {
        QDomDocument journal;
        if (!journal.setContent(m_sandbox->readFile(QStringLiteral("app/data/log/pictureConfig.xml"))))
            return -1;
        return journal.documentElement().elementsByTagName(QStringLiteral("pictureInfo")).size();
    }

    Outcome annotate(const QString &strFolder)
    {
        return runBatch(withApp({QStringLiteral("annotate"), m_sandbox->filePath(strFolder)}));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
    }

    void init()
    {
        m_sandbox.reset();
        m_sandbox.reset(new TestSandbox);
        // The executable's application folder is the sandbox's "app" folder.
        const QString strApp = m_sandbox->filePath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(strApp));
        ConfigFixture::write(*m_sandbox, 0);
        QVERIFY(QDir().rename(m_sandbox->filePath(QStringLiteral("data")), strApp + QStringLiteral("/data")));
    }

    void cleanup() { m_sandbox.reset(); }

    void helpExplainsBothCommands()
    {
        const Outcome outcome = runBatch({QStringLiteral("--help")});
        QCOMPARE(outcome.iExitCode, 0);
        QVERIFY(outcome.strOut.contains(QStringLiteral("vocdesk-batch [--app-dir DIR] postprocess ROOT")));
        QVERIFY(outcome.strOut.contains(QStringLiteral("vocdesk-batch [--app-dir DIR] annotate FOLDER")));
        QVERIFY(outcome.strOut.contains(QStringLiteral("Exit 0")));
        QVERIFY(outcome.strErr.isEmpty());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{"convert", "x"};
        QTest::newRow("no folder") << QStringList{"postprocess"};
        QTest::newRow("two folders") << QStringList{"annotate", "a", "b"};
        QTest::newRow("jobs without value") << QStringList{"postprocess", "x", "--jobs"};
        QTest::newRow("jobs zero") << QStringList{"postprocess", "--jobs", "0", "x"};
        QTest::newRow("jobs not a number") << QStringList{"postprocess", "--jobs=many", "x"};
        QTest::newRow("jobs without folder") << QStringList{"postprocess", "--jobs", "2"};
        QTest::newRow("app dir without value") << QStringList{"--app-dir"};
        QTest::newRow("app dir missing") << QStringList{"--app-dir", "/no/such/app/dir", "annotate", "x"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Outcome outcome = runBatch(arguments);
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strOut.isEmpty());
        QVERIFY(outcome.strErr.startsWith(QStringLiteral("vocdesk-batch: ")));
    }

    void postprocessSuccess()
    {
        picture(QStringLiteral("tree/中文 a/p 1.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("tree/q.jpg"), ConfigFixture::objectText(QStringLiteral("bus"), 0, 0, 119, 89));
        const Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("tree")}));
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(outcome.outLines(), QStringList(QStringLiteral("xml后处理成功！")));
        QVERIFY(outcome.strErr.contains(QStringLiteral("2/2 ")));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/中文 a/process/labels/p 1.xml"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/中文 a/crop/car/p 1_1.jpg"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/process/pictures/q.jpg"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/crop/bus/q_1.jpg"))));
        const QStringList logs = QDir(m_sandbox->filePath(QStringLiteral("app/log"))).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QVERIFY(m_sandbox->readFile(QStringLiteral("app/log/") + logs.first()).contains("processSignal leave"));
    }

    void postprocessFlags_data()
    {
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<bool>("unknownMember");
        QTest::addColumn<QStringList>("lastLines");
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
        if (missingFile)
            picture(QStringLiteral("tree/sub/b.jpg"));
        if (unknownMember) {
            m_sandbox->writeFile(QStringLiteral("app/data/featureConfig/categoryMerge.xml"),
                                 "<categoryConfig><group name=\"g\" tag=\"v\"><member name=\"船\"/></group></categoryConfig>");
        }
        const Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), m_sandbox->filePath(QStringLiteral("tree"))}));
        QCOMPARE(outcome.iExitCode, 1);
        QCOMPARE(outcome.outLines(), lastLines);
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/process/labels/a.xml"))));
    }

    void postprocessRefusals()
    {
        Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("no such tree")}));
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strErr.contains(m_sandbox->filePath(QStringLiteral("no such tree"))));

        picture(QStringLiteral("tree/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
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
        QRandomGenerator random(7);
        auto noisyPicture = [&](const QString &strRelative, int iWidth, int iHeight, const QByteArray &boxes) {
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
        noisyPicture(QStringLiteral("tree/f0/a.jpg"), 120, 90, ConfigFixture::objectText(QStringLiteral("car"), 5, 5, 60, 60));
        noisyPicture(QStringLiteral("tree/f0/a.JPG"), 160, 100, ConfigFixture::objectText(QStringLiteral("bus"), 20, 10, 90, 70)
                         + ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 2, 80));
        noisyPicture(QStringLiteral("tree/f1/dropped.jpg"), 120, 90, ConfigFixture::objectText(QStringLiteral("car"), 5, 5, 6, 60));
        noisyPicture(QStringLiteral("tree/f2/unannotated.jpg"), 120, 90, QByteArray());

        const QString strTree = m_sandbox->filePath(QStringLiteral("tree"));
        const QMap<QString, QByteArray> input = TestSandbox::treeContent(strTree);
        const Outcome one = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("--jobs"), QStringLiteral("1"), strTree}));
        const QMap<QString, QByteArray> afterOne = TestSandbox::treeContent(strTree);
        const Outcome two = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("--jobs=2"), strTree}));
        const QMap<QString, QByteArray> afterTwo = TestSandbox::treeContent(strTree);

        QCOMPARE(one.iExitCode, 1);
        QCOMPARE(two.iExitCode, 1);
        QCOMPARE(two.strOut, one.strOut);
        QVERIFY(one.strErr.contains(QStringLiteral("16/16 ")));
        QVERIFY(two.strErr.contains(QStringLiteral("16/16 ")));
        QVERIFY(afterOne.size() > input.size() + 30);
        QVERIFY(afterOne.contains(QStringLiteral("f0/crop/bus/a_1.jpg")) || afterOne.contains(QStringLiteral("f0/crop/car/a_1.jpg")));
        QVERIFY(!afterOne.contains(QStringLiteral("f1/process/labels/dropped.xml")));
        QCOMPARE(afterTwo.keys(), afterOne.keys());
        for (auto it = afterOne.constBegin(); it != afterOne.constEnd(); ++it)
            QVERIFY2(afterTwo.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // Several roots, one after the other: each as alone, its messages led by the root; a
    // missing root does not stop the others and sets the exit code.
    void severalRoots()
    {
        picture(QStringLiteral("r1/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("r2/b.jpg"), ConfigFixture::objectText(QStringLiteral("bus"), 10, 10, 50, 50));
        picture(QStringLiteral("r2/c.jpg"));
        Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("r1"), QStringLiteral("r2")}));
        QCOMPARE(outcome.iExitCode, 1);
        QCOMPARE(outcome.outLines(), QStringList({m_sandbox->filePath(QStringLiteral("r1")) + QStringLiteral(": xml后处理成功！"),
                                                  m_sandbox->filePath(QStringLiteral("r2")) + QStringLiteral(": 有文件不存在！")}));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("r1/crop/car/a_1.jpg"))));
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("r2/crop/bus/b_1.jpg"))));

        outcome = runBatch(withApp({QStringLiteral("postprocess"), QStringLiteral("gone"), QStringLiteral("r1")}));
        QCOMPARE(outcome.iExitCode, 2);
        QVERIFY(outcome.strErr.contains(m_sandbox->filePath(QStringLiteral("gone"))));
        QCOMPARE(outcome.outLines(), QStringList(m_sandbox->filePath(QStringLiteral("r1")) + QStringLiteral(": xml后处理成功！")));
    }

    void annotateFilesAndJournalsTheCleanFolder()
    {
        picture(QStringLiteral("f/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("f/b.jpg"));
        m_sandbox->writeFile(QStringLiteral("f/c.jpg"), "not a picture");
        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("other"))));
        const Outcome outcome = runBatch(withApp({QStringLiteral("annotate"), QStringLiteral("../f/./")}),
                                         m_sandbox->filePath(QStringLiteral("other")));
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(outcome.outLines().last(), QStringLiteral("标定批处理成功！"));
        QVERIFY(outcome.strErr.contains(QStringLiteral("1 picture(s) could not be decoded and were not filed")));
        QVERIFY(outcome.strErr.contains(QStringLiteral("3/3 ")));

        const QString strToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QDir results(m_sandbox->filePath(QStringLiteral("app/results/")) + strToday + QStringLiteral("/正确"));
        QCOMPARE(results.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
        QCOMPARE(results.entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 2);

        QDomDocument journal;
        QVERIFY(journal.setContent(m_sandbox->readFile(QStringLiteral("app/data/log/pictureConfig.xml"))));
        const QDomElement first = journal.documentElement().firstChildElement();
        QCOMPARE(first.attribute(QStringLiteral("path")), m_sandbox->filePath(QStringLiteral("f")));
        QCOMPARE(first.attribute(QStringLiteral("jpgName")), QStringLiteral("a.jpg"));
        QCOMPARE(first.attribute(QStringLiteral("newNamePath")), results.path());

        // Run again: nothing new.
        const Outcome again = runBatch(withApp({QStringLiteral("annotate"), m_sandbox->filePath(QStringLiteral("f"))}));
        QCOMPARE(again.iExitCode, 0);
        QCOMPARE(results.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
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
        QFETCH(bool, folderMissing);
        QFETCH(int, firstExit);
        const QString strConfig = QStringLiteral("app/data/systemConfig/systemConfig.xml");
        const QByteArray backup = m_sandbox->readFile(strConfig);
        if (folderMissing)
            QVERIFY(QDir(m_sandbox->filePath(QStringLiteral("app/data/systemConfig"))).removeRecursively());
        picture(QStringLiteral("a/p1.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("a/p2.jpg"), ConfigFixture::objectText(QStringLiteral("bus"), 1, 1, 30, 30));
        const Outcome first = annotate(QStringLiteral("a"));
        QCOMPARE(first.iExitCode, firstExit);
        if (folderMissing) {
            QVERIFY(first.strErr.contains(QStringLiteral("the picture counter could not be saved")));
            QVERIFY(!first.strOut.contains(QStringLiteral("标定批处理成功！")));
        } else {
            m_sandbox->writeFile(strConfig, backup);
        }
        const QMap<QString, QByteArray> before = results();
        QCOMPARE(before.size(), 4);
        picture(QStringLiteral("b/q1.jpg"), ConfigFixture::objectText(QStringLiteral("sign"), 2, 2, 20, 20));
        picture(QStringLiteral("b/q2.jpg"));
        const Outcome second = annotate(QStringLiteral("b"));
        QCOMPARE(second.iExitCode, firstExit);
        const QMap<QString, QByteArray> after = results();
        QCOMPARE(after.size(), 8);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        QCOMPARE(journalEntries(), 4);
    }

    // A configuration or journal that cannot be parsed is kept aside whole, reported on
    // stderr, and the run goes on with the defaults.
    void unreadableFilesAreKeptAside_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("system configuration") << "app/data/systemConfig/systemConfig.xml"
                                              << QByteArray("<systemConfig><AIUseParm value=\"1\"><batchBtnShow value=\"1\"/>");
        QTest::newRow("journal with a stray &") << "app/data/log/pictureConfig.xml"
                                                << QByteArray("<picturesData><pictureInfo path=\"/a & b\" jpgName=\"x.jpg\"/></picturesData>");
    }
    void unreadableFilesAreKeptAside()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QVERIFY(m_sandbox->writeFile(file, content));
        picture(QStringLiteral("f/a.jpg"));
        const Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 0);
        const QFileInfo info(m_sandbox->filePath(file));
        const QStringList aside = info.dir().entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(m_sandbox->readFile(info.dir().filePath(aside.first())), content);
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
        const QString strLock = m_sandbox->filePath(QStringLiteral("app/data/.lock"));
        {
            QLockFile held(strLock);
            QVERIFY(held.tryLock(0));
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
        // The lock of a process that has ended.
        QProcess ended;
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted());
        const qint64 iDeadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QVERIFY(m_sandbox->writeFile(strLock, QByteArray::number(iDeadPid) + "\nvocdesk-batch\n"
                                                  + QHostInfo::localHostName().toUtf8() + "\n"));
        const Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(results().size(), 2);
    }

    // Post-processing removes an earlier process/ that is a link as a link: the folder it
    // points to, outside the chosen tree, keeps its files.
    void linkedProcessFolderIsNotFollowed()
    {
        picture(QStringLiteral("tree/a.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("outside/labels/keep.xml"), "keep"));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("outside2/keep.jpg"), "keep"));
        QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("outside")), m_sandbox->filePath(QStringLiteral("tree/process"))));
        QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("outside2")), m_sandbox->filePath(QStringLiteral("tree/crop"))));
        const Outcome outcome = runBatch(withApp({QStringLiteral("postprocess"), m_sandbox->filePath(QStringLiteral("tree"))}));
        QCOMPARE(outcome.iExitCode, 0);
        QCOMPARE(m_sandbox->readFile(QStringLiteral("outside/labels/keep.xml")), QByteArray("keep"));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("outside2/keep.jpg")), QByteArray("keep"));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("outside/labels/a.xml"))));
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
        QTest::newRow("linked folder") << "link" << 0
                                       << QStringList{"vocdesk-batch: 1 linked folder(s) not followed:", "/tree/linked"}
                                       << QStringList{"xml后处理成功！"};
        QTest::newRow("unreadable name") << "name" << 1
                                         << QStringList{"vocdesk-batch: 1 picture or folder name(s) not valid in the locale's encoding, not handled:",
                                                        "/tree/\\xc4\\xe3.jpg"}
                                         << QStringList{"有1个图片或文件夹的名称不是本机编码，无法读取，未处理，请查看日志！"};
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
            picture(QStringLiteral("outside/c.jpg"), box);
            QVERIFY(QFile::link(m_sandbox->filePath(QStringLiteral("outside")), m_sandbox->filePath(QStringLiteral("tree/linked"))));
        } else if (kind == QLatin1String("name")) {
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
        QVERIFY(QFileInfo::exists(m_sandbox->filePath(QStringLiteral("tree/crop/car/a_1.jpg"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("outside/process"))));
        const QStringList logs = QDir(m_sandbox->filePath(QStringLiteral("app/log"))).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        const QString strLog = QString::fromUtf8(m_sandbox->readFile(QStringLiteral("app/log/") + logs.first()));
        QVERIFY(strLog.contains(errParts.last()));
    }

    // annotate: a picture whose name the locale cannot decode is not filed behind the
    // operator's back: counted and named on stderr, exit 1, no success line; a folder that
    // holds only such pictures is not a folder without pictures.
    void annotateReportsUnreadableNames()
    {
        picture(QStringLiteral("f/a.jpg"));
        const QByteArray jpeg = m_sandbox->readFile(QStringLiteral("f/a.jpg"));
        QVERIFY(!m_sandbox->makeRawNamed(m_sandbox->filePath(QStringLiteral("f")), "\xc4\xe3.jpg", jpeg).isEmpty());
        QVERIFY(!m_sandbox->makeRawNamed(m_sandbox->filePath(QStringLiteral("g")), "\xc4\xe3.jpg", jpeg).isEmpty());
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
        QCOMPARE(results().size(), 2);
    }

    // Skipped pictures: an annotation file that cannot be parsed, a name with a control
    // character; counted on stderr, not filed, and the first is filed once mended.
    void annotateSkipsWhatItCannotFile()
    {
        picture(QStringLiteral("f/a.jpg"));
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), "<annotation><object>");
        picture(QStringLiteral("f/b.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("f/c\x02_d.jpg"));
        Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 0);
        QVERIFY(outcome.strErr.contains(QStringLiteral("vocdesk-batch: 1 picture(s) have an annotation file that cannot be read")));
        QVERIFY(outcome.strErr.contains(QStringLiteral("vocdesk-batch: 1 picture(s) have a control character in their folder or name")));
        QCOMPARE(results().size(), 2);
        QCOMPARE(journalEntries(), 1);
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
        // A folder in the file's place: no write reaches it, whoever runs the test.
        QVERIFY(QDir().mkpath(m_sandbox->filePath(blocked)));
        const Outcome outcome = annotate(QStringLiteral("f"));
        QCOMPARE(outcome.iExitCode, 1);
        QVERIFY(!outcome.strOut.contains(QStringLiteral("标定批处理成功！")));
        QVERIFY2(outcome.strErr.contains(QStringLiteral("vocdesk-batch: the journal could not be written")), qPrintable(outcome.strErr));
        if (blocked.endsWith(QLatin1String(".log")))
            QCOMPARE(results().size(), 0);
    }

    void annotateFolderWithoutPictures()
    {
        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("empty"))));
        for (const QString &strFolder : {QStringLiteral("empty"), QStringLiteral("missing")}) {
            const Outcome outcome = runBatch(withApp({QStringLiteral("annotate"), strFolder}));
            QCOMPARE(outcome.iExitCode, 2);
            QCOMPARE(outcome.strErr, QStringLiteral(" 所选路径下不存在jpg文件，请重新选择！\n"));
            QVERIFY(outcome.strOut.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(tst_vocdeskbatch)
#include "tst_vocdeskbatch.moc"
