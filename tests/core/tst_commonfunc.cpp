/*
 * Tests the shared helpers reached through gCommonFunc and commonFunc, the SceneGeometry
 * conversions built from gInitData's view and picture sizes, and the processRules filters that
 * read gSystemConfigXml. Each geometry row first sets the sizes on the global gInitData, because
 * SceneGeometry::fromDataModel reads them from there. Each rule row writes its configuration XML
 * into a TestSandbox and calls resetStoresForTest, then sets AIUseParm, so the row's value is the
 * one in force. The folder tests build trees with links, hidden names, working folders and names
 * that cannot be decoded. They check what the listing, search, escaping and removal helpers return
 * and report.
 */
#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <limits>

#include "annotation/processrules.h"
#include "annotation/scenegeometry.h"
#include "config/initsystemconfigxml.h"
#include "core/commonfunc.h"
#include "core/initdata.h"
#include "core/objectinfo.h"
#include "workspace/stores.h"
#include "tests/support/testsandbox.h"

namespace {
// Turns absolute results into root-relative names, keeping their order, so the expected lists do
// not depend on where the sandbox lives.
QStringList relativeNames(const QFileInfoList &list, const QString &strRoot)
{
    QStringList names;
    for (const QFileInfo &info : list)
        names << QDir(strRoot).relativeFilePath(info.absoluteFilePath());
    return names;
}
}

// The common functions, and the coordinate conversions (SceneGeometry over the data model's
// sizes) and post-processing rules (processRules) that every caller uses.
class tst_commonfunc : public QObject
{
    Q_OBJECT
private slots:
    void createdAtStaticInitialisation()
    {
        // Both globals exist before any test slot runs. No test creates them.
        QVERIFY(gCommonFunc);
        QVERIFY(gInitData);
    }

    void sceneToPixel_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("viewHeight");
        QTest::addColumn<int>("picWidth");
        QTest::addColumn<int>("picHeight");
        QTest::addColumn<double>("scene");
        QTest::addColumn<int>("pixelX");
        QTest::addColumn<int>("pixelY");
        // The x scale is picture width over view width, 1600/800 = 2, so 10.5 gives 21. The y
        // scale is 300/600 = 0.5, so 10.5 gives 5.25, which becomes 5.
        QTest::newRow("exact half") << 800 << 600 << 1600 << 300 << 10.5 << 21 << 5;
        // 10.9 gives 21.8 in x and 5.45 in y. The expected 21 and 5 show the fraction is cut off,
        // not rounded.
        QTest::newRow("truncated, not rounded") << 800 << 600 << 1600 << 300 << 10.9 << 21 << 5;
        // -21.8 becomes -21 and -5.45 becomes -5, so negative values are cut toward zero, not
        // floored.
        QTest::newRow("towards zero when negative") << 800 << 600 << 1600 << 300 << -10.9 << -21 << -5;
        // A zero view size gives 0 instead of dividing by zero.
        QTest::newRow("view width 0") << 0 << 0 << 1600 << 300 << 10.5 << 0 << 0;
        QTest::newRow("picture size 0") << 800 << 600 << 0 << 0 << 10.5 << 0 << 0;
        // Coordinates are bounded to 1e9 pixels, so a width or an area stays in range.
        QTest::newRow("beyond int") << 1 << 1 << 1000 << 1000 << 1e300 << 1000000000 << 1000000000;
        // NaN maps to 0 rather than to an undefined integer conversion.
        QTest::newRow("not a number") << 800 << 600 << 1600 << 300 << std::nan("") << 0 << 0;
    }
    void sceneToPixel()
    {
        QFETCH(int, viewWidth);
        QFETCH(int, viewHeight);
        QFETCH(int, picWidth);
        QFETCH(int, picHeight);
        QFETCH(double, scene);
        QFETCH(int, pixelX);
        QFETCH(int, pixelY);
        gInitData->setViewSize(viewWidth, viewHeight);
        gInitData->setPictureSize(picWidth, picHeight);
        const SceneGeometry geometry = SceneGeometry::fromDataModel();
        QCOMPARE(geometry.sceneToPixelX(scene), pixelX);
        QCOMPARE(geometry.sceneToPixelY(scene), pixelY);
    }

    void pixelToScene_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("viewHeight");
        QTest::addColumn<int>("picWidth");
        QTest::addColumn<int>("picHeight");
        QTest::addColumn<int>("pixel");
        QTest::addColumn<double>("sceneX");
        QTest::addColumn<double>("sceneY");
        // x is 21 × 800/1600 = 10.5 and y is 21 × 600/300 = 42. The two axes use separate scales.
        QTest::newRow("per axis") << 800 << 600 << 1600 << 300 << 21 << 10.5 << 42.0;
        QTest::newRow("picture size 0") << 800 << 600 << 0 << 0 << 21 << 0.0 << 0.0;
        // Only the width is zero, so x falls to 0 while y still gives 42. Each axis guards its own
        // divisor.
        QTest::newRow("picture width 0 only") << 800 << 600 << 0 << 300 << 21 << 0.0 << 42.0;
        QTest::newRow("view size 0") << 0 << 0 << 1600 << 300 << 21 << 0.0 << 0.0;
    }
    void pixelToScene()
    {
        QFETCH(int, viewWidth);
        QFETCH(int, viewHeight);
        QFETCH(int, picWidth);
        QFETCH(int, picHeight);
        QFETCH(int, pixel);
        QFETCH(double, sceneX);
        QFETCH(double, sceneY);
        gInitData->setViewSize(viewWidth, viewHeight);
        gInitData->setPictureSize(picWidth, picHeight);
        const SceneGeometry geometry = SceneGeometry::fromDataModel();
        QCOMPARE(geometry.pixelToSceneX(pixel), sceneX);
        QCOMPARE(geometry.pixelToSceneY(pixel), sceneY);
        // Guards against a zero picture size producing inf or NaN that QCOMPARE alone might not
        // catch.
        QVERIFY(std::isfinite(geometry.pixelToSceneX(pixel)));
    }

    void clampPixel_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("clampedX");
        QTest::addColumn<int>("clampedY");
        // With a 640×480 picture, x is held to 1..639 and y to 1..479. Zero and negative values
        // rise to 1, and values at or past the size fall to size minus one.
        QTest::newRow("zero") << 0 << 1 << 1;
        QTest::newRow("negative") << -7 << 1 << 1;
        QTest::newRow("one") << 1 << 1 << 1;
        QTest::newRow("inside both") << 300 << 300 << 300;
        // 480 fits inside the width but equals the height, so only y drops to 479.
        QTest::newRow("picture height") << 480 << 480 << 479;
        QTest::newRow("last column") << 639 << 639 << 479;
        QTest::newRow("picture width") << 640 << 639 << 479;
        QTest::newRow("beyond") << 5000 << 639 << 479;
    }
    void clampPixel()
    {
        QFETCH(int, value);
        QFETCH(int, clampedX);
        QFETCH(int, clampedY);
        gInitData->setPictureSize(640, 480);
        int iX = value;
        int iY = value;
        const SceneGeometry geometry = SceneGeometry::fromDataModel();
        geometry.clampPixelX(iX);
        geometry.clampPixelY(iY);
        QCOMPARE(iX, clampedX);
        QCOMPARE(iY, clampedY);
    }

    void isTooSmall_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("aiUse");
        QTest::addColumn<bool>("tooSmall");
        // A side of 2 is too small even with mode 0 and AIUseParm 0, so this check does not depend
        // on the filter settings.
        QTest::newRow("2 wide, any mode") << "30*30" << 2 << 100 << 0 << 0 << true;
        QTest::newRow("2 high, filters on") << "" << 100 << 2 << 1 << 1 << true;
        // 3×3 with no area rule passes, so the always-on check stops below 3.
        QTest::newRow("3 by 3 without area") << "" << 3 << 3 << 1 << 1 << false;
        // "30*30" sets a minimum area of 900. 20×40 = 800 and 29×31 = 899 fall short, while 30×30
        // = 900 meets it.
        QTest::newRow("800 under 900") << "30*30" << 20 << 40 << 1 << 1 << true;
        QTest::newRow("899 under 900") << "30*30" << 29 << 31 << 1 << 1 << true;
        QTest::newRow("900 stays") << "30*30" << 30 << 30 << 1 << 1 << false;
        // The area rule applies only with AIUseParm 1 and a nonzero mode. AIUseParm 0 and 2 and
        // mode 0 all turn it off.
        QTest::newRow("AIUseParm 0") << "30*30" << 20 << 40 << 1 << 0 << false;
        QTest::newRow("AIUseParm 2 is off") << "30*30" << 20 << 40 << 1 << 2 << false;
        QTest::newRow("mode 0") << "30*30" << 20 << 40 << 0 << 1 << false;
        // A side that fails to parse, or is empty, drops the area rule entirely rather than
        // treating it as zero.
        QTest::newRow("first part not a number") << "abc*30" << 3 << 3 << 1 << 1 << false;
        QTest::newRow("second part empty") << "30*" << 3 << 3 << 1 << 1 << false;
        QTest::newRow("no star is no area rule") << "900" << 3 << 3 << 1 << 1 << false;
        // Only the first two parts count, so "30*30*99" still means 900 and 30×30 passes.
        QTest::newRow("third part ignored") << "30*30*99" << 30 << 30 << 1 << 1 << false;
        // 50000×50000 = 2.5e9 and the rule's 1e10 are both past 32-bit int. The expected true
        // needs a wider product.
        QTest::newRow("large values do not overflow") << "100000*100000" << 50000 << 50000 << 1 << 1 << true;
    }
    void isTooSmall()
    {
        QFETCH(QString, area);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, mode);
        QFETCH(int, aiUse);
        QFETCH(bool, tooSmall);
        TestSandbox sandbox;
        // The stores are reset with this sandbox current, then AIUseParm is set, so the reset does
        // not replace the row's value.
        resetStoresForTest();
        gSystemConfigXml->AIUseParm = aiUse;
        QCOMPARE(processRules(mode).tooSmall(width, height, area), tooSmall);
    }

    void mergedTagFor_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("aiUse");
        QTest::addColumn<QString>("result");
        // The merge file lists its members by category name, so car reaches vehicle through its
        // name in featureCategory.xml.
        QTest::newRow("merged") << "car" << 1 << 1 << "vehicle";
        QTest::newRow("second member merged") << "bus" << 1 << 1 << "vehicle";
        QTest::newRow("mode 0") << "car" << 0 << 1 << "car";
        QTest::newRow("filters off") << "car" << 1 << 0 << "car";
        // person is a known category in no group, and plane is in no category file at all. Both
        // come back unchanged.
        QTest::newRow("in no group") << "person" << 1 << 1 << "person";
        QTest::newRow("no such category") << "plane" << 1 << 1 << "plane";
    }
    void mergedTagFor()
    {
        QFETCH(QString, tag);
        QFETCH(int, mode);
        QFETCH(int, aiUse);
        QFETCH(QString, result);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"),
                                  "<feature><c name=\"汽车\" tag=\"car\"/><c name=\"公交车\" tag=\"bus\"/>"
                                  "<c name=\"行人\" tag=\"person\"/></feature>"));
        QVERIFY(sandbox.writeFile(QStringLiteral("data/featureConfig/categoryMerge.xml"),
                                  "<categoryConfig><g name=\"机动车\" tag=\"vehicle\"><m name=\"汽车\"/><m name=\"公交车\"/>"
                                  "</g></categoryConfig>"));
        resetStoresForTest();
        gSystemConfigXml->AIUseParm = aiUse;
        QCOMPARE(processRules(mode).outputTag(tag), result);
    }

    void isAttributeFiltered_data()
    {
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QString>("truncated");
        QTest::addColumn<QString>("difficult");
        QTest::addColumn<QString>("occluded");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("aiUse");
        QTest::addColumn<bool>("filtered");
        // Only records with isFilter="true" drop an object: pose Rear and truncated 1.
        QTest::newRow("filtered pose") << "Rear" << "0" << "0" << "0" << 1 << 1 << true;
        QTest::newRow("other pose") << "Left" << "0" << "0" << "0" << 1 << 1 << false;
        QTest::newRow("filtered truncated") << "Left" << "1" << "0" << "0" << 1 << 1 << true;
        // difficult 1 has a record, but its isFilter is false, so it does not drop the object.
        QTest::newRow("record with isFilter false") << "Left" << "0" << "1" << "0" << 1 << 1 << false;
        // occluded has no record, so any value passes.
        QTest::newRow("no occluded record") << "Left" << "0" << "0" << "1" << 1 << 1 << false;
        // Attributes that would be filtered pass when mode is 0 or AIUseParm is 0.
        QTest::newRow("mode 0") << "Rear" << "1" << "0" << "0" << 0 << 1 << false;
        QTest::newRow("filters off") << "Rear" << "1" << "0" << "0" << 1 << 0 << false;
    }
    void isAttributeFiltered()
    {
        QFETCH(QString, pose);
        QFETCH(QString, truncated);
        QFETCH(QString, difficult);
        QFETCH(QString, occluded);
        QFETCH(int, mode);
        QFETCH(int, aiUse);
        QFETCH(bool, filtered);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(QStringLiteral("data/featureConfig/categoryProperty.xml"),
                                  "<system><p name=\"pose\" value=\"Rear\" isFilter=\"true\"/>"
                                  "<p name=\"truncated\" value=\"1\" isFilter=\"true\"/>"
                                  "<p name=\"difficult\" value=\"1\" isFilter=\"false\"/></system>"));
        resetStoresForTest();
        gSystemConfigXml->AIUseParm = aiUse;
        ObjectInfo info = ObjectInfo::defaultObject();
        info.pose = pose;
        info.truncated = truncated;
        info.difficult = difficult;
        info.occluded = occluded;
        QCOMPARE(processRules(mode).attributeDropped(info), filtered);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Always twenty decimal places, including for whole numbers and zero.
        QTest::newRow("2.5") << 2.5 << "2.50000000000000000000";
        QTest::newRow("zero") << 0.0 << "0.00000000000000000000";
        QTest::newRow("negative") << -1.25 << "-1.25000000000000000000";
        QTest::newRow("whole") << 640.0 << "640.00000000000000000000";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(commonFunc::numberText(value), text);
        // Reading the text back gives the same double, so no precision is lost for these values.
        QCOMPARE(commonFunc::numberText(value).toDouble(), value);
    }

    void annotationNameOf_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("annotation");
        // Only the last suffix is replaced. Dots earlier in the name or in folder names stay.
        QTest::newRow("plain") << "p.jpg" << "p.xml";
        QTest::newRow("dots in the name") << "cam.2026.03.01.jpg" << "cam.2026.03.01.xml";
        QTest::newRow("two parts") << "a.b.jpg" << "a.b.xml";
        // The new suffix is always lower-case .xml, whatever the case of the picture's suffix.
        QTest::newRow("upper-case extension") << "A.B.JPG" << "A.B.xml";
        QTest::newRow("a whole path") << "/d.1/x y/n.v2.jpg" << "/d.1/x y/n.v2.xml";
        QTest::newRow("Chinese") << "图片.一.jpg" << "图片.一.xml";
    }
    void annotationNameOf()
    {
        QFETCH(QString, picture);
        QFETCH(QString, annotation);
        QCOMPARE(commonFunc::annotationNameOf(picture), annotation);
        // pictureStem plus ".xml" must equal annotationNameOf for every row, so the two stay
        // consistent.
        QCOMPARE(commonFunc::pictureStem(picture) + QStringLiteral(".xml"), annotation);
    }

    void listFiles()
    {
        TestSandbox sandbox;
        const QString strRoot = sandbox.filePath(QStringLiteral("图片"));
        // sub/d.jpg is in a subfolder and e.png has another suffix, so neither appears in the
        // expected list.
        for (const char *pName : {"c.jpg", "B.jpg", "a.JPG", "e.png", "sub/d.jpg", "中文.jpg"})
            QVERIFY(sandbox.writeFile(strRoot + QLatin1Char('/') + QString::fromUtf8(pName), "x"));
        // A folder whose name ends in .jpg must not be listed as a file.
        QVERIFY(QDir().mkpath(strRoot + QStringLiteral("/folder.jpg")));
        // Names come back without their folder, sorted with B.jpg before a.JPG (upper-case first),
        // and the suffix matches regardless of case.
        QCOMPARE(gCommonFunc->listFiles(strRoot, QStringLiteral("*.jpg")),
                 QStringList({"B.jpg", "a.JPG", "c.jpg", "中文.jpg"}));
        // The pattern's own case does not matter either: "*.JPG" finds the same four files.
        QCOMPARE(gCommonFunc->listFiles(strRoot, QStringLiteral("*.JPG")).size(), 4);
        // A missing root and an empty path both give an empty list, not an error.
        QVERIFY(gCommonFunc->listFiles(strRoot + QStringLiteral("/missing"), QStringLiteral("*.jpg")).isEmpty());
        QVERIFY(gCommonFunc->listFiles(QString(), QStringLiteral("*.jpg")).isEmpty());
    }

    // The one-pass listing of the picture list lists what listFiles lists (visible files,
    // letter case ignored in the suffix, sorted by name), two suffixes at once.
    void listFilesBySuffix()
    {
        TestSandbox sandbox;
        const QString strRoot = sandbox.filePath(QStringLiteral("图片"));
        for (const char *pName : {"c.jpg", "B.jpg", "a.JPG", "e.png", "sub/d.jpg", "中文.jpg", ".hidden.jpg", "a.xml",
                                  "B.XML", "c.xml.bak"})
            QVERIFY(sandbox.writeFile(strRoot + QLatin1Char('/') + QString::fromUtf8(pName), "x"));
        QVERIFY(QDir().mkpath(strRoot + QStringLiteral("/folder.jpg")));
        // A link to a file is listed like the file itself.
        QVERIFY(QFile::link(strRoot + QStringLiteral("/c.jpg"), strRoot + QStringLiteral("/link.jpg")));
        // A dangling link is left out.
        QVERIFY(QFile::link(strRoot + QStringLiteral("/gone.jpg"), strRoot + QStringLiteral("/dangling.jpg")));
        const QList<QStringList> lists =
            gCommonFunc->listFilesBySuffix(strRoot, {QStringLiteral(".jpg"), QStringLiteral(".xml")});
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists.at(0), gCommonFunc->listFiles(strRoot, QStringLiteral("*.jpg")));
        // The hidden file, the link that points nowhere and the folder are all absent. Order
        // matches listFiles.
        QCOMPARE(lists.at(0), QStringList({"B.jpg", "a.JPG", "c.jpg", "link.jpg", "中文.jpg"}));
        // c.xml.bak ends in .bak, not .xml, so it is not listed under .xml.
        QCOMPARE(lists.at(1), QStringList({"B.XML", "a.xml"}));
        // A missing folder still gives one list per suffix asked for, each of them empty.
        const QList<QStringList> none = gCommonFunc->listFilesBySuffix(strRoot + QStringLiteral("/missing"), {QStringLiteral(".jpg")});
        QCOMPARE(none.size(), 1);
        QVERIFY(none.at(0).isEmpty());
    }

    void findFilesSkipsWorkingFoldersAndLoops()
    {
        TestSandbox sandbox;
        const QString strRoot = sandbox.filePath(QStringLiteral("root"));
        // process, crop, a hidden folder and two more working-folder names are skipped with
        // everything under them. A hidden file in a searched folder is still found.
        for (const char *pName : {"a.jpg", ".hidden.jpg", "a.xml", "sub/b.jpg", "sub/deeper/h.jpg", "process/c.jpg",
                                  "crop/d.jpg", "贴图/e.jpg", "移除/f.jpg", "sub/process/g.jpg", ".hiddendir/i.jpg",
                                  "中文/j.jpg", "crop/process/k.jpg"})
            QVERIFY(sandbox.writeFile(strRoot + QLatin1Char('/') + QString::fromUtf8(pName), "x"));
        QVERIFY(QFile::link(strRoot + QStringLiteral("/a.jpg"), strRoot + QStringLiteral("/link.jpg")));
        // A link from sub/loop back to the root would recurse without end if it were followed.
        QVERIFY(QFile::link(strRoot, strRoot + QStringLiteral("/sub/loop")));

        // link.jpg is missing from the expected list, so findFiles does not return a link to a
        // file either.
        const QStringList found = relativeNames(gCommonFunc->findFiles(strRoot, QStringLiteral("*.jpg")), strRoot);
        const QStringList expected = {"a.jpg", ".hidden.jpg", "sub/b.jpg", "sub/deeper/h.jpg", "中文/j.jpg"};
        QCOMPARE(QSet<QString>(found.begin(), found.end()), QSet<QString>(expected.begin(), expected.end()));
        // The size check catches duplicates that the set comparison above would hide.
        QCOMPARE(found.size(), expected.size());
        // Depth first: a folder's own files before those of its subfolders.
        QVERIFY(found.indexOf(QStringLiteral("a.jpg")) < 2 && found.indexOf(QStringLiteral(".hidden.jpg")) < 2);
        QVERIFY(found.indexOf(QStringLiteral("sub/b.jpg")) < found.indexOf(QStringLiteral("sub/deeper/h.jpg")));
        QVERIFY(gCommonFunc->findFiles(sandbox.filePath(QStringLiteral("missing")), QStringLiteral("*.jpg")).isEmpty());

        // Folders by name, in the same folders: once each, none inside a skipped folder.
        const QStringList folders = relativeNames(gCommonFunc->findFolders(strRoot, QStringLiteral("process")), strRoot);
        QCOMPARE(QSet<QString>(folders.begin(), folders.end()), (QSet<QString>{"process", "sub/process"}));
        QCOMPARE(folders.size(), 2);
    }

    // A linked subfolder is never followed, whatever it points to: post-processing deletes
    // and writes below the folders the search finds. The report names it, for findFiles and
    // findFolders alike; the post-processing staging folder is never searched.
    void searchesNeverFollowLinkedFolders()
    {
        TestSandbox sandbox;
        const QString strRoot = sandbox.filePath(QStringLiteral("root"));
        const QString strOutside = sandbox.filePath(QStringLiteral("outside"));
        // The staging folder holds a process folder with a picture. outside, reached only through
        // the link, holds one too.
        for (const char *pName : {"root/a.jpg", "root/sub/b.jpg", "root/postprocess.staging/process/pictures/s.jpg",
                                  "outside/c.jpg", "outside/process/labels/c.xml"})
            QVERIFY(sandbox.writeFile(sandbox.filePath(QString::fromUtf8(pName)), "x"));
        QVERIFY(QFile::link(strOutside, strRoot + QStringLiteral("/sub/linked")));

        FolderSearchReport report;
        const QStringList found = relativeNames(gCommonFunc->findFiles(strRoot, QStringLiteral("*.jpg"), &report), strRoot);
        // Neither the linked tree nor the staging folder adds a result, so only the two real
        // pictures are found.
        QCOMPARE(QSet<QString>(found.begin(), found.end()), (QSet<QString>{"a.jpg", "sub/b.jpg"}));
        QCOMPARE(found.size(), 2);
        // The link is reported by its own path under root, not by the path it points to.
        QCOMPARE(report.linkedFolders, QStringList(strRoot + QStringLiteral("/sub/linked")));
        QVERIFY(report.unreadableNames.isEmpty());
        // The report pointer is optional. Without it the search returns the same results.
        QCOMPARE(gCommonFunc->findFiles(strRoot, QStringLiteral("*.jpg")).size(), 2);

        FolderSearchReport folderReport;
        // The only process folders lie behind the link or inside the staging folder, so none is
        // found, and the link is still reported.
        QVERIFY(gCommonFunc->findFolders(strRoot, QStringLiteral("process"), &folderReport).isEmpty());
        QCOMPARE(folderReport.linkedFolders, QStringList(strRoot + QStringLiteral("/sub/linked")));
    }

    // Names the locale's encoding cannot decode (GBK bytes on a UTF-8 system): Qt's listings
    // leave them out without a word; the search report and unreadableFileNames name them,
    // their bytes escaped.
    void unreadableNamesAreReported()
    {
        TestSandbox sandbox;
        const QString strRoot = sandbox.filePath(QStringLiteral("root"));
        QVERIFY(sandbox.writeJpeg(strRoot + QStringLiteral("/ok.jpg"), 4, 4));
        // Three of these names end in .jpg in either case, one of them hidden, and one ends in
        // .txt.
        for (const QByteArray &name : {QByteArray("\xc4\xe3.jpg"), QByteArray("\xc4\xe3.JPG"), QByteArray("\xc4\xe3.txt"),
                                       QByteArray(".\xc4\xe3.jpg")})
            QVERIFY(!sandbox.makeRawNamed(strRoot, name, "x").isEmpty());
        // Made with empty contents. The report lists it with a trailing slash, as a folder.
        QVERIFY(!sandbox.makeRawNamed(strRoot, "\xb0\xa1", QByteArray()).isEmpty());
        // A hidden one of the same kind does not appear in the expected report.
        QVERIFY(!sandbox.makeRawNamed(strRoot, ".\xb0\xa1", QByteArray()).isEmpty());

        FolderSearchReport report;
        const QStringList found = relativeNames(gCommonFunc->findFiles(strRoot, QStringLiteral("*.jpg"), &report), strRoot);
        // The names that cannot be decoded never reach the results. Only the ordinary picture is
        // found.
        QCOMPARE(found, QStringList(QStringLiteral("ok.jpg")));
        const QString strPrefix = strRoot + QLatin1Char('/');
        // The .txt entry is not reported, because the report covers only names that match the
        // pattern and folders. Bytes appear as \xHH escapes.
        const QStringList expected = {strPrefix + QStringLiteral("\\xc4\\xe3.jpg"), strPrefix + QStringLiteral("\\xc4\\xe3.JPG"),
                                      strPrefix + QStringLiteral(".\\xc4\\xe3.jpg"), strPrefix + QStringLiteral("\\xb0\\xa1/")};
        QCOMPARE(QSet<QString>(report.unreadableNames.begin(), report.unreadableNames.end()),
                 QSet<QString>(expected.begin(), expected.end()));
        QCOMPARE(report.unreadableNames.size(), expected.size());

        // One folder's visible pictures, as the picture list reads a folder.
        QCOMPARE(gCommonFunc->unreadableFileNames(strRoot, {QStringLiteral(".jpg")}),
                 QStringList({strPrefix + QStringLiteral("\\xc4\\xe3.JPG"), strPrefix + QStringLiteral("\\xc4\\xe3.jpg")}));
        QVERIFY(gCommonFunc->unreadableFileNames(strRoot, {QStringLiteral(".png")}).isEmpty());
        // listFiles still returns only the readable picture, so names that cannot be decoded show
        // up only through the report functions.
        QCOMPARE(gCommonFunc->listFiles(strRoot, QStringLiteral("*.jpg")), QStringList(QStringLiteral("ok.jpg")));
    }

    void escapedName_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("text");
        // Printable ASCII, space included, passes through unchanged.
        QTest::newRow("plain") << QByteArray("a b_1.jpg") << QStringLiteral("a b_1.jpg");
        // Every byte at or above 0x80 becomes a lower-case \xHH escape, whatever encoding it came
        // from.
        QTest::newRow("GBK") << QByteArray("\xc4\xe3\xba\xc3.jpg") << QStringLiteral("\\xc4\\xe3\\xba\\xc3.jpg");
        QTest::newRow("UTF-8") << QByteArray("\xe4\xb8\xad.jpg") << QStringLiteral("\\xe4\\xb8\\xad.jpg");
        // A backslash is itself escaped as \x5c, so a literal "\xc4" in a name cannot be read back
        // as an escape.
        QTest::newRow("backslash") << QByteArray("a\\xc4") << QStringLiteral("a\\x5cxc4");
        // Control bytes, newline and 0x7f are escaped too.
        QTest::newRow("control and delete") << QByteArray("a\x01\x7f\n") << QStringLiteral("a\\x01\\x7f\\x0a");
    }

    void escapedName()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, text);
        QCOMPARE(commonFunc::escapedName(raw), text);
    }

    void removeFolder()
    {
        TestSandbox sandbox;
        const QString strParent = sandbox.filePath(QStringLiteral("parent"));
        const QString strFolder = strParent + QStringLiteral("/目标");
        const QString strOutside = sandbox.filePath(QStringLiteral("outside"));
        QVERIFY(sandbox.writeFile(strFolder + QStringLiteral("/a.jpg"), "x"));
        QVERIFY(sandbox.writeFile(strFolder + QStringLiteral("/sub/deeper/b.xml"), "x"));
        QVERIFY(sandbox.writeFile(strOutside + QStringLiteral("/keep.jpg"), "x"));
        // The linked subfolder and the dangling link test that removal deletes links without
        // following them.
        QVERIFY(QFile::link(strOutside, strFolder + QStringLiteral("/sub/linked")));
        QVERIFY(QFile::link(strFolder + QStringLiteral("/gone.jpg"), strFolder + QStringLiteral("/dangling.jpg")));

        QVERIFY(gCommonFunc->removeFolder(strFolder));
        QVERIFY(!QFileInfo::exists(strFolder));
        // The parent, empty now, stays; what a link pointed to stays.
        QVERIFY(QFileInfo(strParent).isDir());
        // Files reached only through the link survive the removal.
        QVERIFY(QFileInfo(strOutside + QStringLiteral("/keep.jpg")).isFile());

        // Removing a folder that is already gone succeeds. An empty path fails.
        QVERIFY(gCommonFunc->removeFolder(strFolder));
        QVERIFY(!gCommonFunc->removeFolder(QString()));
    }

    // The folder asked for is itself a link (a linked process/ or crop/): the link goes,
    // what it points to stays whole.
    void removeFolderThatIsALinkRemovesTheLinkOnly()
    {
        TestSandbox sandbox;
        const QString strOutside = sandbox.filePath(QStringLiteral("outside"));
        const QString strLink = sandbox.filePath(QStringLiteral("tree/process"));
        QVERIFY(sandbox.writeFile(strOutside + QStringLiteral("/keep.jpg"), "x"));
        QVERIFY(sandbox.writeFile(strOutside + QStringLiteral("/sub/keep.xml"), "x"));
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("tree"))));
        QVERIFY(QFile::link(strOutside, strLink));
        // The path asked for is itself a link. Only the link is removed.
        QVERIFY(gCommonFunc->removeFolder(strLink));
        // isSymLink is checked as well as exists, because exists follows the link to its target.
        QVERIFY(!QFileInfo(strLink).isSymLink());
        QVERIFY(!QFileInfo::exists(strLink));
        QVERIFY(QFileInfo(strOutside + QStringLiteral("/keep.jpg")).isFile());
        QVERIFY(QFileInfo(strOutside + QStringLiteral("/sub/keep.xml")).isFile());
    }

    void removeFolderKeepsFolderWithHiddenEntry()
    {
        TestSandbox sandbox;
        const QString strFolder = sandbox.filePath(QStringLiteral("folder"));
        QVERIFY(sandbox.writeFile(strFolder + QStringLiteral("/.hidden"), "x"));
        QVERIFY(sandbox.writeFile(strFolder + QStringLiteral("/seen.jpg"), "x"));
        // The call fails and the hidden entry stays, yet the visible file has already been
        // deleted. A false result can leave the folder partly emptied.
        QVERIFY(!gCommonFunc->removeFolder(strFolder));
        QVERIFY(QFileInfo(strFolder + QStringLiteral("/.hidden")).isFile());
        QVERIFY(!QFileInfo::exists(strFolder + QStringLiteral("/seen.jpg")));
    }
};

QTEST_GUILESS_MAIN(tst_commonfunc)
#include "tst_commonfunc.moc"
