/*
 * Checks Workspace: that each store it owns reads from the data folder of the sandbox current when
 * it is built, that the process-wide pointers (gPictureListXml, gPicOperate and the others)
 * address its members only while it lives, and that destroying an older workspace leaves pointers
 * that a later one has set.
 */
#include <QtTest>

#include "batch/picoperate.h"
#include "batch/pictruncate.h"
#include "config/initcategorymergexml.h"
#include "config/initcategorypropertyxml.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "tests/support/testsandbox.h"
#include "workspace/workspace.h"

// The workspace: what it builds, where it reads, and how it hands its members to the code
// that still reaches them through the process-wide pointers.
class tst_workspace : public QObject
{
    Q_OBJECT
private slots:
    void storesReadTheFolderOfTheirWorkspace()
    {
        // With the shipped data every store finds its file, so no file is listed as unreadable.
        TestSandbox sandbox(TestSandbox::ShippedData);
        Workspace workspace;
        QCOMPARE(workspace.pictureList().filePath(), sandbox.filePath(QStringLiteral("data/log/pictureConfig.xml")));
        QCOMPARE(workspace.featureProperty().filePath(),
                 sandbox.filePath(QStringLiteral("data/featureConfig/featureCategory.xml")));
        QCOMPARE(workspace.categoryProperty().filePath(),
                 sandbox.filePath(QStringLiteral("data/featureConfig/categoryProperty.xml")));
        QCOMPARE(workspace.categoryMerge().filePath(),
                 sandbox.filePath(QStringLiteral("data/featureConfig/categoryMerge.xml")));
        QCOMPARE(workspace.systemConfig().filePath(),
                 sandbox.filePath(QStringLiteral("data/systemConfig/systemConfig.xml")));
        QVERIFY(workspace.featureProperty().isValid());
        QVERIFY(workspace.unreadableFiles().isEmpty());
    }

    void globalsPointAtTheWorkspaceWhileItLives()
    {
        TestSandbox sandbox;
        {
            // Built in an inner scope so it is destroyed before the null check below.
            Workspace workspace;
            QCOMPARE(gPictureListXml, &workspace.pictureList());
            QCOMPARE(gCategoryPropertyXml, &workspace.categoryProperty());
            QCOMPARE(gFeaturePropertyXml, &workspace.featureProperty());
            QCOMPARE(gCategoryMergeXml, &workspace.categoryMerge());
            QCOMPARE(gSystemConfigXml, &workspace.systemConfig());
            QCOMPARE(gPicOperate, &workspace.operate());
            QCOMPARE(gPicTruncate, &workspace.truncate());
        }
        // None is left pointing at a store that died with it.
        QVERIFY(!gPictureListXml && !gCategoryPropertyXml && !gFeaturePropertyXml && !gCategoryMergeXml
                && !gSystemConfigXml && !gPicOperate && !gPicTruncate);
    }

    void aLaterWorkspaceKeepsItsPointersWhenAnEarlierOneDies()
    {
        TestSandbox first;
        // Built on the heap so it can be destroyed while the later workspace, made from the second
        // sandbox, is still alive; the globals must stay on the later one.
        auto *pEarlier = new Workspace;
        TestSandbox second;
        Workspace later;
        delete pEarlier;
        QCOMPARE(gPictureListXml, &later.pictureList());
        QCOMPARE(gSystemConfigXml, &later.systemConfig());
        QCOMPARE(gPicOperate, &later.operate());
        // The later workspace reads from the second sandbox, not the first.
        QCOMPARE(later.pictureList().filePath(), second.filePath(QStringLiteral("data/log/pictureConfig.xml")));
    }
};

QTEST_GUILESS_MAIN(tst_workspace)
#include "tst_workspace.moc"
