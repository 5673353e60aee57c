/*
 * Drives postProcessEngine and its xmlThread wrapper over real folder trees in a per-test sandbox:
 * JPEGs written by the sandbox, annotation XML from ConfigFixture and a config with a chosen
 * AIUseParm value. After a run the tests compare the whole file tree, the process/ and crop/
 * contents byte for byte, the PostProcessResult counters, lists and operator message lines, and
 * the captured log. Each run goes through a new engine or worker thread, and setUp rebuilds the
 * sandbox and resets the stores. Tests rerun on purpose only to check stale output, leftover
 * staging or recovery after failed writes. Several tests repeat with one and with several workers
 * and require the same outcome.
 */
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include "annotation/initsignpicturexml.h"
#include "batch/postprocessengine.h"
#include "batch/xmlthread.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

#include <unistd.h>

namespace {
// Every file and empty folder under strRoot, relative, sorted.
QStringList treeOf(const QString &strRoot)
{
    QStringList entries;
    // Hidden is included so dot-files would show in the tree; Subdirectories walks every level.
    QDirIterator it(strRoot, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir root(strRoot);
    while (it.hasNext()) {
        const QString strPath = it.next();
        const QFileInfo info(strPath);
        // A folder with contents is implied by its entries and skipped; an empty one is kept with
        // a trailing slash, as in crop/person/.
        if (info.isDir() && !QDir(strPath).isEmpty())
            continue;
        entries << root.relativeFilePath(strPath) + (info.isDir() ? QStringLiteral("/") : QString());
    }
    // Sorted at the end, so the list can be compared against a literal list whatever order
    // QDirIterator visits entries in.
    entries.sort();
    return entries;
}

// The files of one folder's output trees (process/, crop/), relative to the folder.
QMap<QString, QByteArray> outputsOf(const QString &strFolder)
{
    QMap<QString, QByteArray> outputs;
    for (const QString &strTree : {QStringLiteral("process"), QStringLiteral("crop")}) {
        // treeContent maps paths under one tree to their bytes. Prefixing process/ or crop/ lets
        // both trees of a folder be compared as one map.
        const QMap<QString, QByteArray> tree = TestSandbox::treeContent(strFolder + QLatin1Char('/') + strTree);
        for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
            outputs.insert(strTree + QLatin1Char('/') + it.key(), it.value());
    }
    return outputs;
}

QByteArray objects(std::initializer_list<QByteArray> list)
{
    // Joins object snippets in the given order, which sets each box's crop number.
    QByteArray all;
    for (const QByteArray &one : list)
        all += one;
    return all;
}
}

// The post-processing engine over real folder trees: outputs, the two flags, stale trees,
// skipped folders, bad input, and the worker thread's signals.
class tst_postprocessengine : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<TestSandbox> m_sandbox;

    void setUp(int iAIUse)
    {
        m_sandbox.reset();
        m_sandbox.reset(new TestSandbox);
        ConfigFixture::write(*m_sandbox, iAIUse);
        resetStoresForTest();
    }

    QString path(const QString &strRelative) const { return m_sandbox->filePath(strRelative); }

    void picture(const QString &strRelative, int iWidth = 200, int iHeight = 100, const QByteArray &boxes = QByteArray())
    {
        QVERIFY(m_sandbox->writeJpeg(strRelative, iWidth, iHeight, Qt::darkGreen));
        // Only a non-null boxes argument writes an annotation. The default QByteArray() is null,
        // so picture(path) makes a picture with no XML file, which the engine reports through
        // bFileCheck.
        if (!boxes.isNull()) {
            const QString strName = QFileInfo(strRelative).fileName();
            // The XML path is the picture path less its last four characters, .jpg, plus .xml, the
            // same rule annotationFileIsTheNameWithoutJpg checks.
            m_sandbox->writeFile(strRelative.left(strRelative.size() - 4) + QStringLiteral(".xml"),
                                 ConfigFixture::annotationText(strName, iWidth, iHeight, boxes));
        }
    }

    PostProcessResult run(const QString &strRoot)
    {
        // A new engine per run, so reruns within a test share only the files on disk.
        postProcessEngine engine;
        return engine.run(path(strRoot));
    }

private slots:
    void init() { setUp(0); }
    void cleanup() { m_sandbox.reset(); }

    void oneAnnotatedPictureAndOneWithout()
    {
        picture(QStringLiteral("t/F/p.jpg"), 200, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("t/F/q.jpg"));
        // q.jpg has no XML, so bFileCheck is true; both pictures still count in iPictures and
        // p.jpg is still processed.
        const PostProcessResult result = run(QStringLiteral("t"));
        QVERIFY(result.bFileCheck);
        QVERIFY(!result.bFeatureCheck);
        QCOMPARE(result.iPictures, 2);
        // The picture without annotation gets no output. The annotated one gets a labels file, a
        // byte-identical picture copy and one crop.
        QCOMPARE(treeOf(path(QStringLiteral("t"))),
                 QStringList({"F/crop/car/p_1.jpg", "F/p.jpg", "F/p.xml", "F/process/labels/p.xml",
                              "F/process/pictures/p.jpg", "F/q.jpg"}));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("t/F/process/pictures/p.jpg")), m_sandbox->readFile(QStringLiteral("t/F/p.jpg")));
        QCOMPARE(QImage(path(QStringLiteral("t/F/crop/car/p_1.jpg"))).size(), QSize(40, 40));
        const QByteArray labels = m_sandbox->readFile(QStringLiteral("t/F/process/labels/p.xml"));
        // The labels text is matched with its exact indentation, four spaces per level, so any
        // change in the writer's formatting fails here.
        QVERIFY(labels.contains("    <filename>p.jpg</filename>\n"));
        QVERIFY(labels.contains("        <width>200</width>\n        <height>100</height>\n        <depth>3</depth>\n"));
        QVERIFY(labels.contains("            <xmin>10</xmin>\n            <ymin>10</ymin>\n            <xmax>50</xmax>\n"));
    }

    void everyRuleAndMerge()
    {
        setUp(1);
        picture(QStringLiteral("t/m.jpg"), 300, 200,
                objects({ConfigFixture::objectText(QStringLiteral("car"), 0, 0, 40, 40),
                         ConfigFixture::objectText(QStringLiteral("truck"), 50, 50, 55, 55),
                         ConfigFixture::objectText(QStringLiteral("person"), 10, 10, 90, 90),
                         ConfigFixture::objectText(QStringLiteral("bus"), 100, 100, 129, 131),
                         ConfigFixture::objectText(QStringLiteral("bus"), 100, 100, 130, 130),
                         ConfigFixture::objectText(QStringLiteral("sign"), 5, 5, 7, 50),
                         ConfigFixture::objectText(QStringLiteral("sign"), 5, 5, 40, 40, QStringLiteral("Left")),
                         ConfigFixture::objectText(QStringLiteral("nosuch"), 5, 5, 40, 40)}));
        const PostProcessResult result = run(QStringLiteral("t"));
        QVERIFY(!result.bFileCheck);
        QVERIFY(!result.bFeatureCheck);
        // Worked per box: car 1 and truck 2 merge into vehicle and are kept, the truck at 5 by 5.
        // Person 3 is filtered and leaves an empty folder. Bus 4 at 29 by 31 is dropped and bus 5
        // at 30 by 30 becomes m_5. Sign 6 at 2 by 45 is dropped, sign 7 with pose Left is
        // filtered, and box 8 has no category.
        QCOMPARE(treeOf(path(QStringLiteral("t/crop"))),
                 QStringList({"bus/m_5.jpg", "person/", "sign/", "vehicle/m_1.jpg", "vehicle/m_2.jpg"}));
        const QByteArray labels = m_sandbox->readFile(QStringLiteral("t/process/labels/m.xml"));
        // Labels hold only the three kept boxes, and merged boxes carry the group tag, not car or
        // truck.
        QCOMPARE(labels.count("<object>"), 3);
        QCOMPARE(labels.count("<name>vehicle</name>"), 2);
        QCOMPARE(labels.count("<name>bus</name>"), 1);
        // The car's left edge 0 is written as xmin 1.
        QVERIFY(labels.contains("<xmin>1</xmin>"));
    }

    // Labels and crops hold categories only: a box whose tag no category has is left out and
    // counted, the crops after it keep their numbers, the operator's file stays as it is.
    // The same with one worker and with several.
    void unknownTagsAreLeftOutAndCounted_data()
    {
        QTest::addColumn<int>("jobs");
        // Both rows must give the same counts, log line and tree.
        QTest::newRow("one worker") << 1;
        QTest::newRow("three workers") << 3;
    }
    void unknownTagsAreLeftOutAndCounted()
    {
        QFETCH(int, jobs);
        const QByteArray boxes = objects({ConfigFixture::objectText(QStringLiteral("nosuch"), 5, 5, 40, 40),
                                          ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50),
                                          ConfigFixture::objectText(QStringLiteral("plane"), 60, 10, 90, 50)});
        // Both pictures share the annotation with two unknown boxes, so four in all.
        picture(QStringLiteral("t/a.jpg"), 100, 100, boxes);
        picture(QStringLiteral("t/b.jpg"), 100, 100, boxes);
        // Read before the run, to show afterwards that the operator's file is untouched.
        const QByteArray own = m_sandbox->readFile(QStringLiteral("t/a.xml"));
        LogCapture log;
        postProcessEngine engine;
        engine.setJobs(jobs);
        const PostProcessResult result = engine.run(path(QStringLiteral("t")));
        QCOMPARE(result.iUnknownTagBoxes, 4);
        QVERIFY(!result.bFileCheck);
        // One log line per annotation file, carrying that file's count, not one per box.
        QVERIFY(log.contains(QStringLiteral("processSignal 2 box(es) left out, their tag is in no category: ")
                             + path(QStringLiteral("t/a.xml"))));
        // The car is box 2 in each file, so its crop is _2: the unknown box before it still uses
        // up a number.
        QCOMPARE(treeOf(path(QStringLiteral("t/crop"))), QStringList({"car/a_2.jpg", "car/b_2.jpg"}));
        const QByteArray labels = m_sandbox->readFile(QStringLiteral("t/process/labels/a.xml"));
        QCOMPARE(labels.count("<object>"), 1);
        QVERIFY(labels.contains("<name>car</name>"));
        // Unknown boxes are left out of the labels copy only; the source file stays byte for byte.
        QCOMPARE(m_sandbox->readFile(QStringLiteral("t/a.xml")), own);
    }

    void allFilteredPicture()
    {
        setUp(1);
        picture(QStringLiteral("t/a.jpg"), 200, 100, ConfigFixture::objectText(QStringLiteral("person"), 10, 10, 90, 90));
        run(QStringLiteral("t"));
        // With its only box filtered, the picture still gets its category folder and the labels
        // folder, but no labels file and no process/pictures copy.
        QCOMPARE(treeOf(path(QStringLiteral("t"))), QStringList({"a.jpg", "a.xml", "crop/person/", "process/labels/"}));
    }

    void rerunRemovesStaleFiles()
    {
        picture(QStringLiteral("t/s/a.jpg"), 200, 100,
                objects({ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50),
                         ConfigFixture::objectText(QStringLiteral("bus"), 60, 10, 99, 50)}));
        run(QStringLiteral("t"));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/s/crop/bus/a_2.jpg"))));
        // Stray files in both trees, plus the bus removed from the annotation: the rerun must
        // leave none of them.
        m_sandbox->writeFile(QStringLiteral("t/s/process/labels/gone.xml"), "stale");
        m_sandbox->writeFile(QStringLiteral("t/s/crop/old/x.jpg"), "stale");
        m_sandbox->writeFile(QStringLiteral("t/s/a.xml"), ConfigFixture::annotationText(
            QStringLiteral("a.jpg"), 200, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50)));
        run(QStringLiteral("t"));
        // The new trees replace the old ones whole, so any file the rerun does not write is gone,
        // stale crop included.
        QCOMPARE(treeOf(path(QStringLiteral("t/s"))),
                 QStringList({"a.jpg", "a.xml", "crop/car/a_1.jpg", "process/labels/a.xml", "process/pictures/a.jpg"}));
    }

    void skippedFoldersAndNestedResults()
    {
        const QByteArray box = ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50);
        picture(QStringLiteral("t/a.jpg"), 100, 100, box);
        picture(QStringLiteral("t/贴图/b.jpg"), 100, 100, box);
        picture(QStringLiteral("t/移除/c.jpg"), 100, 100, box);
        picture(QStringLiteral("t/results/20260305/正确/d.jpg"), 100, 100, box);
        picture(QStringLiteral("t/中文 目录/e f.jpg"), 100, 100, box);
        const PostProcessResult result = run(QStringLiteral("t"));
        // Only a, d and e f count: the two named folders holding b and c are skipped, while the
        // nested results folder and the name with a space are processed.
        QCOMPARE(result.iPictures, 3);
        QVERIFY(!result.bFileCheck);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/results/20260305/正确/process/labels/d.xml"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/中文 目录/crop/car/e f_1.jpg"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/中文 目录/process/pictures/e f.jpg"))));
        // Skipped folders get neither process/ nor crop/.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("t/贴图/process"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("t/移除/crop"))));
        // A second run does not process its own results.
        QCOMPARE(run(QStringLiteral("t")).iPictures, 3);
    }

    void mergeCheck_data()
    {
        QTest::addColumn<QByteArray>("merge");
        QTest::addColumn<bool>("featureCheck");
        // Each row replaces categoryMerge.xml; bFeatureCheck is true only when a member names a
        // category that does not exist.
        QTest::newRow("members known") << QByteArray("<categoryConfig><group name=\"g\" tag=\"v\"><member name=\"汽车\"/></group></categoryConfig>") << false;
        QTest::newRow("unknown member") << QByteArray("<categoryConfig><group name=\"g\" tag=\"v\"><member name=\"汽车\"/><member name=\"船\"/></group></categoryConfig>") << true;
        // A merge file with no groups, or with a group without members, passes: nothing to check
        // is not a failure.
        QTest::newRow("no groups") << QByteArray("<categoryConfig/>") << false;
        QTest::newRow("group without members") << QByteArray("<categoryConfig><group name=\"g\" tag=\"v\"/></categoryConfig>") << false;
        // Member names are matched case by case, so Car fails. The group's missing name and tag
        // attributes do not stop the check.
        QTest::newRow("case counts") << QByteArray("<categoryConfig><group><member name=\"Car\"/></group></categoryConfig>") << true;
    }

    void mergeCheck()
    {
        QFETCH(QByteArray, merge);
        QFETCH(bool, featureCheck);
        // Written before resetStoresForTest, so the stores reload the new merge file.
        m_sandbox->writeFile(QStringLiteral("data/featureConfig/categoryMerge.xml"), merge);
        resetStoresForTest();
        picture(QStringLiteral("t/a.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        const PostProcessResult result = run(QStringLiteral("t"));
        QCOMPARE(result.bFeatureCheck, featureCheck);
        // A failed merge check does not stop the run: no file is missing and the labels are still
        // written.
        QVERIFY(!result.bFileCheck);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/process/labels/a.xml"))));
    }

    // A picture's annotation file is its name without ".jpg" plus ".xml", cut at the last
    // dot only: the check, the processing and the removal of old output agree on it.
    void annotationFileIsTheNameWithoutJpg()
    {
        const QByteArray car = ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50);
        const QByteArray bus = ConfigFixture::objectText(QStringLiteral("bus"), 60, 10, 99, 50);
        picture(QStringLiteral("t/cam.2026.03.01.jpg"), 200, 100, car + bus);
        // The annotation is found under the name cut at the last dot, so no file counts as
        // missing.
        QVERIFY(!run(QStringLiteral("t")).bFileCheck);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/crop/bus/cam.2026.03.01_2.jpg"))));
        // The operator deletes the bus: its crop goes with the next run.
        m_sandbox->writeFile(QStringLiteral("t/cam.2026.03.01.xml"),
                             ConfigFixture::annotationText(QStringLiteral("cam.2026.03.01.jpg"), 200, 100, car));
        // After the rewrite leaves only the car, the rerun drops the bus crop _2 and keeps the car
        // as _1.
        QVERIFY(!run(QStringLiteral("t")).bFileCheck);
        QCOMPARE(treeOf(path(QStringLiteral("t"))),
                 QStringList({"cam.2026.03.01.jpg", "cam.2026.03.01.xml", "crop/car/cam.2026.03.01_1.jpg",
                              "process/labels/cam.2026.03.01.xml", "process/pictures/cam.2026.03.01.jpg"}));

        // a.b.jpg has no a.b.xml: missing, whatever a.xml holds.
        picture(QStringLiteral("u/a.b.jpg"));
        // An annotation named after the first dot must not be taken for a.b.jpg.
        m_sandbox->writeFile(QStringLiteral("u/a.xml"), ConfigFixture::annotationText(QStringLiteral("a.jpg"), 200, 100, car));
        // a.b.jpg counts as missing its XML, and nothing at all is written under u.
        QVERIFY(run(QStringLiteral("u")).bFileCheck);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("u/process"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("u/crop"))));
    }

    void badInputIsLoggedAndSkipped()
    {
        const QByteArray box = ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50);
        // Text in a .jpg and an empty .jpg, each with a valid annotation: these are the two
        // unreadable pictures counted below.
        m_sandbox->writeFile(QStringLiteral("t/notjpeg.jpg"), "this is not a picture");
        m_sandbox->writeFile(QStringLiteral("t/notjpeg.xml"), ConfigFixture::annotationText(QStringLiteral("notjpeg.jpg"), 100, 100, box));
        m_sandbox->writeFile(QStringLiteral("t/zero.jpg"), QByteArray());
        m_sandbox->writeFile(QStringLiteral("t/zero.xml"), ConfigFixture::annotationText(QStringLiteral("zero.jpg"), 100, 100, box));
        picture(QStringLiteral("t/tiny.jpg"), 1, 1, box);
        picture(QStringLiteral("t/broken.jpg"), 100, 100);
        // Truncated XML that cannot be parsed; the run logs it and goes on.
        m_sandbox->writeFile(QStringLiteral("t/broken.xml"), "<annotation><object><name>car</name>");
        // Three car boxes: one with no bndbox, one with bad numbers and one wholly outside the 100
        // by 100 picture.
        picture(QStringLiteral("t/odd.jpg"), 100, 100,
                QByteArray("<object><name>car</name></object>"
                           "<object><name>car</name><bndbox><xmin>-5</xmin><ymin>abc</ymin><xmax>1e300</xmax><ymax>60.7</ymax></bndbox></object>"
                           "<object><name>car</name><bndbox><xmin>500</xmin><ymin>500</ymin><xmax>600</xmax><ymax>600</ymax></bndbox></object>"));
        LogCapture log;
        const PostProcessResult result = run(QStringLiteral("t"));
        QCOMPARE(result.iUnreadable, 2);
        QVERIFY(log.containsPart(QStringLiteral("processSignal cannot read picture")));
        QVERIFY(log.containsPart(QStringLiteral("cannot setContent file")));
        // Only odd.xml is written; tiny, broken and the two unreadable pictures get no labels.
        QCOMPARE(treeOf(path(QStringLiteral("t/process/labels"))), QStringList({"odd.xml"}));
        const QByteArray odd = m_sandbox->readFile(QStringLiteral("t/process/labels/odd.xml"));
        QCOMPARE(odd.count("<object>"), 1);
        // Worked clamping on the 100 by 100 picture: xmin -5 becomes 1, ymin abc becomes 1, xmax
        // 1e300 becomes 99 and ymax 60.7 becomes 60.
        QVERIFY(odd.contains("<xmin>1</xmin>\n            <ymin>1</ymin>\n            <xmax>99</xmax>\n            <ymax>60</ymax>"));
        // The cut is clipped by the picture: x -5..100 and y 0..60.
        QCOMPARE(QImage(path(QStringLiteral("t/crop/car/odd_2.jpg"))).size(), QSize(100, 60));
        // Box 3 lies outside the picture, so there is no crop for it.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("t/crop/car/odd_3.jpg"))));
        // The 1 by 1 picture gets no crop from its 40 by 40 box.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("t/crop/car/tiny_1.jpg"))));
    }

    // A file named "process" where the folder must go, and "crop" a file too: neither is
    // replaced, both are reported, the folder keeps what it has; other folders are done.
    void blockedOutputFolderIsReported()
    {
        picture(QStringLiteral("t/a.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("t/sub/b.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        // Files named process and crop block both output folders of t.
        m_sandbox->writeFile(QStringLiteral("t/process"), "file");
        m_sandbox->writeFile(QStringLiteral("t/crop"), "file");
        LogCapture log;
        const PostProcessResult result = run(QStringLiteral("t"));
        QVERIFY(log.containsPart(QStringLiteral("a file is in the way of the new tree: ") + path(QStringLiteral("t/process"))));
        // Both blocked paths are listed as failed writes, process first, and t is named as a
        // folder that kept what it had.
        QCOMPARE(result.failedWrites, QStringList({path(QStringLiteral("t/process")), path(QStringLiteral("t/crop"))}));
        QCOMPARE(result.keptFolders, QStringList(path(QStringLiteral("t"))));
        QVERIFY(!result.allHandled());
        QCOMPARE(m_sandbox->readFile(QStringLiteral("t/process")), QByteArray("file"));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("t/crop")), QByteArray("file"));
        // The staging folder is removed even though nothing could be swapped in.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("t/postprocess.staging"))));
        // The subfolder is handled normally despite its parent's failure.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/sub/process/labels/b.xml"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/sub/crop/car/b_1.jpg"))));
    }

    // A subfolder that is a link to a folder outside the tree is neither searched nor
    // written: its process/ and crop/ stay as they are. The run names it.
    void linkedFolderIsNotFollowed()
    {
        const QByteArray box = ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50);
        picture(QStringLiteral("t/a.jpg"), 100, 100, box);
        picture(QStringLiteral("outside/b.jpg"), 100, 100, box);
        QVERIFY(m_sandbox->writeFile(QStringLiteral("outside/process/labels/keep.xml"), "keep"));
        QVERIFY(m_sandbox->writeFile(QStringLiteral("outside/crop/car/keep.jpg"), "keep"));
        // t/linked is a symbolic link to a folder outside t that holds a picture and outputs of
        // its own.
        QVERIFY(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("t/linked"))));
        // A snapshot of the outside folder, compared byte for byte after the run.
        const QMap<QString, QByteArray> outside = TestSandbox::treeContent(path(QStringLiteral("outside")));
        LogCapture log;
        const PostProcessResult result = run(QStringLiteral("t"));
        QCOMPARE(TestSandbox::treeContent(path(QStringLiteral("outside"))), outside);
        // The link is listed in linkedFolders and in the log, and only a.jpg counts. allHandled
        // stays true, so a link that is not followed does not count as a failure.
        QCOMPARE(result.linkedFolders, QStringList(path(QStringLiteral("t/linked"))));
        QVERIFY(log.containsPart(QStringLiteral("a linked folder is not followed: ") + path(QStringLiteral("t/linked"))));
        QCOMPARE(result.iPictures, 1);
        QVERIFY(result.allHandled());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/crop/car/a_1.jpg"))));
    }

    // What an interrupted run left (its staging folders) is removed by the next run, never
    // searched for pictures, and never swapped in.
    void leftoverStagingIsRemoved()
    {
        const QByteArray box = ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50);
        picture(QStringLiteral("t/a.jpg"), 100, 100, box);
        // A leftover staging tree at the top level, holding a picture that would count if it were
        // searched.
        picture(QStringLiteral("t/postprocess.staging/process/pictures/half.jpg"), 100, 100, box);
        QVERIFY(m_sandbox->writeFile(QStringLiteral("t/postprocess.staging/crop/car/half_1.jpg"), "cut"));
        // A nested staging tree whose parent folder holds nothing else.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("t/none/postprocess.staging/process/labels/x.xml"), "x"));
        const PostProcessResult result = run(QStringLiteral("t"));
        QCOMPARE(result.iPictures, 1);
        QCOMPARE(treeOf(path(QStringLiteral("t"))),
                 QStringList({"a.jpg", "a.xml", "crop/car/a_1.jpg", "none/", "process/labels/a.xml", "process/pictures/a.jpg"}));
    }

    // Every write that fails (full disk, read-only folder) is counted and named; no empty or
    // cut file is left, and the folder keeps its earlier, complete trees. The next run that
    // can write puts the new ones in.
    void failedWritesKeepTheEarlierTrees_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QStringList>("failed");
        // Under the size limit only the two large files fail: the picture copy and the big bus
        // crop. The 20 by 20 car crop and the labels fit.
        QTest::newRow("full disk") << true << QStringList({"F/process/pictures/p.jpg", "F/crop/bus/p_2.jpg"});
        // In the read-only folder the labels and both crops fail.
        QTest::newRow("read-only folder") << false
                                          << QStringList({"F/process/labels/p.xml", "F/crop/car/p_1.jpg", "F/crop/bus/p_2.jpg"});
    }

    void failedWritesKeepTheEarlierTrees()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QStringList, failed);
        // Random pixels from a fixed seed compress badly, so the picture and its large crop go
        // over the limit set below while small files stay under it, the same on every run.
        QImage noisy(400, 300, QImage::Format_RGB32);
        QRandomGenerator random(5);
        for (int y = 0; y < noisy.height(); ++y) {
            for (int x = 0; x < noisy.width(); ++x)
                noisy.setPixel(x, y, qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
        }
        QVERIFY(QDir().mkpath(path(QStringLiteral("t/F"))));
        QVERIFY(noisy.save(path(QStringLiteral("t/F/p.jpg")), "JPG"));
        // Moving the car's left edge changes the car crop's bytes, so the recovery run's output
        // can be told apart from the first run's.
        auto annotate = [this](int iCarLeft) {
            m_sandbox->writeFile(QStringLiteral("t/F/p.xml"),
                                 ConfigFixture::annotationText(QStringLiteral("p.jpg"), 400, 300,
                                                               ConfigFixture::objectText(QStringLiteral("car"), iCarLeft, 10, iCarLeft + 20, 30)
                                                                   + ConfigFixture::objectText(QStringLiteral("bus"), 50, 50, 390, 290)));
        };
        annotate(10);
        // A second folder that must be processed normally whatever happens to F.
        picture(QStringLiteral("t/G/q.jpg"), 120, 90, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        QVERIFY(run(QStringLiteral("t")).allHandled());
        const QMap<QString, QByteArray> earlier = outputsOf(path(QStringLiteral("t/F")));
        // Four outputs for F: labels, picture copy and two crops.
        QCOMPARE(earlier.size(), 4);
        // The annotation changes before the failing run, so the run would write different trees
        // than the ones kept.
        annotate(40);

        const QString strFolder = path(QStringLiteral("t/F"));
        PostProcessResult result;
        LogCapture log;
        if (fullDisk) {
            // The limit is scoped to this block and is gone before the recovery run below.
            FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            result = run(QStringLiteral("t"));
        } else {
            // Read-only: the folder can be listed and entered but not written.
            QVERIFY(QFile::setPermissions(strFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // The probe tells whether this user can write despite the permissions; if it can,
            // nothing would fail, so the run is skipped.
            const bool bIgnored = m_sandbox->writeFile(strFolder + QStringLiteral("/probe"), "x");
            if (!bIgnored)
                result = run(QStringLiteral("t"));
            // Write permission comes back before any QSKIP, so the sandbox can still be removed at
            // cleanup.
            QFile::setPermissions(strFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            if (bIgnored)
                QSKIP("this user writes into read-only folders");
        }

        QStringList expected;
        for (const QString &strFailed : qAsConst(failed))
            expected << path(QStringLiteral("t/") + strFailed);
        // Failed writes are listed in full with absolute paths, in the row's order.
        QCOMPARE(result.failedWrites, expected);
        QCOMPARE(result.keptFolders, QStringList(strFolder));
        // The first message line carries the number of failed writes.
        QCOMPARE(result.messageLines().first(),
                 QStringLiteral("有%1个输出文件写入不成功，所在文件夹保留原来的process和crop，请查看日志！").arg(failed.size()));
        QVERIFY(log.containsPart(QStringLiteral("could not be written in ") + strFolder));
        // The earlier process/ and crop/ are unchanged byte for byte, and no partial or empty file
        // was added.
        QCOMPARE(outputsOf(strFolder), earlier);
        QCOMPARE(treeOf(strFolder), QStringList({"crop/bus/p_2.jpg", "crop/car/p_1.jpg", "p.jpg", "p.xml",
                                                 "process/labels/p.xml", "process/pictures/p.jpg"}));
        // G is processed even though F failed.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/G/crop/car/q_1.jpg"))));

        // With the limit gone or write permission back, the next run succeeds and swaps in trees
        // with the same names but a new car crop.
        result = run(QStringLiteral("t"));
        QVERIFY(result.allHandled());
        QVERIFY(result.keptFolders.isEmpty());
        const QMap<QString, QByteArray> later = outputsOf(strFolder);
        QCOMPARE(later.keys(), earlier.keys());
        QVERIFY(later.value(QStringLiteral("crop/car/p_1.jpg")) != earlier.value(QStringLiteral("crop/car/p_1.jpg")));
    }

    // A picture name near the file system's limit is handled like any other.
    void longPictureNameIsHandled()
    {
        // 246 characters plus .jpg make a 250-character picture name; the crop name base_1.jpg is
        // 252 characters.
        const QString strBase = QString(246, QLatin1Char('p'));
        picture(QStringLiteral("t/") + strBase + QStringLiteral(".jpg"), 100, 100,
                ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        const PostProcessResult result = run(QStringLiteral("t"));
        // On failure the message lists the failed paths.
        QVERIFY2(result.allHandled(), qPrintable(result.failedWrites.join(QLatin1Char(' '))));
        QCOMPARE(treeOf(path(QStringLiteral("t"))),
                 QStringList({QStringLiteral("crop/car/") + strBase + QStringLiteral("_1.jpg"), strBase + QStringLiteral(".jpg"),
                              strBase + QStringLiteral(".xml"), QStringLiteral("process/labels/") + strBase + QStringLiteral(".xml"),
                              QStringLiteral("process/pictures/") + strBase + QStringLiteral(".jpg")}));
    }

    // Pictures (and folders) whose names the locale's encoding cannot decode are counted and
    // named, bytes escaped; the run says it did not handle everything.
    void unreadableNamesAreCounted()
    {
        const QByteArray box = ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50);
        picture(QStringLiteral("t/a.jpg"), 100, 100, box);
        const QByteArray jpeg = m_sandbox->readFile(QStringLiteral("t/a.jpg"));
        // Names given as raw bytes, not through QString: a picture, its XML and an empty folder.
        QVERIFY(!m_sandbox->makeRawNamed(path(QStringLiteral("t")), "\xc4\xe3.jpg", jpeg).isEmpty());
        QVERIFY(!m_sandbox->makeRawNamed(path(QStringLiteral("t")), "\xc4\xe3.xml",
                                         ConfigFixture::annotationText(QStringLiteral("x.jpg"), 100, 100, box)).isEmpty());
        QVERIFY(!m_sandbox->makeRawNamed(path(QStringLiteral("t")), "\xb0\xa1", QByteArray()).isEmpty());
        LogCapture log;
        const PostProcessResult result = run(QStringLiteral("t"));
        // Each byte that cannot be decoded is written as a backslash-x escape, and a folder name
        // ends in a slash.
        const QStringList expected = {path(QStringLiteral("t/\\xc4\\xe3.jpg")), path(QStringLiteral("t/\\xb0\\xa1/"))};
        // Compared as sets, so the order of the list is not checked. The raw-named XML is not
        // listed.
        QCOMPARE(QSet<QString>(result.unreadableNames.begin(), result.unreadableNames.end()),
                 QSet<QString>(expected.begin(), expected.end()));
        QVERIFY(log.containsPart(QStringLiteral("not valid in the locale's encoding, not handled: ") + expected.first()));
        QVERIFY(!result.allHandled());
        // Exactly one message line, for the two unreadable names.
        QCOMPARE(result.messageLines(),
                 QStringList(QStringLiteral("有2个图片或文件夹的名称不是本机编码，无法读取，未处理，请查看日志！")));
        // The readable picture beside them is still processed.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/crop/car/a_1.jpg"))));
    }

    // The operator message: failures first, then the two checks, "xml后处理成功！" alone only
    // when there is nothing else to say.
    void messageLines_data()
    {
        QTest::addColumn<int>("failedWrites");
        QTest::addColumn<int>("unreadableNames");
        QTest::addColumn<bool>("fileCheck");
        QTest::addColumn<bool>("featureCheck");
        QTest::addColumn<QStringList>("lines");
        const QString strFailed = QStringLiteral("有2个输出文件写入不成功，所在文件夹保留原来的process和crop，请查看日志！");
        const QString strNames = QStringLiteral("有1个图片或文件夹的名称不是本机编码，无法读取，未处理，请查看日志！");
        // The success line appears alone, and only when nothing else is reported.
        QTest::newRow("success") << 0 << 0 << false << false << QStringList{"xml后处理成功！"};
        QTest::newRow("failed writes") << 2 << 0 << false << false << QStringList{strFailed};
        QTest::newRow("names") << 0 << 1 << false << false << QStringList{strNames};
        QTest::newRow("file missing") << 0 << 0 << true << false << QStringList{"有文件不存在！"};
        // All four at once, in order: failed writes, unreadable names, missing files, merge check.
        QTest::newRow("everything") << 2 << 1 << true << true
                                    << QStringList{strFailed, strNames, "有文件不存在", "类别合并文件中有特征属性不存在!"};
    }

    void messageLines()
    {
        QFETCH(int, failedWrites);
        QFETCH(int, unreadableNames);
        QFETCH(bool, fileCheck);
        QFETCH(bool, featureCheck);
        QFETCH(QStringList, lines);
        PostProcessResult result;
        // A result built by hand with no run: only the list lengths and the two flags reach
        // messageLines.
        for (int i = 0; i < failedWrites; ++i)
            result.failedWrites << QStringLiteral("f%1").arg(i);
        for (int i = 0; i < unreadableNames; ++i)
            result.unreadableNames << QStringLiteral("n%1").arg(i);
        result.bFileCheck = fileCheck;
        result.bFeatureCheck = featureCheck;
        QCOMPARE(result.messageLines(), lines);
        // allHandled depends on the two lists alone; the check flags do not affect it.
        QCOMPARE(result.allHandled(), failedWrites == 0 && unreadableNames == 0);
    }

    void logLinesOfOnePicture()
    {
        picture(QStringLiteral("t/a.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        LogCapture log;
        run(QStringLiteral("t"));
        const QString strOnes(77, QLatin1Char('1'));
        // The labels folder is logged under postprocess.staging, so output is built there before
        // it replaces process/.
        const QStringList expected = {
            strOnes + QStringLiteral("     \"") + path(QStringLiteral("t")) + QStringLiteral("\"      \"a.jpg\""),
            "processSignal enter", "processSignal onSetShowPic", "processSignal clearDestObject",
            "processSignal loadSignXml", "processSignal clearSceneObject", "processSignal setDestObjectData",
            "processSignal createDestRectByXml2", "processSignal clearDestObject", "processSignal createObjectList",
            "processSignal xmlPosProcess", "processFolderOperate enter",
            "createFolder labels filder end \"" + path(QStringLiteral("t/postprocess.staging/process/labels")) + "\"",
            "processFolderOperate copy file end", "processFolderOperate createFolder end",
            "processFolderOperate wait end", "processFolderOperate leave", "cropFolderOperate enter",
            "cropFolderOperate 11111111111", "cropFolderOperate 22222222222", "cropFolderOperate leave",
            "processSignal leave"};
        // The whole log is compared in order, so adding, removing or reordering any log line on
        // the per-picture path fails here.
        QCOMPARE(log.messages(), expected);
    }

    void workerThreadSignals()
    {
        picture(QStringLiteral("t/a.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("t/b.jpg"));
        // Three pictures: b has no XML, and d sits in a subfolder.
        picture(QStringLiteral("t/c/d.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("bus"), 10, 10, 50, 50));
        xmlThread worker(path(QStringLiteral("t")));
        QSignalSpy finished(&worker, &xmlThread::msgFinish);
        QSignalSpy progress(&worker, &xmlThread::progressMsg);
        // A receiver on this thread gets the completion queued, as the main window does.
        bool bQueuedFileCheck = false;
        int iQueued = 0;
        // The context object is this test, so the call is queued to the test's thread; the lambda
        // checks that and records the file-check flag.
        connect(&worker, &xmlThread::msgFinish, this, [&](bool bFileCheck, bool) {
            QCOMPARE(QThread::currentThread(), thread());
            bQueuedFileCheck = bFileCheck;
            ++iQueued;
        });
        worker.start();
        QVERIFY(worker.wait(30000));
        // QTRY_COMPARE runs the event loop until the queued call arrives.
        QTRY_COMPARE(iQueued, 1);
        QVERIFY(bQueuedFileCheck);
        QCOMPARE(finished.count(), 1);
        // msgFinish carries bFileCheck then bFeatureCheck; b.jpg's missing XML sets the first.
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        // One progress signal per picture, the last carrying 3 done of 3.
        QCOMPARE(progress.count(), 3);
        QCOMPARE(progress.last().at(0).toInt(), 3);
        QCOMPARE(progress.last().at(1).toInt(), 3);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/c/crop/bus/d_1.jpg"))));
        // The result stays readable on the worker after wait().
        QCOMPARE(worker.result().iPictures, 3);
    }

    // Crops cut from a picture decoded only down to the crops' bounds are the crops of the
    // whole decoded picture, byte for byte; a picture whose boxes are all dropped is never
    // decoded (its broken body goes unnoticed, its labels are not written).
    void cropsEqualThoseOfTheWholePicture()
    {
        // Odd sizes and a mix of patterned and seeded random channels make crops that differ
        // wherever a wrong offset or size is used.
        QImage image(403, 301, QImage::Format_RGB32);
        QRandomGenerator random(11);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) & 0xff, int(random.bounded(256)), (y * 5 + x) & 0xff));
        }
        const QString strPicture = path(QStringLiteral("t/n.jpg"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("t"))));
        QVERIFY(image.save(strPicture, "JPG"));
        // Each rectangle becomes box edges left, top, left + width, top + height.
        const QList<QRect> rects = {QRect(13, 7, 41, 33), QRect(101, 150, 77, 95), QRect(250, 40, 120, 60)};
        QByteArray boxes;
        for (const QRect &rect : rects)
            boxes += ConfigFixture::objectText(QStringLiteral("car"), rect.left(), rect.top(), rect.left() + rect.width(),
                                               rect.top() + rect.height());
        m_sandbox->writeFile(QStringLiteral("t/n.xml"), ConfigFixture::annotationText(QStringLiteral("n.jpg"), 403, 301, boxes));

        // A picture with a valid header and a broken body whose only box is too narrow.
        QByteArray broken = m_sandbox->readFile(QStringLiteral("t/n.jpg"));
        // Keeping the first third leaves the header intact but the body broken.
        broken.truncate(broken.size() / 3);
        m_sandbox->writeFile(QStringLiteral("t/cut.jpg"), broken);
        // Its only box is 2 wide, so it is dropped and the picture is never decoded.
        m_sandbox->writeFile(QStringLiteral("t/cut.xml"),
                             ConfigFixture::annotationText(QStringLiteral("cut.jpg"), 403, 301,
                                                           ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 12, 90)));

        const PostProcessResult result = run(QStringLiteral("t"));
        // cut.jpg is not counted as unreadable because it was never decoded.
        QCOMPARE(result.iUnreadable, 0);
        const QImage whole(strPicture);
        for (int i = 0; i < rects.size(); ++i) {
            const QString strExpected = path(QStringLiteral("expected_%1.jpg").arg(i + 1));
            // Each expected crop is cut from the fully decoded picture and saved with default
            // settings, so equal bytes mean equal pixels.
            QVERIFY(whole.copy(rects.at(i)).save(strExpected));
            QCOMPARE(m_sandbox->readFile(QStringLiteral("t/crop/car/n_%1.jpg").arg(i + 1)),
                     m_sandbox->readFile(QStringLiteral("expected_%1.jpg").arg(i + 1)));
        }
        // No labels for cut.jpg, yet crop/car exists from n.jpg.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("t/process/labels/cut.xml"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/crop/car"))));
    }

    // Many pictures on several workers: every picture handled once, progress counted on the
    // caller's thread up to the total, the same tree as one worker gives.
    void workersShareNothing()
    {
        // 24 pictures spread over f0, f1 and f2. Each has a car box shifted by i and a bus box 1
        // wide that is always dropped.
        for (int i = 0; i < 24; ++i) {
            picture(QStringLiteral("t/f%1/p%2.jpg").arg(i % 3).arg(i), 120, 90,
                    ConfigFixture::objectText(QStringLiteral("car"), 5 + i, 5, 60 + i, 60)
                        + ConfigFixture::objectText(QStringLiteral("bus"), 1, 1, 2, 80));
        }
        // bad.jpg is made, then overwritten with text and given an annotation, for 25 pictures
        // with one unreadable.
        picture(QStringLiteral("t/f0/bad.jpg"), 120, 90);
        m_sandbox->writeFile(QStringLiteral("t/f0/bad.jpg"), "no picture");
        m_sandbox->writeFile(QStringLiteral("t/f0/bad.xml"), ConfigFixture::annotationText(QStringLiteral("bad.jpg"), 120, 90,
                                                                                          ConfigFixture::objectText(QStringLiteral("car"), 5, 5, 60, 60)));
        QStringList oneWorker;
        // The same input runs with one and then three workers; the second run also replaces the
        // first run's trees.
        for (int iJobs : {1, 3}) {
            postProcessEngine engine;
            engine.setJobs(iJobs);
            QCOMPARE(engine.jobs(), iJobs);
            QList<int> done;
            QSet<QString> seen;
            // Checks that the callback runs on the test's thread and that the total is 25, then
            // collects done values and picture names.
            engine.setProgressFunction([&](int iDone, int iTotal, const QString &strPicture) {
                QCOMPARE(QThread::currentThread(), thread());
                QCOMPARE(iTotal, 25);
                done << iDone;
                seen.insert(strPicture);
            });
            const PostProcessResult result = engine.run(path(QStringLiteral("t")));
            QCOMPARE(result.iUnreadable, 1);
            // Progress comes once per picture, the unreadable one included, ending at the total,
            // and every picture is named once.
            QCOMPARE(done.size(), 25);
            QCOMPARE(done.last(), 25);
            QCOMPARE(seen.size(), 25);
            QStringList tree = treeOf(path(QStringLiteral("t")));
            // The one-worker tree is the reference the three-worker tree must equal.
            if (iJobs == 1)
                oneWorker = tree;
            else
                QCOMPARE(tree, oneWorker);
        }
        QVERIFY(oneWorker.contains(QStringLiteral("f2/crop/car/p23_1.jpg")));
        // The bus is box 2 and 1 wide, so it is dropped and has no _2 crop.
        QVERIFY(!oneWorker.contains(QStringLiteral("f2/crop/bus/p23_2.jpg")));
        // An engine with no setJobs call uses defaultJobs.
        QCOMPARE(postProcessEngine().jobs(), postProcessEngine::defaultJobs());
    }

    // A run writes nothing the GUI thread reads: the data model's current picture and the
    // process-wide annotation document are as they were, whatever the number of workers.
    void runLeavesTheSharedStateAlone_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one worker") << 1;
        QTest::newRow("two workers") << 2;
    }
    void runLeavesTheSharedStateAlone()
    {
        QFETCH(int, jobs);
        picture(QStringLiteral("t/a.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("car"), 10, 10, 50, 50));
        picture(QStringLiteral("t/b.jpg"), 100, 100, ConfigFixture::objectText(QStringLiteral("bus"), 10, 10, 50, 50));
        // Globals are set to values no run would write, so any write by the run shows up.
        gInitData->strPicPath = QStringLiteral("/current/folder");
        gInitData->strPicName = QStringLiteral("shown.jpg");
        gInitData->strXmlName = QStringLiteral("shown.xml");
        gInitData->strResultPath = QStringLiteral("/results/folder");
        gInitData->strResultName = QStringLiteral("filed.jpg");
        gInitData->setPictureSize(640, 480);
        gSignPictureXml->clearDestObject();
        gSignPictureXml->destInfo.filePath = QStringLiteral("/current/folder/shown.jpg");
        gSignPictureXml->destInfo.width = QStringLiteral("640");
        // One object in the annotation document, so the count check below sees any clear or
        // append.
        gSignPictureXml->destInfo.objects.append(new ObjectInfo(ObjectInfo::defaultObject()));

        postProcessEngine engine;
        engine.setJobs(jobs);
        engine.run(path(QStringLiteral("t")));

        // The run did write output, so the unchanged globals below are not due to an empty run.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t/crop/bus/b_1.jpg"))));
        QCOMPARE(gInitData->strPicPath, QStringLiteral("/current/folder"));
        QCOMPARE(gInitData->strPicName, QStringLiteral("shown.jpg"));
        QCOMPARE(gInitData->strXmlName, QStringLiteral("shown.xml"));
        QCOMPARE(gInitData->strResultPath, QStringLiteral("/results/folder"));
        QCOMPARE(gInitData->strResultName, QStringLiteral("filed.jpg"));
        QCOMPARE(gInitData->iPicWidth, 640);
        QCOMPARE(gSignPictureXml->destInfo.filePath, QStringLiteral("/current/folder/shown.jpg"));
        QCOMPARE(gSignPictureXml->destInfo.width, QStringLiteral("640"));
        QCOMPARE(gSignPictureXml->destObjectCount(), 1);
        // Removes the object added above, so later tests start with an empty document.
        gSignPictureXml->clearDestObject();
    }

    void emptyOrMissingRoot()
    {
        xmlThread worker(path(QStringLiteral("does not exist")));
        QSignalSpy finished(&worker, &xmlThread::msgFinish);
        worker.start();
        QVERIFY(worker.wait(10000));
        // The thread still finishes with one msgFinish, both flags false: a missing root is
        // reported neither as a missing file nor as a bad merge.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
    }
};

// Runs without a GUI; QImage still works.
QTEST_GUILESS_MAIN(tst_postprocessengine)
#include "tst_postprocessengine.moc"
