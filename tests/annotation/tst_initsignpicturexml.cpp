/*
 * Tests of the VOC annotation document behind gSignPictureXml and of SceneGeometry's conversions,
 * run without a GUI. Before every test, init gives a fresh sandbox with the fixture configuration
 * for AIUseParm 0, stores reset, and picture and view size both pinned at 640 x 480; writingRules
 * switches to its row's setting through useConfig. Tests fill the document's dest or raw slot,
 * either directly with heap-built boxes or through loadSignXml, convert with setDestObjectData or
 * copyRawToDest, and write with createSignXml in mode 0 (beside the picture) or mode 1
 * (process/labels). Written files are checked either byte for byte or through writtenObjects,
 * which reduces them to "tag:xmin,ymin,xmax,ymax" lines.
 */
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>

#include <limits>

#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
// Builds a box as the writer receives it from a drawn or loaded picture: texts for the pixel
// edges, with the scene edges left at their defaults. The caller appends the returned pointer to
// destInfo.objects.
ObjectInfo *pixelBox(const QString &strName, const QString &strXmin, const QString &strYmin, const QString &strXmax,
                     const QString &strYmax, const QString &strPose = QStringLiteral("Unspecified"),
                     const QString &strDifficult = QStringLiteral("0"))
{
    // Starts from the default object, so truncated and occluded keep their default texts; the
    // exact layout test shows them written as 0.
    ObjectInfo *pInfo = new ObjectInfo(ObjectInfo::defaultObject());
    pInfo->name = strName;
    pInfo->pose = strPose;
    pInfo->difficult = strDifficult;
    pInfo->pixelXmin = strXmin;
    pInfo->pixelYmin = strYmin;
    pInfo->pixelXmax = strXmax;
    pInfo->pixelYmax = strYmax;
    // With this flag set, the writer takes the pixel texts as they stand, reading only their
    // integer part ("10.9" is written as 10). With it unset, the scene edges are converted
    // instead, as sceneCoordinatesConvertWhenPixelsAreNotValid shows.
    pInfo->pixelCoordsValid = true;
    return pInfo;
}

// The objects of a written file as "name:xmin,ymin,xmax,ymax", in file order.
QStringList writtenObjects(const QByteArray &text)
{
    // A text that does not parse yields the single entry "<unparsable>", not an empty list.
    // Otherwise a broken file would match a row that expects every box to be left out.
    QDomDocument doc;
    if (!doc.setContent(text))
        return QStringList(QStringLiteral("<unparsable>"));
    QStringList objects;
    // Only direct children of the root named object are read, in document order; header elements
    // between them are skipped.
    for (QDomElement object = doc.documentElement().firstChildElement(QStringLiteral("object")); !object.isNull();
         object = object.nextSiblingElement(QStringLiteral("object"))) {
        // A missing bndbox or edge element gives a null element, whose text is empty, so the entry
        // reads like "car:,,,".
        const QDomElement box = object.firstChildElement(QStringLiteral("bndbox"));
        // For example, a car box from 10,10 to 13,13 reads "car:10,10,13,13".
        objects << QStringLiteral("%1:%2,%3,%4,%5")
                       .arg(object.firstChildElement(QStringLiteral("name")).text(),
                            box.firstChildElement(QStringLiteral("xmin")).text(),
                            box.firstChildElement(QStringLiteral("ymin")).text(),
                            box.firstChildElement(QStringLiteral("xmax")).text(),
                            box.firstChildElement(QStringLiteral("ymax")).text());
    }
    // Empty for a file with no object element, which is what mode 0 writes when every box was left
    // out.
    return objects;
}
}

// The VOC annotation document: exact file text, the writing rules of both modes under
// every AIUseParm, reading quirks, conversions and failure handling.
class tst_initsignpicturexml : public QObject
{
    Q_OBJECT

private:
    // Replaced by useConfig for every test and every writingRules row, and dropped in cleanup.
    QScopedPointer<TestSandbox> m_sandbox;

    // Puts the document under the configuration of one AIUseParm value. The order matters:
    // sandbox, then the fixture's configuration files, then resetStoresForTest so the stores read
    // those files, then the pinned sizes.
    void useConfig(int iAIUse)
    {
        m_sandbox.reset(); // the old sandbox clears the folder override when it goes
        // The old sandbox is destroyed first. A direct reset to a new one would build the new
        // sandbox before the old one's destructor runs, and that destructor would clear the
        // override the new sandbox has just set.
        m_sandbox.reset(new TestSandbox);
        // The fixture's category file maps the tags the rows use: 汽车 car, 行人 person, 卡车 truck, 公交车
        // bus, 标志 sign. With AIUseParm 1 it also holds the filters, merges and area rules that
        // writingRules exercises.
        ConfigFixture::write(*m_sandbox, iAIUse);
        resetStoresForTest();
        // Equal picture and view sizes give a scale of 1 between scene and pixels. They also set
        // the clamp bounds of 639 and 479 that the rows expect.
        gInitData->setPictureSize(640, 480);
        gInitData->setViewSize(640, 480);
    }

    // Tests work on the program's global document, not on a local one. Only
    // charactersXmlCannotHoldAreDroppedOnRead builds a second instance to read a file back.
    initSignPictureXml &doc() { return *gSignPictureXml; }

private slots:
    // Runs before every test function and before every data row.
    void init() { useConfig(0); }

    void cleanup()
    {
        // Destroying the sandbox also removes the folder override that its constructor set.
        m_sandbox.reset();
    }

    // Checks the complete text of a mode 0 file. The folder name holds Chinese letters and a
    // space, and the picture name holds an ampersand. Of the four boxes, one has a tag no category
    // has, one has an empty name, and one has a pose that needs escaping.
    void writesTheExactLayout()
    {
        const QString strFolder = m_sandbox->filePath(QStringLiteral("中文 目录"));
        QVERIFY(QDir().mkpath(strFolder));
        // The file is written beside the picture under the same base name with .xml. The filename
        // element holds only the name p&q.jpg, escaped, never the folder.
        doc().destInfo.filePath = strFolder + QStringLiteral("/p&q.jpg");
        doc().destInfo.width = QStringLiteral("640");
        doc().destInfo.height = QStringLiteral("480");
        doc().destInfo.depth = QStringLiteral("3");
        // A category name is written as its tag, so 汽车 appears as car.
        ObjectInfo *pCar = pixelBox(QStringLiteral("汽车"), QStringLiteral("10"), QStringLiteral("20"),
                                    QStringLiteral("110"), QStringLiteral("220"), QStringLiteral("Left"));
        pCar->truncated = QStringLiteral("1");
        // Only three objects appear in the expected text: the box with an empty name is left out.
        // 飞机, which no category has, keeps its name as the tag.
        doc().destInfo.objects << pCar
                               << pixelBox(QStringLiteral("飞机"), QStringLiteral("5"), QStringLiteral("6"),
                                           QStringLiteral("50"), QStringLiteral("60"))
                               << pixelBox(QString(), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("50"),
                                           QStringLiteral("50"))
                               << pixelBox(QStringLiteral("标志"), QStringLiteral("7"), QStringLiteral("8"),
                                           QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("a&b<c"));
        // lastSaveOk is checked separately because createSignXml can answer true while the file
        // did not land; see unwritableTargetIsLoggedAndAnswersTrue.
        QVERIFY(doc().createSignXml(0));
        QVERIFY(doc().lastSaveOk());

        // UTF-8 declaration, four-space indent, LF line ends, and segmented as an empty element.
        // Each object holds, in order: name, pose, truncated, difficult, occluded, bndbox.
        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<annotation>\n"
            "    <folder>VOC2007</folder>\n"
            "    <filename>p&amp;q.jpg</filename>\n"
            "    <source>\n"
            "        <database>The VUR Database</database>\n"
            "        <annotation>PASCAL VOC2007</annotation>\n"
            "        <image>flickr</image>\n"
            "        <flickrid>12345678</flickrid>\n"
            "    </source>\n"
            "    <owner>\n"
            "        <flickrid>12345678</flickrid>\n"
            "        <name>VUR</name>\n"
            "    </owner>\n"
            "    <size>\n"
            "        <width>640</width>\n"
            "        <height>480</height>\n"
            "        <depth>3</depth>\n"
            "    </size>\n"
            "    <segmented/>\n"
            "    <object>\n"
            "        <name>car</name>\n"
            "        <pose>Left</pose>\n"
            "        <truncated>1</truncated>\n"
            "        <difficult>0</difficult>\n"
            "        <occluded>0</occluded>\n"
            "        <bndbox>\n"
            "            <xmin>10</xmin>\n"
            "            <ymin>20</ymin>\n"
            "            <xmax>110</xmax>\n"
            "            <ymax>220</ymax>\n"
            "        </bndbox>\n"
            "    </object>\n"
            "    <object>\n"
            "        <name>飞机</name>\n"
            "        <pose>Unspecified</pose>\n"
            "        <truncated>0</truncated>\n"
            "        <difficult>0</difficult>\n"
            "        <occluded>0</occluded>\n"
            "        <bndbox>\n"
            "            <xmin>5</xmin>\n"
            "            <ymin>6</ymin>\n"
            "            <xmax>50</xmax>\n"
            "            <ymax>60</ymax>\n"
            "        </bndbox>\n"
            "    </object>\n"
            "    <object>\n"
            "        <name>sign</name>\n"
            "        <pose>a&amp;b&lt;c</pose>\n"
            "        <truncated>0</truncated>\n"
            "        <difficult>0</difficult>\n"
            "        <occluded>0</occluded>\n"
            "        <bndbox>\n"
            "            <xmin>7</xmin>\n"
            "            <ymin>8</ymin>\n"
            "            <xmax>17</xmax>\n"
            "            <ymax>18</ymax>\n"
            "        </bndbox>\n"
            "    </object>\n"
            "</annotation>\n";
        QCOMPARE(m_sandbox->readFile(strFolder + QStringLiteral("/p&q.xml")), expected);
    }

    // destInfo is untouched since init, so width, height and depth are empty texts. These are
    // written as start and end tags, while segmented stays self-closed.
    void emptyHeaderTextsGiveStartAndEndTags()
    {
        // The picture itself does not exist; mode 0 still writes the file beside where it would
        // be.
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("e.jpg"));
        QVERIFY(doc().createSignXml(0));
        const QByteArray text = m_sandbox->readFile(QStringLiteral("e.xml"));
        QVERIFY(text.contains("    <size>\n        <width></width>\n        <height></height>\n"
                              "        <depth></depth>\n    </size>\n    <segmented/>\n</annotation>\n"));
        // The file uses LF line ends only.
        QVERIFY(!text.contains('\r'));
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<annotation>\n"));
    }

    // Each row describes one box: the setting, the mode, the box's name, pose, difficult and pixel
    // edges, and what the file must hold for it.
    void writingRules_data()
    {
        QTest::addColumn<int>("aiUse");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QString>("difficult");
        QTest::addColumn<QString>("box");      // pixel texts xmin,ymin,xmax,ymax
        QTest::addColumn<QString>("written");  // "tag:xmin,ymin,xmax,ymax", empty when left out

        // Shorthands for the default pose and for "not difficult".
        const QString u = QStringLiteral("Unspecified");
        const QString z = QStringLiteral("0");
        // The 3-pixel rule, in every mode and setting.
        QTest::newRow("mode 0: 3 x 3 kept") << 0 << 0 << "汽车" << u << z << "10,10,13,13" << "car:10,10,13,13";
        QTest::newRow("mode 0: 2 wide dropped") << 0 << 0 << "汽车" << u << z << "10,10,12,60" << "";
        QTest::newRow("mode 0: 2 high dropped") << 1 << 0 << "汽车" << u << z << "10,10,60,12" << "";
        QTest::newRow("mode 1 ai 0: 2 x 50 dropped") << 0 << 1 << "汽车" << u << z << "10,10,12,60" << "";
        QTest::newRow("mode 1 ai 0: 3 x 3 kept") << 0 << 1 << "汽车" << u << z << "10,10,13,13" << "car:10,10,13,13";
        // In mode 1 a dropped box leaves nothing to write, so writingRules expects false and no
        // file.
        QTest::newRow("mode 1 ai 1: 2 x 50 dropped") << 1 << 1 << "标志" << u << z << "10,10,12,60" << "";
        // AIUseParm 0: no filter, no merge.
        QTest::newRow("mode 1 ai 0: filtered category kept") << 0 << 1 << "行人" << u << z << "10,10,100,100" << "person:10,10,100,100";
        QTest::newRow("mode 1 ai 0: small area kept") << 0 << 1 << "汽车" << u << z << "10,10,30,50" << "car:10,10,30,50";
        QTest::newRow("mode 1 ai 0: no merge") << 0 << 1 << "卡车" << u << z << "10,10,50,50" << "truck:10,10,50,50";
        QTest::newRow("mode 1 ai 0: filtered pose kept") << 0 << 1 << "汽车" << "Left" << z << "10,10,50,50" << "car:10,10,50,50";
        // AIUseParm 1: every rule.
        QTest::newRow("mode 1 ai 1: filtered category dropped") << 1 << 1 << "行人" << u << z << "10,10,100,100" << "";
        // Area is width times height against the 30*30 rule of 公交车. 20 x 40 = 800 and 29 x 31 =
        // 899 fall below 900; 30 x 30 = 900 is kept.
        QTest::newRow("mode 1 ai 1: 20 x 40 under 30*30 dropped") << 1 << 1 << "公交车" << u << z << "10,10,30,50" << "";
        QTest::newRow("mode 1 ai 1: 29 x 31 under 30*30 dropped") << 1 << 1 << "公交车" << u << z << "10,10,39,41" << "";
        QTest::newRow("mode 1 ai 1: 30 x 30 kept") << 1 << 1 << "公交车" << u << z << "10,10,40,40" << "bus:10,10,40,40";
        // Under AIUseParm 1, 汽车 and 卡车 are both written as vehicle.
        QTest::newRow("mode 1 ai 1: merged tag") << 1 << 1 << "汽车" << u << z << "10,10,50,50" << "vehicle:10,10,50,50";
        // 卡车's area setting is not written as a product, so a 4 x 4 box of 16 pixels passes.
        QTest::newRow("mode 1 ai 1: area without * is no rule") << 1 << 1 << "卡车" << u << z << "10,10,14,14" << "vehicle:10,10,14,14";
        QTest::newRow("mode 1 ai 1: empty area is no rule") << 1 << 1 << "标志" << u << z << "10,10,13,13" << "sign:10,10,13,13";
        // A pose or difficult value named by the filters drops the box; another pose, such as
        // Right, does not.
        QTest::newRow("mode 1 ai 1: filtered pose dropped") << 1 << 1 << "汽车" << "Left" << z << "10,10,50,50" << "";
        QTest::newRow("mode 1 ai 1: other pose kept") << 1 << 1 << "汽车" << "Right" << z << "10,10,50,50" << "vehicle:10,10,50,50";
        QTest::newRow("mode 1 ai 1: filtered difficult dropped") << 1 << 1 << "汽车" << u << "1" << "10,10,50,50" << "";
        // A name no category has (a tag the feature category file lacks) is no category of
        // the post-processing output.
        QTest::newRow("mode 1 ai 1: unknown category left out") << 1 << 1 << "飞机" << u << z << "10,10,50,50" << "";
        // Mode 1 leaves out a name no category has whatever the setting, so the file would hold
        // nothing and is not written.
        QTest::newRow("mode 1 ai 0: unknown category left out") << 0 << 1 << "飞机" << u << z << "10,10,50,50" << "";
        // Mode 0 ignores the post-processing setting.
        QTest::newRow("mode 0 ai 1: filtered category kept") << 1 << 0 << "行人" << u << z << "10,10,100,100" << "person:10,10,100,100";
        QTest::newRow("mode 0 ai 1: no merge, no area") << 1 << 0 << "汽车" << "Left" << z << "10,10,30,50" << "car:10,10,30,50";
        // AIUseParm 2 counts as off.
        QTest::newRow("mode 1 ai 2: filtered category kept") << 2 << 1 << "行人" << u << z << "10,10,100,100" << "person:10,10,100,100";
        QTest::newRow("mode 1 ai 2: no merge, no area") << 2 << 1 << "汽车" << "Left" << "1" << "10,10,30,50" << "car:10,10,30,50";
        // Names, clamping and odd coordinate texts.
        QTest::newRow("empty name left out") << 0 << 0 << "" << u << z << "10,10,50,50" << "";
        // In mode 0 an unknown name is written as it stands, as the tag.
        QTest::newRow("unknown category keeps its tag") << 0 << 0 << "飞机" << u << z << "10,10,50,50" << "飞机:10,10,50,50";
        QTest::newRow("mode 0 ai 1: unknown category keeps its tag") << 1 << 0 << "nosuch" << u << z << "10,10,50,50" << "nosuch:10,10,50,50";
        // Low edges are clamped up to 1, so 0 and -7 both become 1.
        QTest::newRow("clamp left and top to 1") << 0 << 0 << "汽车" << u << z << "0,-7,50,60" << "car:1,1,50,60";
        // High edges are clamped to one less than the pinned 640 x 480: 640 becomes 639 and 900
        // becomes 479.
        QTest::newRow("clamp right and bottom") << 0 << 0 << "汽车" << u << z << "10,10,640,900" << "car:10,10,639,479";
        // Each edge keeps its integer part only: 30.99 is written as 30, not 31.
        QTest::newRow("fraction reads as integer part") << 0 << 0 << "汽车" << u << z << "10.9,20.2,30.99,40.5" << "car:10,20,30,40";
        // "abc" and an empty text read 0, and are then clamped up to 1.
        QTest::newRow("non-number reads 0") << 0 << 0 << "汽车" << u << z << "abc,,30,40" << "car:1,1,30,40";
        // Both huge texts read as 1,000,000,000 (see pixelValueTexts), which the clamp brings down
        // to 639 and 479.
        QTest::newRow("huge reads clamped") << 0 << 0 << "汽车" << u << z << "10,10,1e300,99999999999999" << "car:10,10,639,479";
        // A box whose max is below its min is dropped, not swapped.
        QTest::newRow("reversed box dropped") << 0 << 0 << "汽车" << u << z << "50,50,10,10" << "";
        // Both corners lie beyond 639 x 479, so no part of the box is inside the picture.
        QTest::newRow("wholly outside dropped") << 0 << 0 << "汽车" << u << z << "700,500,800,600" << "";
    }

    // The clamp bounds come from the pinned 640 x 480, not from the 8 x 8 JPEG placed at the path.
    void writingRules()
    {
        QFETCH(int, aiUse);
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, pose);
        QFETCH(QString, difficult);
        QFETCH(QString, box);
        QFETCH(QString, written);
        // Replaces the sandbox init made, so the stores read this row's AIUseParm.
        useConfig(aiUse);
        // split keeps empty items, so "abc,,30,40" still gives four edges, the second one empty.
        const QStringList edges = box.split(QLatin1Char(','));
        QVERIFY(m_sandbox->writeJpeg(QStringLiteral("f/pic.jpg"), 8, 8));
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("f/pic.jpg"));
        doc().destInfo.objects << pixelBox(name, edges.at(0), edges.at(1), edges.at(2), edges.at(3), pose, difficult);
        // Mode 1 writes into process/labels beside the picture; the folder is made here, and the
        // result of mkpath is not checked.
        QDir().mkpath(m_sandbox->filePath(QStringLiteral("f/process/labels")));

        const bool bResult = doc().createSignXml(mode);
        // signXmlPath must name the same file createSignXml wrote to.
        const QString strFile = mode == 1 ? QStringLiteral("f/process/labels/pic.xml") : QStringLiteral("f/pic.xml");
        QCOMPARE(doc().signXmlPath(mode), m_sandbox->filePath(strFile));
        // Mode 1 with every box dropped answers false and writes nothing. Mode 0 still writes a
        // file, with no objects in it.
        if (mode == 1 && written.isEmpty()) {
            QVERIFY(!bResult);
            QVERIFY(!QFileInfo::exists(m_sandbox->filePath(strFile)));
            return;
        }
        QVERIFY(bResult);
        const QStringList expected = written.isEmpty() ? QStringList() : QStringList(written);
        QCOMPARE(writtenObjects(m_sandbox->readFile(strFile)), expected);
    }

    // Without valid pixel texts, the scene edges are converted with the pinned sizes, here a
    // factor of 1600 / 800 = 2. xmin 10.9 → 21.8 → 21; ymin 5.5 → 11; xmax 100.25 → 200.5 → 200;
    // ymax 50 → 100.
    void sceneCoordinatesConvertWhenPixelsAreNotValid()
    {
        gInitData->setPictureSize(1600, 1200);
        gInitData->setViewSize(800, 600);
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("s.jpg"));
        ObjectInfo *pDrawn = new ObjectInfo(ObjectInfo::defaultObject());
        pDrawn->name = QStringLiteral("汽车");
        pDrawn->xmin = QStringLiteral("10.9");
        pDrawn->xmax = QStringLiteral("100.25");
        pDrawn->ymin = QStringLiteral("5.5");
        pDrawn->ymax = QStringLiteral("50");
        doc().destInfo.objects << pDrawn;
        QVERIFY(doc().createSignXml(0));
        QCOMPARE(writtenObjects(m_sandbox->readFile(QStringLiteral("s.xml"))),
                 QStringList(QStringLiteral("car:21,11,200,100")));
    }

    // Reads a file of odd shapes into the dest slot: an empty truncated, missing pose and
    // occluded, an unknown child element, a stray root child, a comment, a half-filled bndbox, and
    // an object with a name only.
    void readingQuirks()
    {
        m_sandbox->writeFile(QStringLiteral("r.xml"), QByteArray(
            "<?xml version=\"1.0\"?>\n<annotation>\n"
            "  <folder>x</folder><filename>r.jpg</filename>\n"
            "  <size><width>320</width><height>240</height></size>\n"
            "  <object><name>car</name><truncated></truncated><difficult>1</difficult>"
            "<bndbox><xmin>1</xmin><ymin>2</ymin><xmax>30</xmax><ymax>40</ymax></bndbox><extra>z</extra></object>\n"
            "  <weird/>\n"
            "  <!-- a comment -->\n"
            "  <object><name>bus</name><pose>Rear</pose><bndbox><xmin></xmin><ymax>9.5</ymax></bndbox></object>\n"
            "  <object><name>person</name></object>\n"
            "</annotation>\n"));
        // Set first, to show that a size element lacking depth empties the field rather than
        // keeping it.
        doc().destInfo.depth = QStringLiteral("kept?");
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("r.xml")), initSignPictureXml::DestSlot));
        const AnnotationInfo &slot = doc().destInfo;
        // filePath takes the filename text as it stands, without a folder.
        QCOMPARE(slot.filePath, QStringLiteral("r.jpg"));
        QCOMPARE(slot.width, QStringLiteral("320"));
        QCOMPARE(slot.height, QStringLiteral("240"));
        QCOMPARE(slot.depth, QString()); // a missing size child empties its field
        // Three object elements give five objects, because the <weird/> element and the comment
        // each yield one with an empty name.
        QCOMPARE(slot.objects.size(), 5);

        const ObjectInfo *pFirst = slot.objects.at(0);
        QCOMPARE(pFirst->name, QStringLiteral("car"));
        QCOMPARE(pFirst->pose, QStringLiteral("Unspecified"));
        // An empty truncated reads "0"; a missing pose reads "Unspecified" and a missing occluded
        // reads "0". The unknown extra child is ignored.
        QCOMPARE(pFirst->truncated, QStringLiteral("0"));
        QCOMPARE(pFirst->difficult, QStringLiteral("1"));
        QCOMPARE(pFirst->occluded, QStringLiteral("0"));
        // The edges land in the scene fields as raw texts. Loading alone does not convert them and
        // leaves pixelCoordsValid unset.
        QCOMPARE(QStringList({pFirst->xmin, pFirst->ymin, pFirst->xmax, pFirst->ymax}),
                 QStringList({"1", "2", "30", "40"}));
        QVERIFY(!pFirst->pixelCoordsValid);
        for (int i : {1, 2}) {
            QCOMPARE(slot.objects.at(i)->name, QString());
            QCOMPARE(slot.objects.at(i)->pose, QStringLiteral("Unspecified"));
        }
        QCOMPARE(slot.objects.at(3)->name, QStringLiteral("bus"));
        QCOMPARE(slot.objects.at(3)->pose, QStringLiteral("Rear"));
        // A missing edge reads empty, and a fractional one keeps its text, "9.5".
        QCOMPARE(slot.objects.at(3)->xmin, QString());
        QCOMPARE(slot.objects.at(3)->ymax, QStringLiteral("9.5"));
        QCOMPARE(slot.objects.at(4)->name, QStringLiteral("person"));
        // Loading into DestSlot leaves the raw slot alone.
        QVERIFY(doc().rawInfo.objects.isEmpty());
    }

    // A reference to a lone surrogate (or a raw control byte) parses as part of a text; it is
    // dropped when read, so the file written for the boxes holds the same texts when read again.
    void charactersXmlCannotHoldAreDroppedOnRead()
    {
        // The filename, the pose and the depth each hold a character that XML cannot carry: a
        // reference to a lone surrogate, or the raw byte 0x01.
        m_sandbox->writeFile(QStringLiteral("s.xml"), QByteArray(
            "<annotation><filename>s&#xD800;.jpg</filename><size><width>640</width><height>480</height>"
            "<depth>3\x01</depth></size><object><name>car</name><pose>Re&#xDC00;ar</pose>"
            "<bndbox><xmin>10</xmin><ymin>10</ymin><xmax>90</xmax><ymax>90</ymax></bndbox></object></annotation>"));
        // These characters vanish on reading, so each text reads as if they had never been there.
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("s.xml")), initSignPictureXml::RawSlot));
        QCOMPARE(doc().rawInfo.filePath, QStringLiteral("s.jpg"));
        QCOMPARE(doc().rawInfo.depth, QStringLiteral("3"));
        QCOMPARE(doc().rawInfo.objects.at(0)->pose, QStringLiteral("Rear"));

        // Explicit 640 x 480 geometry with scale 1, so the pinned sizes do not take part.
        const SceneGeometry geometry = SceneGeometry::pictureOnly(640, 480);
        doc().copyRawToDest(geometry);
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("t.jpg"));
        // Writing the cleaned texts must give a well-formed file; lastSaveOk confirms that it
        // landed.
        QVERIFY(doc().createSignXml(0, geometry));
        QVERIFY(doc().lastSaveOk());
        // A separate instance reads the written file back, so nothing left in the global document
        // can mask a difference.
        initSignPictureXml reread;
        QVERIFY(reread.loadSignXml(m_sandbox->filePath(QStringLiteral("t.xml")), initSignPictureXml::RawSlot));
        QCOMPARE(reread.rawInfo.depth, QStringLiteral("3"));
        QCOMPARE(reread.rawInfo.objects.at(0)->pose, QStringLiteral("Rear"));
    }

    // A second load into the same slot appends its objects. Header fields whose element the second
    // file lacks keep the first file's values.
    void loadAppendsAndKeepsUnmentionedHeader()
    {
        m_sandbox->writeFile(QStringLiteral("a.xml"), ConfigFixture::annotationText(
            QStringLiteral("a.jpg"), 100, 80, ConfigFixture::objectText(QStringLiteral("car"), 1, 2, 30, 40)));
        m_sandbox->writeFile(QStringLiteral("b.xml"), QByteArray(
            "<annotation><object><name>bus</name></object></annotation>"));
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("a.xml")), initSignPictureXml::RawSlot));
        // b.xml has neither filename nor size, so filePath and width stay those of a.xml.
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("b.xml")), initSignPictureXml::RawSlot));
        QCOMPARE(doc().rawInfo.objects.size(), 2);
        QCOMPARE(doc().rawInfo.objects.at(1)->name, QStringLiteral("bus"));
        QCOMPARE(doc().rawInfo.filePath, QStringLiteral("a.jpg"));
        QCOMPARE(doc().rawInfo.width, QStringLiteral("100"));
        QVERIFY(doc().destInfo.objects.isEmpty());
        // clearRawObject empties the raw slot's object list.
        doc().clearRawObject();
        QVERIFY(doc().rawInfo.objects.isEmpty());
    }

    // Each row gives the file's bytes, the answer loadSignXml must give, and a log line that must
    // appear.
    void loadFailures_data()
    {
        // A null array means no file is written; QByteArray("") writes a file of zero bytes.
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("logged");
        // %1 is replaced by the file's path, and the whole line must match.
        QTest::newRow("missing file") << QByteArray() << false
                                      << "initSignPictureXml::loadSignXml cannot open file %1";
        QTest::newRow("zero bytes") << QByteArray("") << false << "initSignPictureXml::loadSignXml cannot setContent file";
        QTest::newRow("malformed") << QByteArray("<annotation><object>") << false
                                   << "initSignPictureXml::loadSignXml cannot setContent file";
        QTest::newRow("truncated") << ConfigFixture::annotationText(QStringLiteral("t.jpg"), 9, 9, QByteArray()).left(60)
                                   << false << "initSignPictureXml::loadSignXml cannot setContent file";
        QTest::newRow("not xml") << QByteArray("\xff\xd8\xff\xe0 jpeg bytes", 16) << false
                                 << "initSignPictureXml::loadSignXml cannot setContent file";
        // A root other than annotation is read without failing, yet loadFailures shows that it
        // adds no object and changes no header field.
        QTest::newRow("wrong root") << QByteArray("<feature><object><name>car</name></object></feature>") << true << "";
        // Deeper than any annotation file nests: refused before a tree is built (a file of
        // 60,000 levels ended the program with a stack overflow).
        QTest::newRow("nested 257 deep") << ConfigFixture::nestedText("annotation", 257) << false
                                         << "elements nested deeper than 256 levels, not read";
        // At this depth the parser itself refuses the text, so the setContent line is logged, not
        // the depth line.
        QTest::newRow("nested 60,000 deep") << ConfigFixture::nestedText("annotation", 60000) << false
                                            << "initSignPictureXml::loadSignXml cannot setContent file";
        // 256 levels is the deepest accepted: the limit includes 256 itself.
        QTest::newRow("nested 256 deep, read") << ConfigFixture::nestedText("deep", 256) << true << "";
    }

    // The dest slot is seeded with a width of 77 and one box, so that the last two checks can show
    // that no row changes the slot, including the rows that answer true.
    void loadFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, result);
        QFETCH(QString, logged);
        const QString strPath = m_sandbox->filePath(QStringLiteral("bad.xml"));
        // Only a null array skips writing, so the "missing file" row really has no file at all.
        if (!content.isNull())
            QVERIFY(m_sandbox->writeFile(strPath, content));
        doc().destInfo.width = QStringLiteral("77");
        doc().destInfo.objects << pixelBox(QStringLiteral("汽车"), "1", "1", "9", "9");
        // Captures the log lines written while it exists.
        LogCapture log;
        QCOMPARE(doc().loadSignXml(strPath, initSignPictureXml::DestSlot), result);
        // A line naming the file gives its path unquoted, as the other stores' lines do.
        if (logged.contains(QStringLiteral("%1")))
            QVERIFY2(log.contains(logged.arg(strPath)), qPrintable(log.messages().join(QLatin1Char('|'))));
        else if (!logged.isEmpty())
            QVERIFY2(log.containsPart(logged), qPrintable(log.messages().join(QLatin1Char('|'))));
        QCOMPARE(doc().destInfo.objects.size(), 1);
        QCOMPARE(doc().destInfo.width, QStringLiteral("77"));
    }

    // A box whose tag the feature category file lacks keeps the tag as its name through both
    // ways of reading, and the operator's file (mode 0) is written with it; the
    // post-processing output (mode 1) leaves it out.
    void unknownTagsSurviveTheRewrite_data()
    {
        // The slot is carried as an int, because loadSignXml takes its slot argument as one.
        QTest::addColumn<int>("slot");
        QTest::newRow("annotation slot, setDestObjectData") << int(initSignPictureXml::DestSlot);
        QTest::newRow("raw slot, copyRawToDest") << int(initSignPictureXml::RawSlot);
    }
    void unknownTagsSurviveTheRewrite()
    {
        QFETCH(int, slot);
        // One tag no category has, followed by a known one, so the check also covers file order.
        const QByteArray boxes = ConfigFixture::objectText(QStringLiteral("nosuch"), 5, 6, 50, 60)
            + ConfigFixture::objectText(QStringLiteral("car"), 10, 20, 110, 220);
        m_sandbox->writeFile(QStringLiteral("in/u.xml"), ConfigFixture::annotationText(QStringLiteral("u.jpg"), 640, 480, boxes));
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("in/u.xml")), slot));
        const SceneGeometry geometry = SceneGeometry::pictureOnly(640, 480);
        // Either way of filling the dest slot turns car into 汽车 and leaves nosuch as it was.
        if (slot == initSignPictureXml::RawSlot)
            doc().copyRawToDest(geometry);
        else
            doc().setDestObjectData(geometry);
        QCOMPARE(doc().destInfo.objects.at(0)->name, QStringLiteral("nosuch"));
        QCOMPARE(doc().destInfo.objects.at(1)->name, QStringLiteral("汽车"));
        // Only the nosuch box counts as unknown.
        QCOMPARE(doc().unknownCategoryCount(), 1);

        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("out/process/labels"))));
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("out/u.jpg"));
        // Mode 0 writes both boxes in their order, each under its tag.
        QVERIFY(doc().createSignXml(0, geometry));
        QCOMPARE(writtenObjects(m_sandbox->readFile(QStringLiteral("out/u.xml"))),
                 QStringList({"nosuch:5,6,50,60", "car:10,20,110,220"}));
        // Mode 1 leaves nosuch out. With AIUseParm 0 there is no merge, so car stays car.
        QVERIFY(doc().createSignXml(1, geometry));
        QCOMPARE(writtenObjects(m_sandbox->readFile(QStringLiteral("out/process/labels/u.xml"))),
                 QStringList({"car:10,20,110,220"}));
    }

    // Without a geometry argument, the pinned sizes scale by 800 / 1600 = 0.5: 21 → 10.5, 30 → 15,
    // 100 → 50, 301 → 150.5. Scene texts are written with 20 decimals, while the pixel texts keep
    // the file's own texts.
    void setDestObjectDataConvertsForDisplay()
    {
        gInitData->setPictureSize(1600, 1200);
        gInitData->setViewSize(800, 600);
        m_sandbox->writeFile(QStringLiteral("c.xml"), ConfigFixture::annotationText(
            QStringLiteral("c.jpg"), 1600, 1200,
            ConfigFixture::objectText(QStringLiteral("car"), 21, 30, 100, 301)
                + QByteArray("<object><name>nosuch</name><bndbox><xmin>21.9</xmin><ymin>x</ymin>"
                             "<xmax>40</xmax><ymax>50</ymax></bndbox></object>")));
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("c.xml")), initSignPictureXml::DestSlot));
        doc().setDestObjectData();
        const ObjectInfo *pCar = doc().destInfo.objects.at(0);
        QCOMPARE(pCar->name, QStringLiteral("汽车"));
        QCOMPARE(pCar->xmin, QStringLiteral("10.50000000000000000000"));
        QCOMPARE(pCar->ymin, QStringLiteral("15.00000000000000000000"));
        QCOMPARE(pCar->xmax, QStringLiteral("50.00000000000000000000"));
        QCOMPARE(pCar->ymax, QStringLiteral("150.50000000000000000000"));
        QCOMPARE(QStringList({pCar->pixelXmin, pCar->pixelYmin, pCar->pixelXmax, pCar->pixelYmax}),
                 QStringList({"21", "30", "100", "301"}));
        QVERIFY(pCar->pixelCoordsValid);
        const ObjectInfo *pOther = doc().destInfo.objects.at(1);
        // The second box's fractional xmin reads as 21, then halves to 10.5. Its non-number ymin
        // reads as 0, and its pixel text keeps "21.9" unchanged.
        QCOMPARE(pOther->name, QStringLiteral("nosuch")); // a tag no category has stays the name
        QCOMPARE(pOther->xmin, QStringLiteral("10.50000000000000000000")); // integer part of 21.9
        QCOMPARE(pOther->ymin, QStringLiteral("0.00000000000000000000"));
        QCOMPARE(pOther->pixelXmin, QStringLiteral("21.9"));
    }

    // The geometry argument replaces the pinned view size. The nonsense 123 x 45 would otherwise
    // scale every edge.
    void explicitGeometryOfTheBatchPath()
    {
        gInitData->setViewSize(123, 45); // must not matter
        m_sandbox->writeFile(QStringLiteral("g.xml"), ConfigFixture::annotationText(
            QStringLiteral("g.jpg"), 64, 48, ConfigFixture::objectText(QStringLiteral("car"), 3, 4, 30, 40)));
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("g.xml")), initSignPictureXml::DestSlot));
        const SceneGeometry geometry = SceneGeometry::pictureOnly(64, 48);
        doc().setDestObjectData(geometry);
        QCOMPARE(doc().destInfo.objects.at(0)->xmax, QStringLiteral("30.00000000000000000000"));
        // Clearing the flag forces the writer to convert the scene texts back through the same
        // geometry. At scale 1 this gives the file's integers again.
        doc().destInfo.objects.at(0)->pixelCoordsValid = false;
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("g.jpg"));
        QVERIFY(doc().createSignXml(0, geometry));
        QCOMPARE(writtenObjects(m_sandbox->readFile(QStringLiteral("g.xml"))),
                 QStringList(QStringLiteral("car:3,4,30,40")));
    }

    // A zero size converts every value to 0 instead of dividing by zero.
    void zeroSizesConvertToZero()
    {
        const SceneGeometry empty = SceneGeometry::pictureOnly(0, 0);
        QCOMPARE(empty.pixelToSceneX(50), 0.0);
        QCOMPARE(empty.pixelToSceneY(50), 0.0);
        QCOMPARE(empty.sceneToPixelX(50.0), 0);
        QCOMPARE(empty.sceneToPixelY(50.0), 0);
        // The scene is 800 wide for a picture 1600 wide. 10.9 scene becomes 21.8 pixels, truncated
        // to 21, and 21 pixels become 10.5 scene.
        SceneGeometry geometry = SceneGeometry::pictureOnly(1600, 1200);
        geometry.dSceneWidth = 800;
        QCOMPARE(geometry.sceneToPixelX(10.9), 21);
        QCOMPARE(geometry.pixelToSceneX(21), 10.5);
        // The upper clamp is the width minus one, so on a 1-pixel picture the value 1 becomes 0.
        int iOne = 1;
        SceneGeometry::pictureOnly(1, 1).clampPixelX(iOne);
        QCOMPARE(iOne, 0);
    }

    // Texts read with their fraction truncated toward zero (-3.9 gives -3) and surrounding blanks
    // ignored. Empty texts, words, nan and inf read 0, and out-of-range values are held at
    // ±1,000,000,000.
    void pixelValueTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("integer") << "12" << 12;
        QTest::newRow("fraction") << "12.7" << 12;
        QTest::newRow("negative fraction") << "-3.9" << -3;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("word") << "abc" << 0;
        QTest::newRow("huge") << "1e300" << 1000000000;
        QTest::newRow("huge negative") << "-99999999999999" << -1000000000;
        QTest::newRow("nan") << "nan" << 0;
        QTest::newRow("inf") << "inf" << 0;
    }

    void pixelValueTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(SceneGeometry::pixelValue(text), value);
    }

    // A picture of 1000 x 700 shown at 813 x 517 gives scene values that are not whole. The
    // written integers must still equal the file's, which setDestObjectData keeps as pixel texts.
    void roundTripKeepsCoordinatesAndOrder()
    {
        gInitData->setPictureSize(1000, 700);
        gInitData->setViewSize(813, 517);
        const QByteArray objects = ConfigFixture::objectText(QStringLiteral("bus"), 999, 1, 1000, 699)
            + ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 333, 333)
            + ConfigFixture::objectText(QStringLiteral("sign"), 17, 19, 23, 29, QStringLiteral("Frontal"));
        m_sandbox->writeFile(QStringLiteral("in/rt.xml"), ConfigFixture::annotationText(QStringLiteral("rt.jpg"), 1000, 700, objects));
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("in/rt.xml")), initSignPictureXml::DestSlot));
        // Without a geometry argument, the pinned odd sizes are used.
        doc().setDestObjectData();
        QDir().mkpath(m_sandbox->filePath(QStringLiteral("out")));
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("out/rt.jpg"));
        QVERIFY(doc().createSignXml(0));
        // The box at 999..1000 is clamped to 999 and so dropped (1 pixel wide); the others keep
        // their exact integers and their order.
        QCOMPARE(writtenObjects(m_sandbox->readFile(QStringLiteral("out/rt.xml"))),
                 QStringList({"car:1,1,333,333", "sign:17,19,23,29"}));
    }

    // Each axis scales on its own: x by 400 / 200 = 2, so 10 → 20; y by 400 / 100 = 4, so 20 → 80.
    // The header is copied from the raw slot, and truck becomes 卡车.
    void copyRawToDestConverts()
    {
        gInitData->setPictureSize(200, 100);
        gInitData->setViewSize(400, 400);
        m_sandbox->writeFile(QStringLiteral("raw.xml"), ConfigFixture::annotationText(
            QStringLiteral("raw.jpg"), 200, 100, ConfigFixture::objectText(QStringLiteral("truck"), 10, 20, 30, 40, QStringLiteral("Rear"))));
        QVERIFY(doc().loadSignXml(m_sandbox->filePath(QStringLiteral("raw.xml")), initSignPictureXml::RawSlot));
        doc().copyRawToDest();
        QCOMPARE(doc().destInfo.filePath, QStringLiteral("raw.jpg"));
        QCOMPARE(doc().destInfo.width, QStringLiteral("200"));
        QCOMPARE(doc().destInfo.depth, QStringLiteral("3"));
        QCOMPARE(doc().destObjectCount(), 1);
        const ObjectInfo *pDest = doc().destInfo.objects.at(0);
        QCOMPARE(pDest->name, QStringLiteral("卡车"));
        QCOMPARE(pDest->pose, QStringLiteral("Rear"));
        QCOMPARE(pDest->xmin, QStringLiteral("20.00000000000000000000"));
        QCOMPARE(pDest->ymin, QStringLiteral("80.00000000000000000000"));
        QCOMPARE(pDest->pixelYmax, QStringLiteral("40"));
        QVERIFY(pDest->pixelCoordsValid);
        // The raw slot keeps its tag and its unconverted texts, so the copy leaves the original
        // alone.
        QCOMPARE(doc().rawInfo.objects.at(0)->name, QStringLiteral("truck"));
        QCOMPARE(doc().rawInfo.objects.at(0)->xmin, QStringLiteral("10"));
    }

    // The results match six significant digits in the %g style: 10.123456789 → 10.1235, 1234567.5
    // → 1.23457e+06, and trailing zeros dropped (3.000… → 3). The pixel texts and the flag pass
    // through unchanged.
    void addDestObjectReformatsEdges()
    {
        ObjectInfo box = ObjectInfo::defaultObject();
        box.name = QStringLiteral("汽车");
        box.xmin = QString::number(10.123456789, 'f', 20);
        box.xmax = QString::number(1234567.5, 'f', 20);
        box.ymin = QStringLiteral("3.00000000000000000000");
        box.ymax = QStringLiteral("0.5");
        box.pixelXmin = QStringLiteral("p");
        box.pixelCoordsValid = true;
        doc().addDestObject(box);
        const ObjectInfo *pInfo = doc().destInfo.objects.at(0);
        QCOMPARE(pInfo->xmin, QStringLiteral("10.1235"));
        QCOMPARE(pInfo->xmax, QStringLiteral("1.23457e+06"));
        QCOMPARE(pInfo->ymin, QStringLiteral("3"));
        QCOMPARE(pInfo->ymax, QStringLiteral("0.5"));
        QCOMPARE(pInfo->pixelXmin, QStringLiteral("p"));
        QVERIFY(pInfo->pixelCoordsValid);
        // Empties the dest slot, as destObjectCount then shows.
        doc().clearDestObject();
        QCOMPARE(doc().destObjectCount(), 0);
    }

    // Mode 1 gives a path with forward slashes and process/labels inserted before the name. Mode 0
    // keeps the backslashes and changes only the extension.
    void pathsWithBackslashes()
    {
        doc().destInfo.filePath = QStringLiteral("C:\\data\\pics\\x1.jpg");
        QCOMPARE(doc().signXmlPath(1), QStringLiteral("C:/data/pics/process/labels/x1.xml"));
        QCOMPARE(doc().signXmlPath(0), QStringLiteral("C:\\data\\pics\\x1.xml"));
    }

    void unwritableTargetIsLoggedAndAnswersTrue()
    {
        // A folder where the file should go: it cannot be replaced, whoever runs the test.
        QVERIFY(QDir().mkpath(m_sandbox->filePath(QStringLiteral("w/d.xml"))));
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("w/d.jpg"));
        LogCapture log;
        // The answer is true even though nothing was written; only lastSaveOk and the log line
        // tell the failure.
        QVERIFY(doc().createSignXml(0));
        QVERIFY(!doc().lastSaveOk());
        // The log line gives the path unquoted, followed by " file open fail ".
        QVERIFY(log.contains(m_sandbox->filePath(QStringLiteral("w/d.xml")) + QStringLiteral(" file open fail ")));
        QVERIFY(QFileInfo(m_sandbox->filePath(QStringLiteral("w/d.xml"))).isDir());
    }

    // Fifty boxes make a file far larger than 256 bytes, so the capped write cannot finish.
    void interruptedWriteKeepsTheOldFile()
    {
        const QByteArray old = "<annotation>old</annotation>\n";
        m_sandbox->writeFile(QStringLiteral("k.xml"), old);
        doc().destInfo.filePath = m_sandbox->filePath(QStringLiteral("k.jpg"));
        for (int i = 0; i < 50; ++i)
            doc().destInfo.objects << pixelBox(QStringLiteral("汽车"), "10", "10", "50", "50");
        {
            // The cap holds only while limit exists. isActive shows it was really set, or the test
            // would prove nothing.
            FileSizeLimit limit(256);
            QVERIFY(limit.isActive());
            QVERIFY(doc().createSignXml(0));
            QVERIFY(!doc().lastSaveOk());
        }
        // The failed write leaves the old bytes untouched.
        QCOMPARE(m_sandbox->readFile(QStringLiteral("k.xml")), old);
        QVERIFY(doc().createSignXml(0));
        QVERIFY(doc().lastSaveOk());
        QCOMPARE(writtenObjects(m_sandbox->readFile(QStringLiteral("k.xml"))).size(), 50);
        // No other file whose name starts with k.xml is left beside the annotation after the two
        // writes.
        QCOMPARE(QDir(m_sandbox->path()).entryList(QStringList(QStringLiteral("k.xml*")), QDir::Files).size(), 1);
    }
};

// The document and the stores are used without any widget, so no GUI application is made.
QTEST_GUILESS_MAIN(tst_initsignpicturexml)
#include "tst_initsignpicturexml.moc"
