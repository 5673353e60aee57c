/*
 * Checks the labelling settings object: resetting a box's attributes, the order of a box's
 * coordinate setters, the fixed panel sizes and start state of the shared gInitData, and how a
 * picture is scaled into the view. The last check runs each data row twice. One pass goes through
 * the static fittedPictureSize. The other uses an initData whose picture size, view size and
 * bKeepAspect are set first, so both paths must give the same size.
 */
#include <QtTest>

#include "core/currentboxinfo.h"
#include "core/initdata.h"
#include "core/objectinfo.h"

class tst_initdata : public QObject
{
    Q_OBJECT
private slots:
    void attributesResetToDefaults()
    {
        initData data;
        data.strPose = QStringLiteral("Rear");
        data.strTruncated = data.strDifficult = data.strOccluded = QStringLiteral("1");
        data.resetAttributes();
        QCOMPARE(data.strPose, QStringLiteral("Unspecified"));
        QCOMPARE(data.strTruncated, QStringLiteral("0"));
        QCOMPARE(data.strDifficult, QStringLiteral("0"));
        QCOMPARE(data.strOccluded, QStringLiteral("0"));
    }

    void setterArgumentsInFileOrder()
    {
        CurrentBoxInfo box;
        box.setRect(1.0, 2.0, 3.0, 4.0);
        QCOMPARE(box.xmin, 1.0);
        QCOMPARE(box.ymin, 2.0);
        QCOMPARE(box.xmax, 3.0);
        QCOMPARE(box.ymax, 4.0);
        box.setPixels(true, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"));
        QVERIFY(box.pixelCoordsValid);
        QCOMPARE(box.pixelXmin, QStringLiteral("10"));
        QCOMPARE(box.pixelYmin, QStringLiteral("20"));
        QCOMPARE(box.pixelXmax, QStringLiteral("30"));
        QCOMPARE(box.pixelYmax, QStringLiteral("40"));
    }

    void fixedPanelSizesAndInitialState()
    {
        // The slot creates no initData of its own, so gInitData must already point at one when the
        // test starts.
        QVERIFY(gInitData);
        QCOMPARE(gInitData->iTitleHeight, 50);
        QCOMPARE(gInitData->iFileWidth, 180);
        QCOMPARE(gInitData->iAttrSize, 234);
        QCOMPARE(gInitData->iStatusHeight, 30);
        QVERIFY(gInitData->bEditMode);
        QVERIFY(!gInitData->bRawView);
        const ObjectInfo info = ObjectInfo::defaultObject();
        QCOMPARE(info.pose, QStringLiteral("Unspecified"));
        // Concatenating the three fields compares them in one step: "000" holds only if each one
        // is "0".
        QCOMPARE(info.truncated + info.difficult + info.occluded, QStringLiteral("000"));
        QVERIFY(info.name.isEmpty() && info.xmin.isEmpty() && !info.pixelCoordsValid);
        QVERIFY(!gInitData->bKeepAspect);
    }

    // The picture's size in scene units: the view (stretched), or fitted with its proportions.
    void shownPictureSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("stretched") << QSize(1080, 1920) << QSize(800, 600) << false << QSize(800, 600);
        // Height is the limit here: 600 / 1920 = 0.3125, and 1080 × 0.3125 = 337.5 is expected as
        // 337.
        QTest::newRow("portrait") << QSize(1080, 1920) << QSize(800, 600) << true << QSize(337, 600);
        // Width is the limit here: 1506 / 8000 = 0.18825, and 1000 × 0.18825 = 188.25 is expected
        // as 188.
        QTest::newRow("panorama") << QSize(8000, 1000) << QSize(1506, 1000) << true << QSize(1506, 188);
        // Fitting also enlarges: min(800 / 320, 700 / 240) = 2.5 turns 320×240 into 800×600.
        QTest::newRow("small picture grows") << QSize(320, 240) << QSize(800, 700) << true << QSize(800, 600);
        // An empty picture has no proportions to keep, so the whole view is used.
        QTest::newRow("no picture") << QSize(0, 0) << QSize(800, 600) << true << QSize(800, 600);
        // With an empty view the shown size is empty too, whatever the picture.
        QTest::newRow("no view yet") << QSize(640, 480) << QSize(0, 0) << true << QSize(0, 0);
        // 100000×1 scaled by 800 / 100000 = 0.008 would be 0.008 pixels high, but the expected
        // height is held at 1.
        QTest::newRow("a line of a picture keeps a pixel") << QSize(100000, 1) << QSize(800, 600) << true
                                                            << QSize(800, 1);
    }
    void shownPictureSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, view);
        QFETCH(bool, keepAspect);
        QFETCH(QSize, shown);
        QCOMPARE(initData::fittedPictureSize(picture, view, keepAspect), shown);
        initData data;
        data.setPictureSize(picture.width(), picture.height());
        data.setViewSize(view.width(), view.height());
        data.bKeepAspect = keepAspect;
        QCOMPARE(data.shownPictureSize(), shown);
    }
};

QTEST_GUILESS_MAIN(tst_initdata)
#include "tst_initdata.moc"
