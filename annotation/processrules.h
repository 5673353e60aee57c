#pragma once

#include <QString>
#include <QtGlobal>

struct ObjectInfo;

// The rules that decide which boxes reach a post-processing labels file and which are cut
// out as crops: the one implementation the annotation writer, the crop cutter and the
// folder operations use. The category, area and attribute filters and the category merge act only
// in mode 1 with the system configuration's AIUseParm exactly 1 ("active"); the 3-pixel
// rule always applies.
class processRules
{
public:
    explicit processRules(int iMode);

    bool isActive() const { return m_bActive; }

    // When active: true when the tag's category is marked isFilter "true". pArea receives
    // the category's filterarea text when active, else the empty text.
    bool categoryDropped(const QString &strTag, QString *pArea) const;
    // Narrower or lower than 3 pixels (always), or, when active and the area text is not
    // empty, smaller than the area "A*B". An area text without "*" sets no limit.
    bool tooSmall(qint64 iWidth, qint64 iHeight, const QString &strArea) const;
    // When active: true when the category property file filters the box's pose,
    // truncated, difficult or occluded value.
    bool attributeDropped(const ObjectInfo &info) const;
    // The tag written for a box: its merged tag when active and one exists, else the tag.
    QString outputTag(const QString &strTag) const;

private:
    bool m_bActive = false;
};
