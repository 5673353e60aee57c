// The category property file: loading never fails badly, and a save writes back records
// that load as the same list (load -> save -> load -> compare).
#include <QStringList>

#include "config/initcategorypropertyxml.h"
#include "fuzz/fuzzcase.h"

namespace {
QStringList records(const initCategoryPropertyXml &store)
{
    QStringList result;
    for (const CategoryPropertyInfo *pInfo : store.propertyList())
        result << pInfo->name << pInfo->value << pInfo->isFilter << pInfo->description;
    return result;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t size)
{
    const FuzzCase input(QStringLiteral("data/featureConfig/categoryProperty.xml"), pData, size);
    initCategoryPropertyXml first;
    // A value changed through the settings must be what the next start reads.
    if (!first.propertyList().isEmpty() && !first.propertyList().first()->name.isEmpty())
        first.setValueByName(first.propertyList().first()->name, QStringLiteral("1"));
    if (!first.saveXml())
        return 0; // refused: the file could not be read, and it is kept as it was
    initCategoryPropertyXml second;
    FuzzCase::require(records(first) == records(second), "a saved category property file loads back unchanged");
    return 0;
}
