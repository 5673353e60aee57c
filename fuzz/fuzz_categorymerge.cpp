// The category merge file (read-only), against the feature categories of the test
// configuration: loading never fails badly, and every category merges into the first group
// that lists it.
#include "config/initcategorymergexml.h"
#include "config/initfeaturepropertyxml.h"
#include "fuzz/fuzzcase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t size)
{
    FuzzCase::useConfigStores();
    const FuzzCase input(QStringLiteral("data/featureConfig/categoryMerge.xml"), pData, size);
    const initCategoryMergeXml store;
    for (const FeatureInfo *pFeature : gFeaturePropertyXml->featureList()) {
        QString strExpected;
        for (const CategoryMergeInfo *pGroup : store.groupList()) {
            if (pGroup->members.contains(pFeature->name)) {
                strExpected = pGroup->tag;
                break;
            }
        }
        FuzzCase::require(store.mergedTag(pFeature->tag) == strExpected, "a category merges into its first group");
    }
    FuzzCase::require(store.mergedTag(QStringLiteral("no such tag")).isEmpty(), "an unknown tag merges nowhere");
    return 0;
}
