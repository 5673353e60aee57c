/*
 * Holds one flag, fixed at construction, that switches the configurable filters and the tag merge
 * on. Each per-box question is answered by consulting the global configuration objects when they
 * exist. createSignXml asks categoryDropped first to obtain the area text, then tooSmall with the
 * clamped size, then attributeDropped, and finally outputTag for the written name.
 */
#include "annotation/processrules.h"

#include <QStringList>

#include "config/initcategorymergexml.h"
#include "config/initcategorypropertyxml.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initsystemconfigxml.h"
#include "core/objectinfo.h"

processRules::processRules(int iMode)
    : m_bActive(iMode == 1 && gSystemConfigXml && gSystemConfigXml->AIUseParm == 1)
{
}

bool processRules::categoryDropped(const QString &strTag, QString *pArea) const
{
    QString strArea;
    bool bDropped = false;
    if (m_bActive && gFeaturePropertyXml)
        bDropped = gFeaturePropertyXml->filterByTag(strTag, strArea);
    if (pArea)
        *pArea = m_bActive ? strArea : QString();
    return bDropped;
}

bool processRules::tooSmall(qint64 iWidth, qint64 iHeight, const QString &strArea) const
{
    // This holds in every mode: a width or height of 0, 1 or 2 pixels drops the box.
    if (iWidth < 3 || iHeight < 3)
        return true;
    if (!m_bActive || strArea.isEmpty())
        return false;
    // Only the products are compared. Example: area "20*30" gives a minimum of 600; a 25 by 20 box
    // (500) is dropped, while a 10 by 100 box (1000) is kept. A non-numeric part reads as 0, which
    // sets no limit.
    const QStringList parts = strArea.split(QLatin1Char('*'));
    if (parts.size() < 2)
        return false;
    // Bounded so that the product cannot overflow.
    const qint64 kBound = 1000000000;
    const qint64 iMinWidth = qBound(-kBound, parts.at(0).toLongLong(), kBound);
    const qint64 iMinHeight = qBound(-kBound, parts.at(1).toLongLong(), kBound);
    return iWidth * iHeight < iMinWidth * iMinHeight;
}

bool processRules::attributeDropped(const ObjectInfo &info) const
{
    if (!m_bActive || !gCategoryPropertyXml)
        return false;
    const QString strTrue = QStringLiteral("true");
    // A box is dropped when any one of its four values is marked as a filter.
    return gCategoryPropertyXml->isFilterFor(QStringLiteral("pose"), info.pose) == strTrue
        || gCategoryPropertyXml->isFilterFor(QStringLiteral("truncated"), info.truncated) == strTrue
        || gCategoryPropertyXml->isFilterFor(QStringLiteral("difficult"), info.difficult) == strTrue
        || gCategoryPropertyXml->isFilterFor(QStringLiteral("occluded"), info.occluded) == strTrue;
}

QString processRules::outputTag(const QString &strTag) const
{
    if (m_bActive && gCategoryMergeXml) {
        const QString strMerged = gCategoryMergeXml->mergedTag(strTag);
        // An empty merge result means no merge, and the tag is kept.
        if (!strMerged.isEmpty())
            return strMerged;
    }
    return strTag;
}
