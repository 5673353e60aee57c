// The journal: loading never fails badly, every entry is found by its own source and copy,
// and a save writes a journal that loads back as the same entries (load -> save -> load).
// A journal of entries only is also read by Qt's stream reader here: the loader (whose fast
// path takes its own layout without an XML reader) must give the same entries, unless the
// input nests deeper than every reader accepts.
#include <QStringList>
#include <QXmlStreamReader>

#include "config/initpicturelistxml.h"
#include "core/xmlfile.h"
#include "fuzz/fuzzcase.h"

namespace {
// The entries as the stream reader sees them, when the root is picturesData and holds
// elements only; empty otherwise (nothing to compare).
QStringList referenceEntries(const QByteArray &data)
{
    QXmlStreamReader reader(data);
    QStringList result;
    int iDepth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The loader refuses deeper input, as every reader of the program does.
            if (iDepth >= kMaxXmlDepth)
                return QStringList();
            if (iDepth == 0 && reader.name() != QLatin1String("picturesData"))
                return QStringList();
            if (iDepth == 1) {
                const QXmlStreamAttributes attributes = reader.attributes();
                for (const char *pName : {"dateTime", "path", "jpgName", "xmlName", "newName", "newNamePath"})
                    result << xmlStorableText(attributes.value(QLatin1String(pName)).toString());
            }
            ++iDepth;
        } else if (token == QXmlStreamReader::EndElement) {
            --iDepth;
        } else if (iDepth == 1 && token != QXmlStreamReader::Characters) {
            return QStringList();
        } else if (iDepth == 1 && (!reader.isWhitespace() || reader.isCDATA())) {
            return QStringList();
        }
    }
    return reader.hasError() ? QStringList() : result;
}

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
    const QStringList reference = referenceEntries(QByteArray(reinterpret_cast<const char *>(pData), int(size)));
    if (!reference.isEmpty())
        FuzzCase::require(entries(first) == reference, "the loader reads what the XML reader reads");
    if (first.pictureList().isEmpty())
        return 0; // nothing to keep: a save is not asked for
    FuzzCase::require(first.saveXml(), "the journal is saved");
    const initPictureListXml second;
    FuzzCase::require(entries(first) == entries(second), "a saved journal loads back unchanged");
    return 0;
}
