/*
 * Tests picTruncate's crop cutting on a 200 by 100 picture whose left half is red and right half
 * blue, so a crop's colours show which pixels it took. Each test builds ObjectInfo boxes with
 * edges given in scene units and lets picOperate make the category folders. It then calls cutBoxes
 * with the picture name p.jpg and reads back the relative file list under the sandbox's crop
 * folder. setUp replaces the sandbox, writes a config with the wanted AIUseParm value and resets
 * the stores, so every test and data row starts from fresh files and settings.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QtTest>

#include "batch/picoperate.h"
#include "batch/pictruncate.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
// A box record as the scene hands it over: edges in scene units.
ObjectInfo box(const QString &strName, double dXmin, double dYmin, double dXmax, double dYmax,
               const QString &strPose = QStringLiteral("Unspecified"))
{
    ObjectInfo info = ObjectInfo::defaultObject();
    info.name = strName;
    info.pose = strPose;
    // Twenty fractional digits carry the double into the text far past the default six significant
    // digits, so the cutter's own scene-to-pixel conversion is what gets tested.
    info.xmin = QString::number(dXmin, 'f', 20);
    info.xmax = QString::number(dXmax, 'f', 20);
    info.ymin = QString::number(dYmin, 'f', 20);
    info.ymax = QString::number(dYmax, 'f', 20);
    info.pixelCoordsValid = true;
    return info;
}

// 200 x 100: left half red, right half blue.
QImage twoColourPicture()
{
    // The colour boundary at x = 100 lets a crop test tell which side of the picture a pixel came
    // from.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

QStringList filesUnder(const QString &strRoot)
{
    QStringList files;
    QDir root(strRoot);
    const QFileInfoList entries = root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            // The recursive call returns paths relative to the child folder, and each is prefixed
            // here with the child's name, so a file one level down comes back as car/p_1.jpg.
            for (const QString &strChild : filesUnder(entry.absoluteFilePath()))
                files << entry.fileName() + QLatin1Char('/') + strChild;
            // A non-empty folder is implied by its files, but an empty one would vanish from the
            // list. It is added with a trailing slash, so a category folder with no crop shows as
            // car/.
            if (QDir(entry.absoluteFilePath()).isEmpty())
                files << entry.fileName() + QLatin1Char('/');
        } else {
            files << entry.fileName();
        }
    }
    return files;
}
}

// Crop cutting on box records: naming and numbering, the keep rules under AIUseParm,
// category folders, clipping at the picture's edge and the exact pixel rectangle.
class tst_pictruncate : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<TestSandbox> m_sandbox;
    picTruncate m_cutter;

    void setUp(int iAIUse)
    {
        m_sandbox.reset();
        m_sandbox.reset(new TestSandbox);
        ConfigFixture::write(*m_sandbox, iAIUse);
        // Called after the config is written, so whatever the stores load next comes from this
        // config rather than an earlier test's.
        resetStoresForTest();
    }

    QString root() const { return m_sandbox->filePath(QStringLiteral("crop")); }

    BoxSet pictureSet(const QList<ObjectInfo> &boxes) const
    {
        BoxSet set;
        set.boxes = boxes;
        set.picture = twoColourPicture();
        // Here scene units equal pixels: the box 90..130 by 20..50 yields a 40 by 30 crop.
        set.geometry = SceneGeometry::pictureOnly(200, 100);
        return set;
    }

    // Category folders as picOperate makes them, then the cut.
    QStringList cut(const QList<ObjectInfo> &boxes)
    {
        picOperate operate;
        operate.createCropFolders(root(), boxes);
        // The picture name p.jpg gives crops named p_N.jpg, with N the box's 1-based position in
        // the list.
        m_cutter.cutBoxes(pictureSet(boxes), root(), QStringLiteral("p.jpg"));
        return filesUnder(root());
    }

private slots:
    void init() { setUp(0); }
    void cleanup() { m_sandbox.reset(); }

    void cropTagsAreDistinctAndOrdered()
    {
        const QList<ObjectInfo> boxes = {box(QStringLiteral("公交车"), 0, 0, 9, 9), box(QStringLiteral("汽车"), 0, 0, 9, 9),
                                         box(QStringLiteral("飞机"), 0, 0, 9, 9), box(QStringLiteral("公交车"), 0, 0, 9, 9),
                                         box(QString(), 0, 0, 9, 9)};
        // Each tag comes back once: the repeated name adds nothing, and the name with no crop tag
        // and the empty name are left out. Here first-seen order and alphabetical order are the
        // same, so the test does not tell the two apart.
        QCOMPARE(m_cutter.cropTags(boxes), QStringList({"bus", "car"}));
    }

    void numberingCountsSkippedBoxes()
    {
        // Worked numbering: box 1 is 2 wide and is dropped under AIUseParm 0; box 2 becomes p_2;
        // box 3 has no name and is skipped; box 4, 3 by 3, becomes p_4. Skipped boxes still use up
        // their number.
        QCOMPARE(cut({box(QStringLiteral("汽车"), 10, 10, 12, 90), box(QStringLiteral("汽车"), 10, 10, 40, 40),
                      box(QString(), 10, 10, 50, 50), box(QStringLiteral("汽车"), 60, 10, 63, 13)}),
                 QStringList({"car/p_2.jpg", "car/p_4.jpg"}));
    }

    void cropIsTheExactPixelRectangle()
    {
        cut({box(QStringLiteral("标志"), 90, 20, 130, 50)});
        const QImage crop(root() + QStringLiteral("/sign/p_1.jpg"));
        QCOMPARE(crop.size(), QSize(40, 30));
        // Size 40 by 30 is 130 - 90 by 50 - 20. Crop x 2 is picture x 92, left of 100, so red; the
        // thresholds leave room for JPEG error.
        QVERIFY(qRed(crop.pixel(2, 15)) > 200 && qBlue(crop.pixel(2, 15)) < 60);
        // Crop x 37 is picture x 127, in the blue half.
        QVERIFY(qBlue(crop.pixel(37, 15)) > 200 && qRed(crop.pixel(37, 15)) < 60);
    }

    void clippedByThePicture()
    {
        LogCapture log;
        // The first two boxes overrun the picture and are cut to it. The third lies wholly outside
        // and yields no file, so p_3 never appears.
        QCOMPARE(cut({box(QStringLiteral("汽车"), -20, -10, 30, 40), box(QStringLiteral("汽车"), 180, 90, 260, 150),
                      box(QStringLiteral("汽车"), 300, 300, 340, 340)}),
                 QStringList({"car/p_1.jpg", "car/p_2.jpg"}));
        // -20..30 by -10..40 clipped to 0..30 by 0..40 gives 30 by 40.
        QCOMPARE(QImage(root() + QStringLiteral("/car/p_1.jpg")).size(), QSize(30, 40));
        // 180..260 by 90..150 clipped to 180..200 by 90..100 gives 20 by 10.
        QCOMPARE(QImage(root() + QStringLiteral("/car/p_2.jpg")).size(), QSize(20, 10));
        QVERIFY(log.containsPart(QStringLiteral("box lies outside the picture")));
    }

    void keepRules_data()
    {
        QTest::addColumn<int>("aiUse");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QStringList>("files");
        // Each row gives a rectangle as x, y, width, height and the whole expected crop tree. A
        // lone car/ means the folder was made and nothing was cut.
        QTest::newRow("ai 0: 2 x 100 never") << 0 << "汽车" << "Unspecified" << QRect(10, 0, 2, 100) << QStringList{"car/"};
        QTest::newRow("ai 0: 3 x 3 cut") << 0 << "汽车" << "Unspecified" << QRect(10, 10, 3, 3) << QStringList{"car/p_1.jpg"};
        QTest::newRow("ai 0: filtered category cut") << 0 << "行人" << "Unspecified" << QRect(10, 10, 40, 40) << QStringList{"person/p_1.jpg"};
        QTest::newRow("ai 0: no merge") << 0 << "卡车" << "Unspecified" << QRect(10, 10, 40, 40) << QStringList{"truck/p_1.jpg"};
        QTest::newRow("ai 1: filtered category, folder only") << 1 << "行人" << "Unspecified" << QRect(10, 10, 40, 40) << QStringList{"person/"};
        // Under AIUseParm 1, 29 by 31 is dropped while 30 by 30 is cut, which pins the size
        // boundary from both sides.
        QTest::newRow("ai 1: 29 x 31 dropped") << 1 << "公交车" << "Unspecified" << QRect(10, 10, 29, 31) << QStringList{"bus/"};
        QTest::newRow("ai 1: 30 x 30 cut") << 1 << "公交车" << "Unspecified" << QRect(10, 10, 30, 30) << QStringList{"bus/p_1.jpg"};
        // The same name that goes to truck/ under AIUseParm 0 goes to the merged vehicle/ here,
        // even at 5 by 5.
        QTest::newRow("ai 1: merged folder") << 1 << "卡车" << "Unspecified" << QRect(10, 10, 5, 5) << QStringList{"vehicle/p_1.jpg"};
        QTest::newRow("ai 1: filtered pose") << 1 << "汽车" << "Left" << QRect(10, 10, 40, 40) << QStringList{"vehicle/"};
        // Value 2 acts like 0: a filtered category, pose Left and 5 by 5 still yield a crop.
        QTest::newRow("ai 2: counts as off") << 2 << "行人" << "Left" << QRect(10, 10, 5, 5) << QStringList{"person/p_1.jpg"};
        QTest::newRow("unknown category: crop root") << 0 << "飞机" << "Unspecified" << QRect(10, 10, 40, 40) << QStringList{"p_1.jpg"};
    }

    void keepRules()
    {
        QFETCH(int, aiUse);
        QFETCH(QString, name);
        QFETCH(QString, pose);
        QFETCH(QRect, rect);
        QFETCH(QStringList, files);
        setUp(aiUse);
        QVERIFY(QDir().mkpath(root()));
        // Edges are x, y, x + width, y + height, so QRect(10, 10, 29, 31) becomes 10..39 by
        // 10..41.
        QCOMPARE(cut({box(name, rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height(), pose)}), files);
    }

    void mergedCategoriesShareAFolder()
    {
        setUp(1);
        // Two merged names share vehicle/, and the numbering runs over the whole list: p_1 and
        // p_2, not two p_1 files.
        QCOMPARE(cut({box(QStringLiteral("汽车"), 0, 0, 40, 40), box(QStringLiteral("卡车"), 50, 50, 90, 90)}),
                 QStringList({"vehicle/p_1.jpg", "vehicle/p_2.jpg"}));
    }

    void sceneUnitsConvertWithTheGeometry()
    {
        // A view half the picture's size: scene 10.9 is pixel 21.
        BoxSet set = pictureSet({box(QStringLiteral("标志"), 10.9, 5, 30, 25)});
        set.geometry.dSceneWidth = 100;
        set.geometry.dSceneHeight = 50;
        QVERIFY(QDir().mkpath(root() + QStringLiteral("/sign")));
        QCOMPARE(m_cutter.cutBoxes(set, root(), QStringLiteral("v.jpg")), 1);
        // x 10.9..30 doubles to 21.8..60, taken as 21..60, width 39; y 5..25 doubles to 10..50,
        // height 40. The picture name v.jpg gives v_1.jpg.
        QCOMPARE(QImage(root() + QStringLiteral("/sign/v_1.jpg")).size(), QSize(39, 40));
    }

    void nullPictureAndMissingFolderAreHarmless()
    {
        BoxSet set = pictureSet({box(QStringLiteral("汽车"), 0, 0, 40, 40)});
        set.picture = QImage();
        LogCapture log;
        QCOMPARE(m_cutter.cutBoxes(set, root(), QStringLiteral("p.jpg")), 0);
        // A good picture with a crop root that was never made also yields zero; the log check
        // after it covers both calls.
        QCOMPARE(m_cutter.cutBoxes(pictureSet(set.boxes), m_sandbox->filePath(QStringLiteral("nowhere")), QStringLiteral("p.jpg")), 0);
        QVERIFY(log.containsPart(QStringLiteral("cannot save crop")));
    }
};

QTEST_GUILESS_MAIN(tst_pictruncate)
#include "tst_pictruncate.moc"
