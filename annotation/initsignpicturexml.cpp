/*
 * Reads VOC annotation XML into the two AnnotationInfo slots and writes the annotation slot back
 * out as a VOC file. Loading walks the root's children, copies the header texts and turns every
 * other child into an ObjectInfo owned by the slot. setDestObjectData or copyRawToDest then
 * converts the edges from picture pixels to scene units while keeping the pixel texts.
 * createSignXml builds a fresh DOM and passes each box through processRules and SceneGeometry
 * (pixel rectangle, clamping, size and attribute filters, tag merge). It then serialises the
 * result to UTF-8 in memory and hands the bytes to replaceFile. Names and file tags are translated
 * both ways through gFeaturePropertyXml when it exists.
 */
#include "annotation/initsignpicturexml.h"

#include <QBuffer>
#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QTextCodec>
#include <QTextStream>

#include "annotation/processrules.h"
#include "core/replacefile.h"
#include "config/initfeaturepropertyxml.h"
#include "core/commonfunc.h"
#include "core/xmlfile.h"

initSignPictureXml *gSignPictureXml = nullptr;

namespace {
// Backslashes count as "/" in the paths of the document.
QString slashed(const QString &strPath)
{
    QString strResult = strPath;
    strResult.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return strResult;
}

QString fileNamePart(const QString &strPath)
{
    const QString strSlashed = slashed(strPath);
    // With no separator lastIndexOf gives -1, so mid(0) returns the whole text: "a.jpg" stays
    // "a.jpg", and "d:\p\a.jpg" gives "a.jpg".
    return strSlashed.mid(strSlashed.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPart(const QString &strPath)
{
    const QString strSlashed = slashed(strPath);
    const int iSlash = strSlashed.lastIndexOf(QLatin1Char('/'));
    // With no separator the folder part is empty, not ".".
    return iSlash < 0 ? QString() : strSlashed.left(iSlash);
}

// A tag that no category has stays the box's name, and is written back as it was read.
QString nameOrTag(const QString &strTag)
{
    // Without a feature file, names pass through unchanged in both directions.
    return gFeaturePropertyXml ? gFeaturePropertyXml->nameOrTag(strTag) : strTag;
}

QString tagOrName(const QString &strName)
{
    return gFeaturePropertyXml ? gFeaturePropertyXml->tagOrName(strName) : strName;
}

bool isKnownName(const QString &strName)
{
    // Without a feature file no name is known, so mode 1 writes no box and unknownCategoryCount
    // counts every named box.
    return gFeaturePropertyXml && gFeaturePropertyXml->isKnownName(strName);
}

// An element holding one text; an empty text still gives a start and an end tag.
void appendTextElement(QDomDocument &doc, QDomElement &parent, const QString &strTag, const QString &strText)
{
    QDomElement element = doc.createElement(strTag);
    element.appendChild(doc.createTextNode(strText));
    parent.appendChild(element);
}
}

initSignPictureXml::initSignPictureXml(QObject *parent)
    : QObject(parent)
{
}

initSignPictureXml::~initSignPictureXml() = default;

bool initSignPictureXml::loadSignXml(const QString &strFile, int iSlot)
{
    // Any slot other than 0 or 1 is refused before the file is opened.
    if (iSlot != DestSlot && iSlot != RawSlot) {
        qDebug() << "initSignPictureXml::loadSignXml no such slot" << iSlot;
        return false;
    }
    // A file that cannot be parsed, or nests deeper than any annotation file, is unreadable.
    QDomDocument doc;
    if (readXmlFile(strFile, doc, QStringLiteral("initSignPictureXml::loadSignXml")) != XmlReadResult::Ok)
        return false;

    const QDomElement root = doc.documentElement();
    // A well-formed file with another root counts as read but empty: it answers true and leaves
    // the slot as it was.
    if (root.tagName() != QLatin1String("annotation"))
        return true;

    // Nothing is cleared here. Boxes are appended to what the slot already holds, and header
    // fields change only when the file names them, so callers clear the slot first to hold a
    // single file.
    AnnotationInfo &slot = (iSlot == DestSlot) ? destInfo : rawInfo;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QString strName = node.nodeName();
        // createSignXml writes fixed content for these header parts, so their read values are
        // dropped.
        if (strName == QLatin1String("folder") || strName == QLatin1String("source")
            || strName == QLatin1String("owner") || strName == QLatin1String("segmented")) {
            continue;
        }
        if (strName == QLatin1String("filename")) {
            // The filename text, not a full path, becomes filePath.
            slot.filePath = node.toElement().text();
        } else if (strName == QLatin1String("size")) {
            const QDomElement size = node.toElement();
            // A missing width, height or depth element yields an empty text.
            slot.width = size.firstChildElement(QStringLiteral("width")).text();
            slot.height = size.firstChildElement(QStringLiteral("height")).text();
            slot.depth = size.firstChildElement(QStringLiteral("depth")).text();
        } else {
            // Every remaining child, whatever its name, is read as a box and appended.
            slot.objects.append(readObject(node.toElement()));
        }
    }
    return true;
}

ObjectInfo *initSignPictureXml::readObject(const QDomElement &element)
{
    // Starting from the default record lets missing or empty elements keep the default values; the
    // caller owns the returned record.
    ObjectInfo *pInfo = new ObjectInfo(ObjectInfo::defaultObject());
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("bndbox")) {
            // Edges are kept as the file's texts, unparsed; other tags are ignored, and a repeated
            // edge keeps the last value.
            for (QDomElement edge = child.firstChildElement(); !edge.isNull(); edge = edge.nextSiblingElement()) {
                const QString strEdge = edge.tagName();
                if (strEdge == QLatin1String("xmin"))
                    pInfo->xmin = edge.text();
                else if (strEdge == QLatin1String("ymin"))
                    pInfo->ymin = edge.text();
                else if (strEdge == QLatin1String("xmax"))
                    pInfo->xmax = edge.text();
                else if (strEdge == QLatin1String("ymax"))
                    pInfo->ymax = edge.text();
            }
            continue;
        }
        const QString strText = child.text();
        // An empty text is skipped so that it does not overwrite the default.
        if (strText.isEmpty())
            continue;
        if (strTag == QLatin1String("name"))
            pInfo->name = strText;
        else if (strTag == QLatin1String("pose"))
            pInfo->pose = strText;
        else if (strTag == QLatin1String("truncated"))
            pInfo->truncated = strText;
        else if (strTag == QLatin1String("difficult"))
            pInfo->difficult = strText;
        else if (strTag == QLatin1String("occluded"))
            pInfo->occluded = strText;
    }
    return pInfo;
}

void initSignPictureXml::clearDestObject()
{
    destInfo.clearObjects();
}

void initSignPictureXml::clearRawObject()
{
    rawInfo.clearObjects();
}

void initSignPictureXml::setDestObjectData()
{
    setDestObjectData(SceneGeometry::fromDataModel());
}

void initSignPictureXml::setDestObjectData(const SceneGeometry &geometry)
{
    for (ObjectInfo *pInfo : qAsConst(destInfo.objects)) {
        // Records must come straight from loadSignXml: the current edge texts are taken as pixels
        // and overwritten with scene values, so a second call would scale the converted values
        // again.
        pInfo->name = nameOrTag(pInfo->name);
        // The pixel texts are saved before the edges below are overwritten.
        pInfo->pixelXmin = pInfo->xmin;
        pInfo->pixelXmax = pInfo->xmax;
        pInfo->pixelYmin = pInfo->ymin;
        pInfo->pixelYmax = pInfo->ymax;
        // Example: for a picture 1000 pixels wide shown 500 wide, xmin "200" becomes scene 100;
        // text that does not parse counts as pixel 0.
        pInfo->xmin = commonFunc::numberText(geometry.pixelToSceneX(SceneGeometry::pixelValue(pInfo->pixelXmin)));
        pInfo->xmax = commonFunc::numberText(geometry.pixelToSceneX(SceneGeometry::pixelValue(pInfo->pixelXmax)));
        pInfo->ymin = commonFunc::numberText(geometry.pixelToSceneY(SceneGeometry::pixelValue(pInfo->pixelYmin)));
        pInfo->ymax = commonFunc::numberText(geometry.pixelToSceneY(SceneGeometry::pixelValue(pInfo->pixelYmax)));
        pInfo->pixelCoordsValid = true;
    }
}

void initSignPictureXml::copyRawToDest()
{
    copyRawToDest(SceneGeometry::fromDataModel());
}

void initSignPictureXml::copyRawToDest(const SceneGeometry &geometry)
{
    // Header fields are overwritten, but destInfo.objects is not cleared, so the converted raw
    // boxes are appended after any boxes already there; the raw records themselves stay untouched.
    destInfo.filePath = rawInfo.filePath;
    destInfo.width = rawInfo.width;
    destInfo.height = rawInfo.height;
    destInfo.depth = rawInfo.depth;
    for (const ObjectInfo *pRaw : qAsConst(rawInfo.objects)) {
        ObjectInfo *pInfo = new ObjectInfo;
        // A fresh record: only the name, the four attributes and the edges come from the raw box;
        // other fields keep what ObjectInfo's default constructor gives.
        pInfo->name = nameOrTag(pRaw->name);
        pInfo->pose = pRaw->pose;
        pInfo->truncated = pRaw->truncated;
        pInfo->difficult = pRaw->difficult;
        pInfo->occluded = pRaw->occluded;
        pInfo->xmin = commonFunc::numberText(geometry.pixelToSceneX(SceneGeometry::pixelValue(pRaw->xmin)));
        pInfo->xmax = commonFunc::numberText(geometry.pixelToSceneX(SceneGeometry::pixelValue(pRaw->xmax)));
        pInfo->ymin = commonFunc::numberText(geometry.pixelToSceneY(SceneGeometry::pixelValue(pRaw->ymin)));
        pInfo->ymax = commonFunc::numberText(geometry.pixelToSceneY(SceneGeometry::pixelValue(pRaw->ymax)));
        pInfo->pixelXmin = pRaw->xmin;
        pInfo->pixelXmax = pRaw->xmax;
        pInfo->pixelYmin = pRaw->ymin;
        pInfo->pixelYmax = pRaw->ymax;
        pInfo->pixelCoordsValid = true;
        destInfo.objects.append(pInfo);
    }
}

void initSignPictureXml::addDestObject(const ObjectInfo &box)
{
    ObjectInfo *pInfo = new ObjectInfo(box);
    // Six significant digits: 123.456789 becomes "123.457", 1234567 becomes "1.23457e+06", and a
    // non-numeric edge becomes "0".
    pInfo->xmin = QString::number(box.xmin.toDouble(), 'g', 6);
    pInfo->xmax = QString::number(box.xmax.toDouble(), 'g', 6);
    pInfo->ymin = QString::number(box.ymin.toDouble(), 'g', 6);
    pInfo->ymax = QString::number(box.ymax.toDouble(), 'g', 6);
    destInfo.objects.append(pInfo);
}

int initSignPictureXml::destObjectCount() const
{
    return destInfo.objects.size();
}

int initSignPictureXml::unknownCategoryCount() const
{
    int iCount = 0;
    for (const ObjectInfo *pInfo : qAsConst(destInfo.objects)) {
        // Unnamed boxes are not counted; createSignXml skips them in every mode.
        if (!pInfo->name.isEmpty() && !isKnownName(pInfo->name))
            ++iCount;
    }
    return iCount;
}

QString initSignPictureXml::signXmlPath(int iMode) const
{
    // Mode 1 writes into the picture's folder under process/labels, using the annotation name of
    // the file name alone, so "/p/a.jpg" lands in "/p/process/labels/". Every other mode uses the
    // annotation name of the full path.
    if (iMode == 1) {
        return folderPart(destInfo.filePath) + QStringLiteral("/process/labels/")
            + commonFunc::annotationNameOf(fileNamePart(destInfo.filePath));
    }
    return commonFunc::annotationNameOf(destInfo.filePath);
}

bool initSignPictureXml::createSignXml(int iMode)
{
    return createSignXml(iMode, SceneGeometry::fromDataModel());
}

bool initSignPictureXml::createSignXml(int iMode, const SceneGeometry &geometry)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("annotation"));
    appendTextElement(doc, root, QStringLiteral("folder"), QStringLiteral("VOC2007"));
    // Only the file-name part of filePath is written.
    appendTextElement(doc, root, QStringLiteral("filename"), fileNamePart(destInfo.filePath));

    QDomElement source = doc.createElement(QStringLiteral("source"));
    appendTextElement(doc, source, QStringLiteral("database"), QStringLiteral("The VUR Database"));
    appendTextElement(doc, source, QStringLiteral("annotation"), QStringLiteral("PASCAL VOC2007"));
    appendTextElement(doc, source, QStringLiteral("image"), QStringLiteral("flickr"));
    appendTextElement(doc, source, QStringLiteral("flickrid"), QStringLiteral("12345678"));
    root.appendChild(source);

    QDomElement owner = doc.createElement(QStringLiteral("owner"));
    appendTextElement(doc, owner, QStringLiteral("flickrid"), QStringLiteral("12345678"));
    appendTextElement(doc, owner, QStringLiteral("name"), QStringLiteral("VUR"));
    root.appendChild(owner);

    QDomElement size = doc.createElement(QStringLiteral("size"));
    appendTextElement(doc, size, QStringLiteral("width"), destInfo.width);
    appendTextElement(doc, size, QStringLiteral("height"), destInfo.height);
    appendTextElement(doc, size, QStringLiteral("depth"), destInfo.depth);
    root.appendChild(size);

    // The segmented element is written empty; apart from filename and size, the header is fixed
    // text.
    root.appendChild(doc.createElement(QStringLiteral("segmented")));

    // The rules are inactive unless mode is 1 and AIUseParm is 1, so mode 0 applies only the
    // 3-pixel rule.
    const processRules rules(iMode);
    bool bWritten = false;
    for (const ObjectInfo *pInfo : qAsConst(destInfo.objects)) {
        if (pInfo->name.isEmpty())
            continue;
        // Post-processing output holds categories only; the operator's own file (mode 0)
        // keeps a box whose tag no category has, under that tag.
        if (iMode == 1 && !isKnownName(pInfo->name))
            continue;
        // Filters and merges work on the file tag, not on the display name.
        const QString strTag = tagOrName(pInfo->name);
        QString strArea;
        // strArea comes back empty when the rules are inactive.
        if (rules.categoryDropped(strTag, &strArea))
            continue;

        // Boxes with pixel texts keep those exact values; the others are scaled from scene units
        // and truncated.
        const QRect pixels = geometry.pixelRect(*pInfo);
        int iXmin = pixels.left();
        int iXmax = pixels.right();
        int iYmin = pixels.top();
        int iYmax = pixels.bottom();
        // Edges at or below 0 become 1, and edges at or beyond the picture size become size minus
        // 1: for width 640, xmin -5 becomes 1 and xmax 700 becomes 639.
        geometry.clampPixelX(iXmin);
        geometry.clampPixelX(iXmax);
        geometry.clampPixelY(iYmin);
        geometry.clampPixelY(iYmax);

        // qint64 keeps the difference of two ints from overflowing. The size is measured after
        // clamping, so a box lying mostly outside the picture can fall under 3 pixels and be
        // dropped.
        if (rules.tooSmall(qint64(iXmax) - iXmin, qint64(iYmax) - iYmin, strArea))
            continue;
        if (rules.attributeDropped(*pInfo))
            continue;

        QDomElement object = doc.createElement(QStringLiteral("object"));
        // With active rules the merged tag is written; otherwise the tag itself.
        appendTextElement(doc, object, QStringLiteral("name"), rules.outputTag(strTag));
        appendTextElement(doc, object, QStringLiteral("pose"), pInfo->pose);
        appendTextElement(doc, object, QStringLiteral("truncated"), pInfo->truncated);
        appendTextElement(doc, object, QStringLiteral("difficult"), pInfo->difficult);
        appendTextElement(doc, object, QStringLiteral("occluded"), pInfo->occluded);
        QDomElement bndbox = doc.createElement(QStringLiteral("bndbox"));
        appendTextElement(doc, bndbox, QStringLiteral("xmin"), QString::number(iXmin));
        appendTextElement(doc, bndbox, QStringLiteral("ymin"), QString::number(iYmin));
        appendTextElement(doc, bndbox, QStringLiteral("xmax"), QString::number(iXmax));
        appendTextElement(doc, bndbox, QStringLiteral("ymax"), QString::number(iYmax));
        object.appendChild(bndbox);
        root.appendChild(object);
        bWritten = true;
    }

    // In mode 1 with no surviving box nothing is written and any earlier labels file is left in
    // place; mode 0 writes a file with the header alone.
    if (!bWritten && iMode == 1)
        return false;

    doc.appendChild(root);
    // Serialised into memory first: the stream flushes at every line end.
    QByteArray text;
    {
        QTextStream stream(&text, QIODevice::WriteOnly);
        stream.setCodec(QTextCodec::codecForName("utf-8"));
        // Indent of 4, encoded through the stream's UTF-8 codec.
        doc.save(stream, 4, QDomNode::EncodingFromTextStream);
    }
    // The outcome is kept for lastSaveOk only; this call answers true even when the save failed.
    m_bLastSaveOk = saveDocument(signXmlPath(iMode), text, iMode);
    return true;
}

bool initSignPictureXml::saveDocument(const QString &strPath, const QByteArray &text, int iMode)
{
    // Replaced in one step: a failed write leaves the previous file whole. The labels files
    // of post-processing are regenerated by every run and skip the flush to the disk.
    QString strError;
    if (replaceFile::write(strPath, text, iMode == 1 ? replaceFile::Unsynced : replaceFile::Synced, &strError))
        return true;
    // Both the path and replaceFile's error text are logged; the caller sees only false.
    qDebug().noquote() << strPath + QStringLiteral(" file open fail ");
    qDebug() << "initSignPictureXml::createSignXml" << strPath << strError;
    return false;
}
