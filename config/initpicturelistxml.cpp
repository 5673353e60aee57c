#include "config/initpicturelistxml.h"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

#include "core/appclock.h"
#include "core/appfolder.h"
#include "core/initdata.h"
#include "core/logwriter.h"
#include "core/xmlfile.h"

initPictureListXml *gPictureListXml = nullptr;

namespace {
// The (folder, name) pairs an entry answers to, each once.
QVector<QPair<QString, QString>> keysOf(const PictureLogInfo &info)
{
    QVector<QPair<QString, QString>> keys;
    for (const QString *pFolder : {&info.path, &info.newNamePath}) {
        for (const QString *pName : {&info.jpgName, &info.newName}) {
            const QPair<QString, QString> key(*pFolder, *pName);
            if (!keys.contains(key))
                keys.append(key);
        }
    }
    return keys;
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
    // The document is only needed while the entries are read.
    QDomDocument doc;
    if (readXmlFile(m_strPath, doc, QStringLiteral("initPictureListXml")) != XmlReadResult::Ok)
        return;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("picturesData")) {
        qDebug().noquote() << QStringLiteral("initPictureListXml root element is not picturesData: ") + m_strPath;
        return;
    }
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        auto *pInfo = new PictureLogInfo;
        pInfo->dateTime = element.attribute(QStringLiteral("dateTime"));
        pInfo->path = element.attribute(QStringLiteral("path"));
        pInfo->jpgName = element.attribute(QStringLiteral("jpgName"));
        pInfo->xmlName = element.attribute(QStringLiteral("xmlName"));
        pInfo->newName = element.attribute(QStringLiteral("newName"));
        pInfo->newNamePath = element.attribute(QStringLiteral("newNamePath"));
        m_pictureList.append(pInfo);
    }
    rebuildIndex();
}

void initPictureListXml::indexEntry(PictureLogInfo *pInfo)
{
    for (const Key &key : keysOf(*pInfo))
        m_index[key].append(pInfo);
}

void initPictureListXml::unindexEntry(PictureLogInfo *pInfo)
{
    for (const Key &key : keysOf(*pInfo)) {
        auto it = m_index.find(key);
        if (it == m_index.end())
            continue;
        it->removeOne(pInfo);
        if (it->isEmpty())
            m_index.erase(it);
    }
}

void initPictureListXml::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_pictureList.size() * 2);
    for (PictureLogInfo *pInfo : qAsConst(m_pictureList))
        indexEntry(pInfo);
}

PictureLogInfo *initPictureListXml::firstMatch(const QString &strFolder, const QString &strName) const
{
    const auto it = m_index.constFind(Key(strFolder, strName));
    if (it == m_index.constEnd() || it->isEmpty())
        return nullptr;
    return it->first();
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
    // Every entry whose copy is (new folder, new name) is filed under that pair; the
    // first of them, in list order, whose copy really is it answers.
    const auto it = m_index.constFind(Key(strNewFolder, strNewName));
    if (it == m_index.constEnd())
        return;
    for (const PictureLogInfo *pInfo : *it) {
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
        unindexEntry(pInfo);
        m_pictureList.removeOne(pInfo);
        delete pInfo;
    }
    saveXml();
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
    saveXml();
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
        for (const PictureLogInfo *pInfo : qAsConst(m_pictureList)) {
            writer.writeEmptyElement(QStringLiteral("pictureInfo"));
            writer.writeAttribute(QStringLiteral("dateTime"), pInfo->dateTime);
            writer.writeAttribute(QStringLiteral("path"), pInfo->path);
            writer.writeAttribute(QStringLiteral("jpgName"), pInfo->jpgName);
            writer.writeAttribute(QStringLiteral("xmlName"), pInfo->xmlName);
            writer.writeAttribute(QStringLiteral("newName"), pInfo->newName);
            writer.writeAttribute(QStringLiteral("newNamePath"), pInfo->newNamePath);
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        // Characters XML cannot hold are left out rather than making the file unreadable.
        if (writer.hasError())
            qDebug().noquote() << m_strPath + QStringLiteral(": characters that XML cannot hold were left out");
    }
    return writeFileAtomically(m_strPath, data, strFailText);
}
