/*
 * Reads the category merge groups from data/featureConfig/categoryMerge.xml in the application
 * folder when constructed, and answers which group tag a box tag is written under. load() keeps
 * one heap-allocated CategoryMergeInfo per child of the categoryConfig root; the object owns these
 * and frees them in its destructor. mergedTag() first turns a tag into a display name through
 * gFeaturePropertyXml, then looks for that name among the group members. The feature category
 * store must therefore exist before any lookup.
 */
#include "config/initcategorymergexml.h"

#include <QDebug>
#include <QDomElement>
#include <QDomNode>

#include "config/initfeaturepropertyxml.h"
#include "core/appfolder.h"
#include "core/operatorreports.h"
#include "core/xmlfile.h"

// Global access point; stays null until an instance is created and assigned.
initCategoryMergeXml *gCategoryMergeXml = nullptr;

initCategoryMergeXml::initCategoryMergeXml(QObject *parent)
    : QObject(parent)
{
    load();
}

initCategoryMergeXml::~initCategoryMergeXml()
{
    qDeleteAll(m_groupList);
}

void initCategoryMergeXml::load()
{
    m_strPath = appFolder() + QStringLiteral("/data/featureConfig/categoryMerge.xml");
    const XmlReadResult result = readXmlFile(m_strPath, m_doc, QStringLiteral("initCategoryMergeXml"));
    // The merge file is only read, never written: it stays as it is for the operator to mend.
    if (result == XmlReadResult::CannotParse || result == XmlReadResult::Unreadable)
        reportToOperator(QStringLiteral("类别合并文件无法读取，请检查: ") + m_strPath);
    // Any result other than Ok, including a missing file, leaves the group list empty, so every
    // mergedTag() lookup returns an empty tag.
    if (result != XmlReadResult::Ok)
        return;
    const QDomElement root = m_doc.documentElement();
    if (root.tagName() != QLatin1String("categoryConfig")) {
        qDebug().noquote() << QStringLiteral("initCategoryMergeXml root element is not categoryConfig: ") + m_strPath;
        return;
    }
    // Each child of the root becomes one group, kept in file order; its children give the member
    // names.
    for (QDomNode groupNode = root.firstChild(); !groupNode.isNull(); groupNode = groupNode.nextSibling()) {
        const QDomElement group = groupNode.toElement();
        auto *pInfo = new CategoryMergeInfo;
        pInfo->name = group.attribute(QStringLiteral("name"));
        pInfo->tag = group.attribute(QStringLiteral("tag"));
        for (QDomNode member = groupNode.firstChild(); !member.isNull(); member = member.nextSibling())
            pInfo->members.append(firstAttributeValue(member.toElement(), QStringLiteral("name")));
        m_groupList.append(pInfo);
    }
}

QString initCategoryMergeXml::mergedTag(const QString &strTag) const
{
    // Without the feature category store no name can be found, so the answer is the empty tag.
    if (!gFeaturePropertyXml)
        return QString();
    const QString strName = gFeaturePropertyXml->nameByTag(strTag);
    // A tag of no category has no name; it must not meet an empty member.
    if (strName.isEmpty())
        return QString();
    // The first group in file order that lists the name wins. If a name appears in two groups, the
    // later group is never used for it.
    for (const CategoryMergeInfo *pInfo : m_groupList) {
        if (pInfo->members.contains(strName))
            return pInfo->tag;
    }
    return QString();
}
