#include "config/initpicturelistxml.h"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

#include "core/appclock.h"
#include "core/appfolder.h"
#include "core/initdata.h"
#include "core/logwriter.h"
#include "core/xmlfile.h"

initPictureListXml *gPictureListXml = nullptr;

namespace {
// The (folder, name) pairs an entry answers to, each once.
struct EntryKeys
{
    QPair<QString, QString> keys[4];
    int iCount = 0;
    const QPair<QString, QString> *begin() const { return keys; }
    const QPair<QString, QString> *end() const { return keys + iCount; }
};

EntryKeys keysOf(const PictureLogInfo &info)
{
    EntryKeys result;
    for (const QString *pFolder : {&info.path, &info.newNamePath}) {
        for (const QString *pName : {&info.jpgName, &info.newName}) {
            const QPair<QString, QString> key(*pFolder, *pName);
            if (std::find(result.begin(), result.end(), key) == result.end())
                result.keys[result.iCount++] = key;
        }
    }
    return result;
}
}

initPictureListXml::initPictureListXml(QObject *parent)
    : QObject(parent)
{
    load();
}

initPictureListXml::~initPictureListXml()
{
    qDeleteAll(m_pictureList);
}

void initPictureListXml::load()
{
    m_strPath = appFolder() + QStringLiteral("/data/log/pictureConfig.xml");
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("initPictureListXml cannot open file ") + m_strPath;
        return;
    }
    // Read as a stream: a full journal is tens of thousands of elements, which a document
    // tree takes long to build at every start. Each child node of the root is one entry,
    // as in the document tree (elements, comments, instructions, non-blank text); the
    // entries count only when the whole file is well-formed.
    QXmlStreamReader reader(&file);
    QList<PictureLogInfo *> entries;
    QString strRoot;
    int iDepth = 0;
    bool bInText = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const bool bChild = iDepth == 1 && strRoot == QLatin1String("picturesData");
        if (token != QXmlStreamReader::Characters && token != QXmlStreamReader::EntityReference)
            bInText = false;
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (iDepth == 0)
                strRoot = reader.qualifiedName().toString();
            if (bChild) {
                const QXmlStreamAttributes attributes = reader.attributes();
                // A file in another declared encoding can decode to characters XML cannot
                // hold; they are dropped here, so an entry is what the next save writes.
                const auto value = [&attributes](const char *pName) {
                    return xmlStorableText(attributes.value(QLatin1String(pName)).toString());
                };
                auto *pInfo = new PictureLogInfo;
                pInfo->dateTime = value("dateTime");
                pInfo->path = value("path");
                pInfo->jpgName = value("jpgName");
                pInfo->xmlName = value("xmlName");
                pInfo->newName = value("newName");
                pInfo->newNamePath = value("newNamePath");
                entries.append(pInfo);
            }
            ++iDepth;
            break;
        case QXmlStreamReader::EndElement:
            --iDepth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (bChild && !bInText && (!reader.isWhitespace() || reader.isCDATA())) {
                entries.append(new PictureLogInfo);
                bInText = true;
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (bChild)
                entries.append(new PictureLogInfo);
            break;
        default:
            break;
        }
    }
    file.close();
    if (reader.hasError() || strRoot.isEmpty()) {
        qDeleteAll(entries);
        qDebug().noquote() << QStringLiteral("initPictureListXml cannot setContent file");
        qDebug().noquote() << m_strPath + QStringLiteral(": ") + reader.errorString()
                + QStringLiteral(" (line %1, column %2)").arg(reader.lineNumber()).arg(reader.columnNumber());
        return;
    }
    if (strRoot != QLatin1String("picturesData")) {
        qDebug().noquote() << QStringLiteral("initPictureListXml root element is not picturesData: ") + m_strPath;
        return;
    }
    m_pictureList = entries;
    rebuildIndex();
}

void initPictureListXml::indexEntry(PictureLogInfo *pInfo)
{
    for (const Key &key : keysOf(*pInfo)) {
        if (!m_index.contains(key))
            m_index.insert(key, pInfo);
    }
}

void initPictureListXml::unindexEntry(PictureLogInfo *pInfo, int iPosition)
{
    for (const Key &key : keysOf(*pInfo)) {
        const auto it = m_index.find(key);
        if (it == m_index.end() || it.value() != pInfo)
            continue;
        PictureLogInfo *pNext = nullptr;
        for (int i = iPosition + 1; i < m_pictureList.size() && !pNext; ++i) {
            PictureLogInfo *pCandidate = m_pictureList.at(i);
            if ((pCandidate->path == key.first || pCandidate->newNamePath == key.first)
                && (pCandidate->jpgName == key.second || pCandidate->newName == key.second))
                pNext = pCandidate;
        }
        if (pNext)
            it.value() = pNext;
        else
            m_index.erase(it);
    }
}

void initPictureListXml::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_pictureList.size() * 4);
    for (PictureLogInfo *pInfo : qAsConst(m_pictureList))
        indexEntry(pInfo);
}

PictureLogInfo *initPictureListXml::firstMatch(const QString &strFolder, const QString &strName) const
{
    return m_index.value(Key(strFolder, strName), nullptr);
}

bool initPictureListXml::containsPicture(const QString &strFolder, const QString &strName) const
{
    return firstMatch(strFolder, strName) != nullptr;
}

void initPictureListXml::findNewLocation(const QString &strFolder, const QString &strName,
                                         QString &strNewFolder, QString &strNewName) const
{
    strNewFolder.clear();
    strNewName.clear();
    if (const PictureLogInfo *pInfo = firstMatch(strFolder, strName)) {
        strNewFolder = pInfo->newNamePath;
        strNewName = pInfo->newName;
    }
}

QString initPictureListXml::newXmlPath(const QString &strFolder, const QString &strName) const
{
    const PictureLogInfo *pInfo = firstMatch(strFolder, strName);
    if (!pInfo)
        return QString();
    QString strBase = pInfo->newName;
    strBase.chop(3);
    return pInfo->newNamePath + QLatin1Char('/') + strBase + QStringLiteral("xml");
}

void initPictureListXml::findSourcePicture(const QString &strNewFolder, const QString &strNewName,
                                           QString &strFolder, QString &strName) const
{
    strFolder.clear();
    strName.clear();
    // An entry whose copy is (new folder, new name) answers to that pair, so nothing
    // before the pair's first match can be it; the scan starts there.
    PictureLogInfo *pFirst = firstMatch(strNewFolder, strNewName);
    if (!pFirst)
        return;
    if (pFirst->newNamePath == strNewFolder && pFirst->newName == strNewName) {
        strFolder = pFirst->path;
        strName = pFirst->jpgName;
        return;
    }
    for (int i = m_pictureList.indexOf(pFirst) + 1; i < m_pictureList.size(); ++i) {
        const PictureLogInfo *pInfo = m_pictureList.at(i);
        if (pInfo->newNamePath == strNewFolder && pInfo->newName == strNewName) {
            strFolder = pInfo->path;
            strName = pInfo->jpgName;
            return;
        }
    }
}

void initPictureListXml::removePicture(const QString &strFolder, const QString &strName)
{
    if (PictureLogInfo *pInfo = firstMatch(strFolder, strName)) {
        const int iPosition = m_pictureList.indexOf(pInfo);
        unindexEntry(pInfo, iPosition);
        m_pictureList.removeAt(iPosition);
        delete pInfo;
    }
    saveAfterChange();
}

void initPictureListXml::appendCurrentPicture()
{
    if (containsPicture(gInitData->strPicPath, gInitData->strPicName))
        return;
    if (m_pictureList.size() > kMaxEntries) {
        for (int i = 0; i < kTrimCount; ++i)
            delete m_pictureList.takeFirst();
        rebuildIndex();
    }
    auto *pInfo = new PictureLogInfo;
    pInfo->dateTime = appToday().toString(QStringLiteral("yyyy-MM-dd"));
    pInfo->path = gInitData->strPicPath;
    pInfo->jpgName = gInitData->strPicName;
    pInfo->xmlName = gInitData->strXmlName;
    pInfo->newName = gInitData->strResultName;
    pInfo->newNamePath = gInitData->strResultPath;
    m_pictureList.append(pInfo);
    indexEntry(pInfo);
    saveAfterChange();
}

void initPictureListXml::saveAfterChange()
{
    if (m_bDeferSave && m_sinceSave.isValid() && m_sinceSave.elapsed() < kDeferredSaveMs) {
        m_bSavePending = true;
        return;
    }
    m_bSavePending = !saveXml() && m_bDeferSave;
    m_sinceSave.start();
}

void initPictureListXml::beginDeferredSave()
{
    m_bDeferSave = true;
    m_sinceSave.start();
}

bool initPictureListXml::endDeferredSave()
{
    m_bDeferSave = false;
    if (!m_bSavePending)
        return true;
    m_bSavePending = false;
    return saveXml();
}

bool initPictureListXml::saveXml()
{
    const QString strFailText = m_strPath + QStringLiteral(" file open fail ");
    // data/ and data/log/ are made one level at a time; the application folder itself is not.
    const QString strData = appFolder() + QStringLiteral("/data");
    if (!ensureFolder(strData) || !ensureFolder(strData + QStringLiteral("/log")))
        qDebug().noquote() << strData + QStringLiteral("/log cannot be created");

    QByteArray data;
    data.reserve(m_pictureList.size() * 256 + 128);
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setCodec("UTF-8");
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(4);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("picturesData"));
        // Characters XML cannot hold are left out: at a lone surrogate the writer would stop
        // and leave a cut file that no later start could read.
        for (const PictureLogInfo *pInfo : qAsConst(m_pictureList)) {
            writer.writeEmptyElement(QStringLiteral("pictureInfo"));
            writer.writeAttribute(QStringLiteral("dateTime"), xmlStorableText(pInfo->dateTime));
            writer.writeAttribute(QStringLiteral("path"), xmlStorableText(pInfo->path));
            writer.writeAttribute(QStringLiteral("jpgName"), xmlStorableText(pInfo->jpgName));
            writer.writeAttribute(QStringLiteral("xmlName"), xmlStorableText(pInfo->xmlName));
            writer.writeAttribute(QStringLiteral("newName"), xmlStorableText(pInfo->newName));
            writer.writeAttribute(QStringLiteral("newNamePath"), xmlStorableText(pInfo->newNamePath));
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        if (writer.hasError()) {
            qDebug().noquote() << strFailText;
            qDebug().noquote() << m_strPath + QStringLiteral(": the journal text could not be made; the file is kept");
            return false;
        }
    }
    return writeFileAtomically(m_strPath, data, strFailText);
}
