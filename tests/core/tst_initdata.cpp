#include <QtTest>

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
        initData data;
        data.setCurrentBoxRect(1.0, 2.0, 3.0, 4.0);
        QCOMPARE(data.pCurrentBox->xmin, 1.0);
        QCOMPARE(data.pCurrentBox->ymin, 2.0);
        QCOMPARE(data.pCurrentBox->xmax, 3.0);
        QCOMPARE(data.pCurrentBox->ymax, 4.0);
        data.setCurrentBoxPixels(true, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"));
        QVERIFY(data.pCurrentBox->pixelCoordsValid);
        QCOMPARE(data.pCurrentBox->pixelXmin, QStringLiteral("10"));
        QCOMPARE(data.pCurrentBox->pixelYmin, QStringLiteral("20"));
        QCOMPARE(data.pCurrentBox->pixelXmax, QStringLiteral("30"));
        QCOMPARE(data.pCurrentBox->pixelYmax, QStringLiteral("40"));
    }

    void fixedPanelSizesAndInitialState()
    {
        QVERIFY(gInitData);
        QCOMPARE(gInitData->iTitleHeight, 50);
        QCOMPARE(gInitData->iFileWidth, 180);
        QCOMPARE(gInitData->iAttrSize, 234);
        QCOMPARE(gInitData->iStatusHeight, 30);
        QVERIFY(gInitData->bEditMode);
        QVERIFY(!gInitData->bRawView);
        const ObjectInfo info = ObjectInfo::defaultObject();
        QCOMPARE(info.pose, QStringLiteral("Unspecified"));
        QCOMPARE(info.truncated + info.difficult + info.occluded, QStringLiteral("000"));
        QVERIFY(info.name.isEmpty() && info.xmin.isEmpty() && !info.pixelCoordsValid);
    }
};

QTEST_GUILESS_MAIN(tst_initdata)
#include "tst_initdata.moc"
