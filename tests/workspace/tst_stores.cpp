/*
 * Checks resetStoresForTest and createStores: the order in which the five global stores are built,
 * that createStores keeps stores already built, that a reset rereads from the current sandbox, and
 * that the shipped data loads with only the journal missing. A LogCapture collects the line each
 * store logs when it cannot open its file.
 */
#include <QFileInfo>
#include <QImage>
#include <QtTest>

#include "config/initcategorymergexml.h"
#include "config/initcategorypropertyxml.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "workspace/stores.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

class tst_stores : public QObject
{
    Q_OBJECT
private slots:
    void createdInFixedOrder()
    {
        // An empty sandbox: each store fails to open its file and logs "<class> cannot open file
        // <path>", so the first word of each such line gives the order the stores were made in.
        TestSandbox sandbox;
        LogCapture log;
        resetStoresForTest();
        QStringList opened;
        for (const QString &strMessage : log.messages()) {
            if (strMessage.contains(QStringLiteral(" cannot open file ")))
                opened << strMessage.section(QLatin1Char(' '), 0, 0);
        }
        QCOMPARE(opened, QStringList({"initPictureListXml", "initCategoryPropertyXml", "initFeaturePropertyXml",
                                      "initCategoryMergeXml", "initSystemConfigXml"}));
    }

    void createKeepsExistingAndResetRereads()
    {
        TestSandbox first;
        resetStoresForTest();
        initPictureListXml *pJournal = gPictureListXml;
        initSystemConfigXml *pConfig = gSystemConfigXml;
        // createStores on existing stores keeps the same objects; only a reset makes new ones.
        createStores();
        QCOMPARE(gPictureListXml, pJournal);
        QCOMPARE(gSystemConfigXml, pConfig);

        TestSandbox second(TestSandbox::ShippedData);
        // The reset after the second sandbox points every store at that sandbox's data folder.
        resetStoresForTest();
        QCOMPARE(gPictureListXml->filePath(), second.filePath(QStringLiteral("data/log/pictureConfig.xml")));
        QCOMPARE(gFeaturePropertyXml->filePath(), second.filePath(QStringLiteral("data/featureConfig/featureCategory.xml")));
        QCOMPARE(gCategoryPropertyXml->filePath(), second.filePath(QStringLiteral("data/featureConfig/categoryProperty.xml")));
        QCOMPARE(gCategoryMergeXml->filePath(), second.filePath(QStringLiteral("data/featureConfig/categoryMerge.xml")));
        QCOMPARE(gSystemConfigXml->filePath(), second.filePath(QStringLiteral("data/systemConfig/systemConfig.xml")));
    }

    void shippedDataLoadsCleanly()
    {
        TestSandbox sandbox(TestSandbox::ShippedData);
        // The journal must be absent from the source data, so its missing file is the single log
        // line expected.
        QVERIFY(!QFileInfo::exists(TestSandbox::sourceDir() + QStringLiteral("/data/log/pictureConfig.xml")));
        LogCapture log;
        resetStoresForTest();
        // Only the journal is absent on a fresh installation.
        QCOMPARE(log.messages(), QStringList(QStringLiteral("initPictureListXml cannot open file ")
                                             + gPictureListXml->filePath()));
        QVERIFY(gFeaturePropertyXml->isValid());
        QCOMPARE(gCategoryPropertyXml->propertyList().size(), 4);
        QCOMPARE(gCategoryMergeXml->groupList().size(), 1);
        QCOMPARE(gSystemConfigXml->AIUseParm, 0);

        // The shipped default picture must load and be 800 × 600.
        const QImage picture(sandbox.filePath(QStringLiteral("data/pic/dufaultPic.jpg")));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(800, 600));
    }
};

QTEST_GUILESS_MAIN(tst_stores)
#include "tst_stores.moc"
