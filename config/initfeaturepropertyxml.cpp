/*
 * Reads data/featureConfig/featureCategory.xml once into a list of category records and answers
 * lookups by display name or by tag with linear scans in file order. load makes one record per
 * child node of the feature root. Each field is taken from the element's attribute or keeps the
 * record's default. load clears m_bValid on a read, root, duplicate or emptiness failure. Records
 * are kept even when the file is marked invalid, so lookups still work on what was read.
 */
#include "config/initfeaturepropertyxml.h"

#include <QDebug>
#include <QDomElement>
#include <QDomNode>
#include <QSet>

#include "core/appfolder.h"
#include "core/xmlfile.h"

initFeaturePropertyXml *gFeaturePropertyXml = nullptr;

initFeaturePropertyXml::initFeaturePropertyXml(QObject *parent)
    : QObject(parent)
{
    load();
}

initFeaturePropertyXml::~initFeaturePropertyXml()
{
    qDeleteAll(m_featureList);
}

void initFeaturePropertyXml::load()
{
    // The flag is set before any check, so each failure below only has to clear it.
    m_bValid = true;
    m_strPath = appFolder() + QStringLiteral("/data/featureConfig/featureCategory.xml");
    if (readXmlFile(m_strPath, m_doc, QStringLiteral("initFeaturePropertyXml")) != XmlReadResult::Ok) {
        m_bValid = false;
        return;
    }
    const QDomElement root = m_doc.documentElement();
    if (root.tagName() != QLatin1String("feature")) {
        m_bValid = false;
        qDebug().noquote() << QStringLiteral("initFeaturePropertyXml root element is not feature: ") + m_strPath;
        return;
    }

    // A repeated name or tag marks the file invalid but is still kept, and because lookups stop at
    // the first match, the earlier record answers. Two non-element children, such as two comments,
    // both keep the default name and tag and so count as a repeat.
    QSet<QString> names;
    QSet<QString> tags;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // A node that is not an element carries no attributes: its record keeps the defaults.
        const QDomElement element = node.toElement();
        auto *pInfo = new FeatureInfo;
        // A missing attribute keeps the record's default, while one that is present but empty
        // replaces it with an empty string.
        pInfo->name = element.attribute(QStringLiteral("name"), pInfo->name);
        pInfo->tag = element.attribute(QStringLiteral("tag"), pInfo->tag);
        pInfo->color = element.attribute(QStringLiteral("color"), pInfo->color);
        pInfo->isDisplay = element.attribute(QStringLiteral("isDisplay"), pInfo->isDisplay);
        pInfo->isFilter = element.attribute(QStringLiteral("isFilter"), pInfo->isFilter);
        pInfo->filterarea = element.attribute(QStringLiteral("filterarea"), pInfo->filterarea);
        if (names.contains(pInfo->name) || tags.contains(pInfo->tag)) {
            m_bValid = false;
            qDebug().noquote() << QStringLiteral("initFeaturePropertyXml repeated category name \"%1\" or tag \"%2\"")
                                      .arg(pInfo->name, pInfo->tag);
        }
        names.insert(pInfo->name);
        tags.insert(pInfo->tag);
        m_featureList.append(pInfo);
    }
    // A feature root with no children is readable, but it is still marked invalid.
    if (m_featureList.isEmpty()) {
        m_bValid = false;
        qDebug().noquote() << QStringLiteral("initFeaturePropertyXml no category in ") + m_strPath;
    }
}

QString initFeaturePropertyXml::colorByName(const QString &strName) const
{
    for (const FeatureInfo *pInfo : m_featureList) {
        if (pInfo->name == strName)
            return pInfo->color;
    }
    // A full colour text: callers put it into style sheets as it is.
    return QStringLiteral("#FF0000");
}

QString initFeaturePropertyXml::tagByName(const QString &strName) const
{
    for (const FeatureInfo *pInfo : m_featureList) {
        if (pInfo->name == strName)
            return pInfo->tag;
    }
    return QString();
}

QString initFeaturePropertyXml::nameByTag(const QString &strTag) const
{
    for (const FeatureInfo *pInfo : m_featureList) {
        if (pInfo->tag == strTag)
            return pInfo->name;
    }
    return QString();
}

bool initFeaturePropertyXml::isKnownName(const QString &strName) const
{
    for (const FeatureInfo *pInfo : m_featureList) {
        if (pInfo->name == strName)
            return true;
    }
    return false;
}

// For example, with no category tagged "xyz", nameOrTag("xyz") gives "xyz" and tagOrName("xyz")
// gives "xyz" back, so an unknown tag survives the round trip.
QString initFeaturePropertyXml::nameOrTag(const QString &strTag) const
{
    for (const FeatureInfo *pInfo : m_featureList) {
        if (pInfo->tag == strTag)
            return pInfo->name;
    }
    return strTag;
}

QString initFeaturePropertyXml::tagOrName(const QString &strName) const
{
    for (const FeatureInfo *pInfo : m_featureList) {
        if (pInfo->name == strName)
            return pInfo->tag;
    }
    return strName;
}

// strFilterArea is cleared first, so a tag that no category has leaves it empty. The isFilter test
// is exact, so "True" or "1" count as false.
bool initFeaturePropertyXml::filterByTag(const QString &strTag, QString &strFilterArea) const
{
    strFilterArea.clear();
    for (const FeatureInfo *pInfo : m_featureList) {
        if (pInfo->tag == strTag) {
            strFilterArea = pInfo->filterarea;
            return pInfo->isFilter == QLatin1String("true");
        }
    }
    return false;
}
