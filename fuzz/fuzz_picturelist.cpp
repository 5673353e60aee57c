// The journal: loading never fails badly, every entry is found by its own source and copy,
// and a save writes a journal that loads back as the same entries (load -> save -> load).
#include <QStringList>

#include "config/initpicturelistxml.h"
#include "fuzz/fuzzcase.h"

namespace {
QStringList entries(const initPictureListXml &journal)
{
    QStringList result;
    for (const PictureLogInfo *pInfo : journal.pictureList())
        result << pInfo->dateTime << pInfo->path << pInfo->jpgName << pInfo->xmlName << pInfo->newName
               << pInfo->newNamePath;
    return result;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t size)
{
    const FuzzCase input(QStringLiteral("data/log/pictureConfig.xml"), pData, size);
    initPictureListXml first;
    for (const PictureLogInfo *pInfo : first.pictureList()) {
        FuzzCase::require(first.containsPicture(pInfo->path, pInfo->jpgName), "an entry is found by its source");
        FuzzCase::require(first.containsPicture(pInfo->newNamePath, pInfo->newName), "an entry is found by its copy");
    }
    if (first.pictureList().isEmpty())
        return 0; // nothing to keep: a save is not asked for
    FuzzCase::require(first.saveXml(), "the journal is saved");
    const initPictureListXml second;
    FuzzCase::require(entries(first) == entries(second), "a saved journal loads back unchanged");
    return 0;
}
