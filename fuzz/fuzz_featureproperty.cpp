// The feature category file (read-only): loading never fails badly, and a file found
// valid answers every lookup with its own record (names and tags are unique).
#include "config/initfeaturepropertyxml.h"
#include "fuzz/fuzzcase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t size)
{
    const FuzzCase input(QStringLiteral("data/featureConfig/featureCategory.xml"), pData, size);
    const initFeaturePropertyXml store;
    if (!store.isValid())
        return 0;
    FuzzCase::require(!store.featureList().isEmpty(), "a valid file holds a category");
    for (const FeatureInfo *pInfo : store.featureList()) {
        FuzzCase::require(store.tagByName(pInfo->name) == pInfo->tag, "a name finds its own tag");
        FuzzCase::require(store.nameByTag(pInfo->tag) == pInfo->name, "a tag finds its own name");
        FuzzCase::require(store.colorByName(pInfo->name) == pInfo->color, "a name finds its own colour");
        QString strArea;
        const bool bFilter = store.filterByTag(pInfo->tag, strArea);
        FuzzCase::require(bFilter == (pInfo->isFilter == QLatin1String("true")) && strArea == pInfo->filterarea,
                          "a tag finds its own filter");
    }
    return 0;
}
