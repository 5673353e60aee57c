/*
 * Tests the export of post-processed picture trees into COCO and YOLO datasets, both through the
 * static conversion helpers and by running whole exports. Before each test function, init gives it
 * a fresh sandbox with a written configuration. The end-to-end tests build the same input with
 * writeTree, export the sandbox's "tree" folder through runExport, and check the shared counts in
 * checkReport before checking the files of their own format. The refusal tests instead check that
 * a rejected run writes nothing and leaves the operator's files in place.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "batch/exportengine.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/testsandbox.h"

namespace {
// Independent reading of annotations.json: every id unique, every reference resolves, every
// box inside its picture, every picture present in images/.
const char *const kCocoCheck = R"PY(
import json, os, sys
out = sys.argv[1]
with open(os.path.join(out, "annotations.json"), encoding="utf-8") as f:
    coco = json.load(f)
images = {i["id"]: i for i in coco["images"]}
categories = {c["id"]: c for c in coco["categories"]}
assert len(images) == len(coco["images"]), "image ids repeat"
assert len(categories) == len(coco["categories"]), "category ids repeat"
assert len({a["id"] for a in coco["annotations"]}) == len(coco["annotations"]), "annotation ids repeat"
for i in coco["images"]:
    assert os.path.isfile(os.path.join(out, "images", i["file_name"])), i["file_name"]
for a in coco["annotations"]:
    assert a["image_id"] in images, a
    assert a["category_id"] in categories, a
    assert a["iscrowd"] == 0, a
    x, y, w, h = a["bbox"]
    image = images[a["image_id"]]
    assert 0 <= x and 0 <= y and w > 0 and h > 0, a
    assert x + w <= image["width"] and y + h <= image["height"], a
    assert a["area"] == w * h, a
print("ok", len(images), len(coco["annotations"]), len(categories))
)PY";
}

// The export of post-processed trees: VOC's 1-based inclusive boxes converted exactly into
// COCO and YOLO, clipping, unknown categories and unmatched files reported, names kept apart.
class tst_exportengine : public QObject
{
    Q_OBJECT

private:
    // Recreated by init and dropped by cleanup, so every path a test names is relative to a
    // sandbox no other test has touched.
    QScopedPointer<TestSandbox> m_sandbox;

    // Writes a JPEG and a VOC labels file with the same base name under strFolder's
    // process/pictures and process/labels, with the labels file stating the same size as the
    // picture.
    void pair(const QString &strFolder, const QString &strName, int iWidth, int iHeight, const QByteArray &objects)
    {
        QVERIFY(m_sandbox->writeJpeg(strFolder + QStringLiteral("/process/pictures/") + strName + QStringLiteral(".jpg"),
                                     iWidth, iHeight));
        QVERIFY(m_sandbox->writeFile(strFolder + QStringLiteral("/process/labels/") + strName + QStringLiteral(".xml"),
                                     ConfigFixture::annotationText(strName + QStringLiteral(".jpg"), iWidth, iHeight, objects)));
    }

    // tree/a: p (100 x 80) with a box inside, one covering the picture exactly, one reaching
    // beyond it, one of an unknown category and one outside; empty (60 x 40) without boxes.
    // tree/b: another p (50 x 50) with a merge group tag, and a labels file without picture.
    void writeTree()
    {
        // Expected outcomes: car (10,20,49,59) becomes edges (9,19,49,59); person covers all 100 x
        // 80; sign (90,70,120,95) is clipped to (89,69,100,80); boat is not among the configured
        // categories; the last car starts right of the 100-pixel width and is skipped.
        pair(QStringLiteral("tree/a"), QStringLiteral("p"), 100, 80,
             ConfigFixture::objectText(QStringLiteral("car"), 10, 20, 49, 59)
                 + ConfigFixture::objectText(QStringLiteral("person"), 1, 1, 100, 80)
                 + ConfigFixture::objectText(QStringLiteral("sign"), 90, 70, 120, 95)
                 + ConfigFixture::objectText(QStringLiteral("boat"), 5, 5, 20, 20)
                 + ConfigFixture::objectText(QStringLiteral("car"), 150, 10, 160, 20));
        pair(QStringLiteral("tree/a"), QStringLiteral("empty"), 60, 40, QByteArray());
        // Same base name as tree/a's p, so the export must give it another name. Its VOC box
        // (2,3,11,13) becomes edges (1,2,11,13).
        pair(QStringLiteral("tree/b"), QStringLiteral("p"), 50, 50,
             ConfigFixture::objectText(QStringLiteral("vehicle"), 2, 3, 11, 13));
        // A labels file with no matching picture, expected to be reported as a skipped picture
        // rather than exported.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("tree/b/process/labels/orphan.xml"),
                                     ConfigFixture::annotationText(QStringLiteral("orphan.jpg"), 10, 10, QByteArray())));
        // A crop tree is no input.
        QVERIFY(m_sandbox->writeJpeg(QStringLiteral("tree/a/crop/car/p_1.jpg"), 40, 40));
    }

    // Uses the configured category list, whose order fixes COCO ids and YOLO indices. The root is
    // the whole "tree" folder, so both tree/a and tree/b are read.
    ExportResult runExport(exportEngine::Format format, const QString &strOut)
    {
        exportEngine engine(format, exportEngine::configuredCategories());
        return engine.run(m_sandbox->filePath(QStringLiteral("tree")), m_sandbox->filePath(strOut));
    }

    // Counts for writeTree's input: 3 pictures (empty, a/p, b/p), 4 boxes kept (car, person, sign,
    // vehicle), 1 clipped (sign), 1 box skipped for lying outside, 1 picture skipped (orphan), and
    // boat as the one unknown category.
    void checkReport(const ExportResult &result)
    {
        QVERIFY2(result.strError.isEmpty(), qPrintable(result.strError));
        QCOMPARE(result.iPictures, 3);
        QCOMPARE(result.iBoxes, 4);
        QCOMPARE(result.iClipped, 1);
        QCOMPARE(result.iSkippedBoxes, 1);
        QCOMPARE(result.iSkippedPictures, 1);
        QCOMPARE(result.unknownCategories, (QMap<QString, int>{{QStringLiteral("boat"), 1}}));
        // With skipped and unknown entries the run finished without error, but it must not count
        // as complete.
        QVERIFY(!result.complete());
        const QString strProblems = result.problems.join(QLatin1Char('\n'));
        QVERIFY2(strProblems.contains(QStringLiteral("no picture for ") + m_sandbox->filePath(QStringLiteral("tree/b/process/labels/orphan.xml"))),
                 qPrintable(strProblems));
        QVERIFY2(strProblems.contains(QStringLiteral("(150, 10, 160, 20) lies outside")), qPrintable(strProblems));
    }

private slots:
    void init()
    {
        m_sandbox.reset(new TestSandbox);
        ConfigFixture::write(*m_sandbox, 1);
        resetStoresForTest();
    }

    void cleanup() { m_sandbox.reset(); }

    // The list order is the id order: COCO category ids 1 to 6 and YOLO class indices 0 to 5
    // follow it.
    void categoriesFollowTheFeatureFileThenTheMergeTags()
    {
        QCOMPARE(exportEngine::configuredCategories(),
                 (QStringList{"car", "person", "sign", "truck", "bus", "vehicle"}));
    }

    // Expected rule, traced through the rows: left = xmin - 1, top = ymin - 1, right = xmax,
    // bottom = ymax, then each edge is limited to the 100 x 80 picture. For example, "zero edge"
    // gives left -1, which is raised to 0 and flagged as clipped. "right of the picture" gives
    // left 100, leaving no width, so it is rejected.
    void vocBoxConversion_data()
    {
        QTest::addColumn<QList<int>>("voc"); // xmin, ymin, xmax, ymax in a 100 x 80 picture
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QList<int>>("edges"); // left, top, right, bottom (right and bottom exclusive)
        QTest::addColumn<bool>("clipped");
        QTest::newRow("inside") << QList<int>{10, 20, 49, 59} << true << QList<int>{9, 19, 49, 59} << false;
        QTest::newRow("one pixel") << QList<int>{5, 6, 5, 6} << true << QList<int>{4, 5, 5, 6} << false;
        QTest::newRow("the whole picture") << QList<int>{1, 1, 100, 80} << true << QList<int>{0, 0, 100, 80} << false;
        QTest::newRow("zero edge") << QList<int>{0, 0, 10, 10} << true << QList<int>{0, 0, 10, 10} << true;
        QTest::newRow("beyond right and bottom") << QList<int>{90, 70, 120, 95} << true << QList<int>{89, 69, 100, 80} << true;
        QTest::newRow("negative") << QList<int>{-20, -5, 3, 4} << true << QList<int>{0, 0, 3, 4} << true;
        QTest::newRow("right of the picture") << QList<int>{101, 10, 120, 20} << false << QList<int>{} << true;
        QTest::newRow("below the picture") << QList<int>{1, 81, 10, 90} << false << QList<int>{} << true;
        // Reversed edges are rejected without being counted as clipped.
        QTest::newRow("swapped edges") << QList<int>{30, 10, 20, 20} << false << QList<int>{} << false;
    }

    void vocBoxConversion()
    {
        QFETCH(QList<int>, voc);
        QFETCH(bool, inside);
        QFETCH(QList<int>, edges);
        QFETCH(bool, clipped);
        ExportBox box;
        bool bClipped = false;
        QCOMPARE(exportEngine::convertVocBox(voc[0], voc[1], voc[2], voc[3], 100, 80, box, bClipped), inside);
        // The box and clip flag are only specified for accepted boxes.
        if (!inside)
            return;
        QCOMPARE((QList<int>{box.iLeft, box.iTop, box.iRight, box.iBottom}), edges);
        QCOMPARE(bClipped, clipped);
    }

    // Expected line: class, then centre x, centre y, width and height as fractions of the picture,
    // with six decimals. "inside": (9+49)/2 = 29 over 100 gives 0.29, (19+59)/2 = 39 over 80 gives
    // 0.4875, 40/100 = 0.4, and 40/80 = 0.5.
    void yoloLines_data()
    {
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QList<int>>("edges");
        QTest::addColumn<QString>("line");
        QTest::newRow("whole picture") << 1 << QList<int>{0, 0, 100, 80} << "1 0.500000 0.500000 1.000000 1.000000";
        QTest::newRow("inside") << 0 << QList<int>{9, 19, 49, 59} << "0 0.290000 0.487500 0.400000 0.500000";
        // A one-pixel box at (99,79): its centre 99.5/100 = 0.995 and 79.5/80 = 0.99375.
        QTest::newRow("one pixel in a corner") << 7 << QList<int>{99, 79, 100, 80} << "7 0.995000 0.993750 0.010000 0.012500";
    }

    void yoloLines()
    {
        QFETCH(int, classIndex);
        QFETCH(QList<int>, edges);
        QFETCH(QString, line);
        QCOMPARE(exportEngine::yoloLine(classIndex, ExportBox{edges[0], edges[1], edges[2], edges[3]}, 100, 80), line);
    }

    // COCO export of the writeTree input, checked field by field and then again by an independent
    // Python reader.
    void coco()
    {
        writeTree();
        const ExportResult result = runExport(exportEngine::Coco, QStringLiteral("out"));
        checkReport(result);

        QJsonParseError error;
        const QJsonObject root =
            QJsonDocument::fromJson(m_sandbox->readFile(QStringLiteral("out/annotations.json")), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);

        // Pictures in folder and name order; the second p.jpg is renamed.
        const QJsonArray images = root.value(QStringLiteral("images")).toArray();
        QCOMPARE(images.size(), 3);
        const QList<QVariantMap> expectedImages{
            {{"id", 1}, {"file_name", "empty.jpg"}, {"width", 60}, {"height", 40}},
            {{"id", 2}, {"file_name", "p.jpg"}, {"width", 100}, {"height", 80}},
            {{"id", 3}, {"file_name", "p_2.jpg"}, {"width", 50}, {"height", 50}}};
        for (int i = 0; i < images.size(); ++i)
            QCOMPARE(images.at(i).toObject().toVariantMap(), expectedImages.at(i));

        const QJsonArray annotations = root.value(QStringLiteral("annotations")).toArray();
        // COCO boxes are x, y, width and height from the exclusive edges. For example, the sign
        // (89,69,100,80) gives 11 x 11. The category id is the 1-based position in the configured
        // list, so vehicle is 6.
        const QList<QList<int>> expected{// id, image, category, x, y, w, h
                                         {1, 2, 1, 9, 19, 40, 40},
                                         {2, 2, 2, 0, 0, 100, 80},
                                         {3, 2, 3, 89, 69, 11, 11},
                                         {4, 3, 6, 1, 2, 10, 11}};
        QCOMPARE(annotations.size(), expected.size());
        for (int i = 0; i < annotations.size(); ++i) {
            const QJsonObject a = annotations.at(i).toObject();
            const QList<int> &e = expected.at(i);
            const QJsonArray bbox = a.value(QStringLiteral("bbox")).toArray();
            QCOMPARE((QList<int>{a.value("id").toInt(), a.value("image_id").toInt(), a.value("category_id").toInt(),
                                 bbox.at(0).toInt(), bbox.at(1).toInt(), bbox.at(2).toInt(), bbox.at(3).toInt()}),
                     e);
            // area is checked as width times height.
            QCOMPARE(a.value(QStringLiteral("area")).toDouble(), double(e[5] * e[6]));
            QCOMPARE(a.value(QStringLiteral("iscrowd")).toInt(-1), 0);
        }

        const QJsonArray categories = root.value(QStringLiteral("categories")).toArray();
        QCOMPARE(categories.size(), 6);
        QCOMPARE(categories.at(0).toObject().toVariantMap(), (QVariantMap{{"id", 1}, {"name", "car"}}));
        QCOMPARE(categories.at(5).toObject().toVariantMap(), (QVariantMap{{"id", 6}, {"name", "vehicle"}}));

        // The pictures themselves, unchanged.
        QCOMPARE(m_sandbox->readFile(QStringLiteral("out/images/p_2.jpg")),
                 m_sandbox->readFile(QStringLiteral("tree/b/process/pictures/p.jpg")));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("out/images/p.jpg")),
                 m_sandbox->readFile(QStringLiteral("tree/a/process/pictures/p.jpg")));
        // All three pictures are expected to be linked rather than copied, since the sandbox lies
        // on one file system.
        QCOMPARE(result.iLinked, 3); // one file system: hard links

        // Read back by another JSON reader, every reference checked.
        const QString strPython = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // Without python3 the test ends as skipped, but only after every C++ check above has
        // already passed.
        if (strPython.isEmpty())
            QSKIP("python3 is not installed");
        QProcess python;
        python.start(strPython, {QStringLiteral("-c"), QString::fromUtf8(kCocoCheck), m_sandbox->filePath(QStringLiteral("out"))});
        QVERIFY(python.waitForFinished(60000));
        const QByteArray errors = python.readAllStandardError();
        QVERIFY2(python.exitCode() == 0, errors.constData());
        // The script prints the image, annotation and category counts; these must match the 3
        // pictures, 4 boxes and 6 categories.
        QCOMPARE(python.readAllStandardOutput(), QByteArray("ok 3 4 6\n"));
    }

    // YOLO export: one labels file per picture, even for a picture with no boxes. Class indices
    // are 0-based positions in the configured list.
    void yolo()
    {
        writeTree();
        const ExportResult result = runExport(exportEngine::Yolo, QStringLiteral("out"));
        checkReport(result);

        QCOMPARE(QDir(m_sandbox->filePath(QStringLiteral("out/images"))).entryList(QDir::Files),
                 (QStringList{"empty.jpg", "p.jpg", "p_2.jpg"}));
        QCOMPARE(QDir(m_sandbox->filePath(QStringLiteral("out/labels"))).entryList(QDir::Files),
                 (QStringList{"empty.txt", "p.txt", "p_2.txt"}));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("out/labels/empty.txt")), QByteArray());
        // Lines follow the box order of the labels file. The sign line comes from the clipped
        // edges (89,69,100,80): 94.5/100 = 0.945, 74.5/80 = 0.93125, 11/100 = 0.11, and 11/80 =
        // 0.1375.
        QCOMPARE(m_sandbox->readFile(QStringLiteral("out/labels/p.txt")),
                 QByteArray("0 0.290000 0.487500 0.400000 0.500000\n"
                            "1 0.500000 0.500000 1.000000 1.000000\n"
                            "2 0.945000 0.931250 0.110000 0.137500\n"));
        // vehicle is index 5, with edges (1,2,11,13) in 50 x 50: 6/50 = 0.12, 7.5/50 = 0.15, 10/50
        // = 0.2, and 11/50 = 0.22.
        QCOMPARE(m_sandbox->readFile(QStringLiteral("out/labels/p_2.txt")),
                 QByteArray("5 0.120000 0.150000 0.200000 0.220000\n"));

        // Training and validation both point at the same images folder, and the names are quoted
        // in list order.
        const QString strYaml = QString::fromUtf8(m_sandbox->readFile(QStringLiteral("out/data.yaml")));
        QVERIFY2(strYaml.contains(QStringLiteral("\ntrain: images\nval: images\nnc: 6\nnames:\n"
                                                 "  0: \"car\"\n  1: \"person\"\n  2: \"sign\"\n  3: \"truck\"\n"
                                                 "  4: \"bus\"\n  5: \"vehicle\"\n")),
                 qPrintable(strYaml));
        // path is the absolute output folder, quoted.
        QVERIFY(strYaml.contains(QStringLiteral("path: \"") + m_sandbox->filePath(QStringLiteral("out")) + QStringLiteral("\"\n")));
    }

    // A process folder given directly as the root is read like a tree, but only its own pictures
    // are counted. That is 2 here: p and empty.
    void rootMayBeAProcessFolder()
    {
        writeTree();
        exportEngine engine(exportEngine::Yolo, exportEngine::configuredCategories());
        const ExportResult result =
            engine.run(m_sandbox->filePath(QStringLiteral("tree/a/process")), m_sandbox->filePath(QStringLiteral("out")));
        QVERIFY2(result.strError.isEmpty(), qPrintable(result.strError));
        QCOMPARE(result.iPictures, 2);
        // p.txt gets three lines (car, person and sign); boat and the outside car are dropped as
        // in the full tree.
        QCOMPARE(m_sandbox->readFile(QStringLiteral("out/labels/p.txt")).count('\n'), 3);
    }

    // Each row gives a condition under which the run must stop with an error, and the text that
    // error must contain.
    void refusals_data()
    {
        QTest::addColumn<bool>("withTree");
        QTest::addColumn<QString>("outContent");
        QTest::addColumn<QString>("error");
        QTest::newRow("no post-processed pictures") << false << QString() << "no post-processed pictures";
        QTest::newRow("output folder not empty") << true << "out/keep.txt" << "is not empty";
        // A plain file named out is refused with the same text as a non-empty folder.
        QTest::newRow("output is a file") << true << "out" << "is not empty";
    }

    void refusals()
    {
        QFETCH(bool, withTree);
        QFETCH(QString, outContent);
        QFETCH(QString, error);
        // The labels folder exists in every row, so the first row's refusal comes from the tree
        // holding no pictures, not from the root being absent.
        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("tree/a/process/labels"))));
        if (withTree)
            writeTree();
        if (!outContent.isEmpty())
            QVERIFY(m_sandbox->writeFile(outContent, "operator's file"));
        const ExportResult result = runExport(exportEngine::Coco, QStringLiteral("out"));
        QVERIFY2(result.strError.contains(error), qPrintable(result.strError));
        // A refused run counts no pictures.
        QCOMPARE(result.iPictures, 0);
        // Nothing was written, nothing replaced.
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("out/annotations.json"))));
        if (!outContent.isEmpty())
            QCOMPARE(m_sandbox->readFile(outContent), QByteArray("operator's file"));
    }
};

// The tests need no GUI, so a core application is enough. The moc include below is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_exportengine)
#include "tst_exportengine.moc"
