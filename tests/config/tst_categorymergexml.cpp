/*
 * Checks the store that loads categoryMerge.xml into groups of member category names, and its
 * mergedTag, which maps a category tag to the tag of the first group listing that category's name.
 * Most cases write featureCategory.xml next to the merge file and rebuild the global stores with
 * resetStoresForTest, so that tags such as car can be matched to the names the groups list.
 * groupsAndMembers builds its own store to check parsing from the merge file alone.
 */
#include <QtTest>

#include "config/initcategorymergexml.h"
#include "config/initfeaturepropertyxml.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
const QString kFile = QStringLiteral("data/featureConfig/categoryMerge.xml");

// Name and tag pairs for the feature store: merge groups list names, so mergedTag can resolve only
// a tag whose name appears here.
const QByteArray kFeatures =
    "<feature>"
    "<c name=\"汽车\" tag=\"car\"/><c name=\"公交车\" tag=\"bus\"/><c name=\"卡车\" tag=\"truck\"/>"
    "<c name=\"行人\" tag=\"person\"/>"
    "</feature>";

// The first group takes its second member from an element not named member, through a category
// attribute, and keeps an empty entry for a member with no attribute; bus belongs to both groups,
// and the second group names truck by its tag rather than its name.
const QByteArray kGroups =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<categoryConfig>\n"
    "    <group name=\"机动车\" tag=\"vehicle\" note=\"ignored\">\n"
    "        <member name=\"汽车\"/>\n"
    "        <anything category=\"公交车\"/>\n"
    "        <member/>\n"
    "    </group>\n"
    "    <group name=\"大车\" tag=\"large\">\n"
    "        <member name=\"公交车\"/>\n"
    "        <member name=\"truck\"/>\n"
    "    </group>\n"
    "</categoryConfig>\n";
}

class tst_categorymergexml : public QObject
{
    Q_OBJECT
private slots:
    void loadFailures_data()
    {
        QTest::addColumn<bool>("writeIt");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logText");
        // Every row expects an empty group list and the logged message, with %1 standing for the
        // store's resolved file path.
        QTest::newRow("missing") << false << QByteArray() << "initCategoryMergeXml cannot open file %1";
        QTest::newRow("empty") << true << QByteArray() << "initCategoryMergeXml cannot setContent file";
        QTest::newRow("malformed") << true << QByteArray("<categoryConfig><group>") << "initCategoryMergeXml cannot setContent file";
        // A document nested this deep must be reported as unparseable rather than loaded.
        QTest::newRow("nested 60,000 deep") << true << ConfigFixture::nestedText("categoryConfig", 60000)
                                            << "initCategoryMergeXml cannot setContent file";
        QTest::newRow("wrong root") << true << QByteArray("<merge><group tag=\"vehicle\"><m name=\"汽车\"/></group></merge>")
                                    << "initCategoryMergeXml root element is not categoryConfig: %1";
    }
    void loadFailures()
    {
        QFETCH(bool, writeIt);
        QFETCH(QByteArray, content);
        QFETCH(QString, logText);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"), kFeatures));
        if (writeIt)
            QVERIFY(sandbox.writeFile(kFile, content));
        LogCapture log;
        resetStoresForTest();
        // The path is resolved inside the sandbox even when the file was never written.
        QCOMPARE(gCategoryMergeXml->filePath(), sandbox.filePath(kFile));
        QVERIFY(gCategoryMergeXml->groupList().isEmpty());
        QVERIFY(log.contains(logText.replace(QStringLiteral("%1"), gCategoryMergeXml->filePath())));
        // car is a known tag in the feature file, so an empty result shows that the failed load
        // left no groups to match.
        QCOMPARE(gCategoryMergeXml->mergedTag(QStringLiteral("car")), QString());
    }

    void groupsAndMembers()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, kGroups));
        // Built directly rather than through the global stores, so only the merge file is needed.
        initCategoryMergeXml store;
        QCOMPARE(store.groupList().size(), 2);
        const CategoryMergeInfo *pFirst = store.groupList().at(0);
        QCOMPARE(pFirst->name, QStringLiteral("机动车"));
        QCOMPARE(pFirst->tag, QStringLiteral("vehicle"));
        // The note attribute is dropped, and the element without a name keeps its place as an
        // empty string.
        QCOMPARE(pFirst->members, QStringList({QStringLiteral("汽车"), QStringLiteral("公交车"), QString()}));
        QCOMPARE(store.groupList().at(1)->members, QStringList({QStringLiteral("公交车"), QStringLiteral("truck")}));
    }

    void mergedTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("merged");
        QTest::newRow("member of one group") << "car" << "vehicle";
        QTest::newRow("member under another attribute name") << "bus" << "vehicle";
        // bus is listed under both vehicle and large; vehicle comes first in the file, so its tag
        // is returned.
        QTest::newRow("in two groups: the first wins") << "bus" << "vehicle";
        // The large group lists truck, but members are compared with category names, and the name
        // for truck is in no group.
        QTest::newRow("member written as tag never matches") << "truck" << "";
        QTest::newRow("category in no group") << "person" << "";
        // plane has no name in the feature file, and the empty member of the first group must not
        // match that missing name.
        QTest::newRow("tag of no category, despite an empty member") << "plane" << "";
        QTest::newRow("case-sensitive") << "Car" << "";
    }
    void mergedTag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, merged);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"), kFeatures));
        QVERIFY(sandbox.writeFile(kFile, kGroups));
        resetStoresForTest();
        QCOMPARE(gCategoryMergeXml->mergedTag(tag), merged);
    }

    void shippedGroupNamesExistingCategories()
    {
        TestSandbox sandbox(TestSandbox::ShippedData);
        resetStoresForTest();
        // The shipped merge file holds exactly one group of at least two members, each a name the
        // shipped feature file gives a tag.
        QCOMPARE(gCategoryMergeXml->groupList().size(), 1);
        const CategoryMergeInfo *pGroup = gCategoryMergeXml->groupList().first();
        QVERIFY(pGroup->members.size() >= 2);
        for (const QString &strMember : pGroup->members)
            QVERIFY2(!gFeaturePropertyXml->tagByName(strMember).isEmpty(), qPrintable(strMember));
        QCOMPARE(gCategoryMergeXml->mergedTag(gFeaturePropertyXml->tagByName(pGroup->members.first())), pGroup->tag);
    }
};

QTEST_GUILESS_MAIN(tst_categorymergexml)
#include "tst_categorymergexml.moc"
