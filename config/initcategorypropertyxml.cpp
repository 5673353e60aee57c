/*
 * Loads the category property records of data/featureConfig/categoryProperty.xml into a list and
 * keeps the parsed document beside it, so edits reach both and a save writes the document back.
 * Lookups scan the list in file order and return the first match. setValueByName and addRecord
 * change only memory, so saveXml must follow for the file to change. A file that could not be
 * parsed or read sets m_bUnreadable, and then addRecord and saveXml refuse. Any other failed read
 * leaves the list empty, and addRecord can still start a document.
 */
#include "config/initcategorypropertyxml.h"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QDomElement>
#include <QDomNode>
#include <QTextStream>

#include "core/appfolder.h"
#include "core/operatorreports.h"
#include "core/xmlfile.h"

initCategoryPropertyXml *gCategoryPropertyXml = nullptr;

initCategoryPropertyXml::initCategoryPropertyXml(QObject *parent)
    : QObject(parent)
{
    load();
}

initCategoryPropertyXml::~initCategoryPropertyXml()
{
    qDeleteAll(m_propertyList);
}

void initCategoryPropertyXml::load()
{
    m_strPath = appFolder() + QStringLiteral("/data/featureConfig/categoryProperty.xml");
    const XmlReadResult result = readXmlFile(m_strPath, m_doc, QStringLiteral("initCategoryPropertyXml"));
    // Only these two results mark the file unreadable. The document is then emptied, so nothing
    // read from the bad file stays in memory.
    if (result == XmlReadResult::CannotParse || result == XmlReadResult::Unreadable) {
        // Never saved over (saveXml refuses), so the operator can mend it.
        reportToOperator(QStringLiteral("类别属性文件无法读取，请检查: ") + m_strPath);
        m_bUnreadable = true;
        m_doc = QDomDocument();
        return;
    }
    // Any other failed read leaves m_bUnreadable false and the list empty. addRecord may then
    // still give the document a system root, and saveXml may write it.
    if (result != XmlReadResult::Ok)
        return;
    const QDomElement root = m_doc.documentElement();
    if (root.tagName() != QLatin1String("system")) {
        qDebug().noquote() << QStringLiteral("initCategoryPropertyXml root element is not system: ") + m_strPath;
        return;
    }
    // Every child node becomes a record, in document order. A node that is not an element gives a
    // record with all four fields empty, because a null element returns empty attributes.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        auto *pInfo = new CategoryPropertyInfo;
        pInfo->name = element.attribute(QStringLiteral("name"));
        pInfo->value = element.attribute(QStringLiteral("value"));
        pInfo->isFilter = element.attribute(QStringLiteral("isFilter"));
        pInfo->description = element.attribute(QStringLiteral("description"));
        m_propertyList.append(pInfo);
    }
}

// Both the name and the value must match, so one name can carry a different isFilter for each
// value.
QString initCategoryPropertyXml::isFilterFor(const QString &strName, const QString &strValue) const
{
    for (const CategoryPropertyInfo *pInfo : m_propertyList) {
        if (pInfo->name == strName && pInfo->value == strValue)
            return pInfo->isFilter;
    }
    return QString();
}

QString initCategoryPropertyXml::valueByName(const QString &strName) const
{
    for (const CategoryPropertyInfo *pInfo : m_propertyList) {
        if (pInfo->name == strName)
            return pInfo->value;
    }
    return QString();
}

void initCategoryPropertyXml::setValueByName(const QString &strName, const QString &strValue)
{
    // Only the first record with this name changes; a later record with the same name keeps its
    // old value.
    for (CategoryPropertyInfo *pInfo : m_propertyList) {
        if (pInfo->name == strName) {
            pInfo->value = strValue;
            break;
        }
    }
    // A document without a system root is left untouched, because there is no element to update.
    const QDomElement root = m_doc.documentElement();
    if (root.tagName() != QLatin1String("system"))
        return;
    // The element changed is the one the record above was read from: the first child
    // whose name attribute matches, so the document and the records never disagree.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        QDomElement element = node.toElement();
        if (!element.isNull() && element.attribute(QStringLiteral("name")) == strName) {
            element.setAttribute(QStringLiteral("value"), strValue);
            return;
        }
    }
}

bool initCategoryPropertyXml::hasRecord(const QString &strName) const
{
    for (const CategoryPropertyInfo *pInfo : m_propertyList) {
        if (pInfo->name == strName)
            return true;
    }
    return false;
}

// No duplicate check is made. A second record with an existing name is appended to both the list
// and the document, and lookups keep answering with the earlier one.
bool initCategoryPropertyXml::addRecord(const QString &strName, const QString &strValue, const QString &strIsFilter)
{
    if (m_bUnreadable) {
        qDebug().noquote() << QStringLiteral("initCategoryPropertyXml cannot add the record ") + strName
                + QStringLiteral(": ") + m_strPath + QStringLiteral(" could not be read at start");
        return false;
    }
    QDomElement root = m_doc.documentElement();
    // An empty document, as after a failed read that did not mark the file unreadable, gets its
    // system root here, so the next save writes a complete file.
    if (root.isNull()) {
        root = m_doc.createElement(QStringLiteral("system"));
        m_doc.appendChild(root);
    } else if (root.tagName() != QLatin1String("system")) {
        qDebug().noquote() << QStringLiteral("initCategoryPropertyXml cannot add the record ") + strName
                + QStringLiteral(": the root element is not system: ") + m_strPath;
        return false;
    }
    QDomElement element = m_doc.createElement(QStringLiteral("property"));
    element.setAttribute(QStringLiteral("name"), strName);
    element.setAttribute(QStringLiteral("value"), strValue);
    element.setAttribute(QStringLiteral("isFilter"), strIsFilter);
    element.setAttribute(QStringLiteral("description"), QString());
    root.appendChild(element);

    // The record goes last in the list, as the element goes last under the root, so list order and
    // document order stay alike.
    auto *pInfo = new CategoryPropertyInfo;
    pInfo->name = strName;
    pInfo->value = strValue;
    pInfo->isFilter = strIsFilter;
    m_propertyList.append(pInfo);
    return true;
}

bool initCategoryPropertyXml::saveXml()
{
    const QString strFailText = QStringLiteral("initCategoryPropertyXml::saveXml cannot open file ") + m_strPath;
    if (m_bUnreadable) {
        // Writing the empty document would replace a file the operator can still mend.
        qDebug().noquote() << strFailText;
        qDebug().noquote() << m_strPath + QStringLiteral(": kept as it is, it could not be read at start");
        return false;
    }
    // The text is built in a buffer first, so nothing reaches the file until writeFileAtomically
    // gets the complete text.
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QTextStream stream(&buffer);
        stream.setCodec("utf-8");
        // The output uses an indent of four spaces. EncodingFromTextStream lets the stream's UTF-8
        // codec decide the encoding that is written.
        m_doc.save(stream, 4, QDomNode::EncodingFromTextStream);
        stream.flush();
    }
    // A document with no nodes serialises to nothing. The declaration alone is written instead, so
    // the file is not left empty.
    if (data.isEmpty())
        data = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    return writeFileAtomically(m_strPath, data, strFailText);
}
