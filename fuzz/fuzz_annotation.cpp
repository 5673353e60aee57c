// The annotation file: loading never fails badly, and what the program writes for the boxes
// it read is itself readable and a fixed point: reading the written file and writing it
// again gives the same bytes. The post-processing write (filters, areas and merges of the
// test configuration active) is exercised too; its labels file must be readable.
#include <QDir>

#include "annotation/initsignpicturexml.h"
#include "fuzz/fuzzcase.h"

namespace {
const SceneGeometry kGeometry = SceneGeometry::pictureOnly(640, 480);

// Reads strFile into a new document and writes its boxes for the picture strPicture (mode 0:
// beside it, mode 1: into its folder's process/labels); the written file's path, or empty
// when the file could not be read or nothing was written.
QString rewrite(const QString &strFile, const QString &strPicture, int iMode)
{
    initSignPictureXml document;
    if (!document.loadSignXml(strFile, initSignPictureXml::RawSlot))
        return QString();
    document.copyRawToDest(kGeometry);
    document.destInfo.filePath = strPicture;
    if (!document.createSignXml(iMode, kGeometry))
        return QString();
    FuzzCase::require(document.lastSaveOk(), "the annotation file is written");
    return document.signXmlPath(iMode);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t size)
{
    FuzzCase::useConfigStores();
    const FuzzCase input(QStringLiteral("in/input.xml"), pData, size);
    // The folders the program has made by the time it writes (post-processing makes labels/).
    for (const char *pFolder : {"a", "b", "c/process/labels"})
        QDir().mkpath(input.sandbox().filePath(QString::fromLatin1(pFolder)));

    // The interactive path: the annotation slot converted in place.
    {
        initSignPictureXml document;
        if (document.loadSignXml(input.filePath(), initSignPictureXml::DestSlot))
            document.setDestObjectData(kGeometry);
    }

    // Beside the picture: a fixed point.
    const QString strFirst = rewrite(input.filePath(), input.sandbox().filePath(QStringLiteral("a/p.jpg")), 0);
    if (!strFirst.isEmpty()) {
        const QString strSecond = rewrite(strFirst, input.sandbox().filePath(QStringLiteral("b/p.jpg")), 0);
        FuzzCase::require(!strSecond.isEmpty(), "a written annotation file is read back");
        FuzzCase::require(input.sandbox().readFile(strFirst) == input.sandbox().readFile(strSecond),
                          "a written annotation file is written again unchanged");
    }
    // Post-processing labels (merged tags, which are no categories): readable.
    const QString strLabels = rewrite(input.filePath(), input.sandbox().filePath(QStringLiteral("c/p.jpg")), 1);
    if (!strLabels.isEmpty()) {
        initSignPictureXml document;
        FuzzCase::require(document.loadSignXml(strLabels, initSignPictureXml::RawSlot),
                          "a written labels file is read back");
    }
    return 0;
}
