#pragma once

#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QString>

#include "config/categorymergeinfo.h"

// The merge groups of data/featureConfig/categoryMerge.xml, read once in the
// constructor and read-only afterwards.
class initCategoryMergeXml : public QObject
{
    Q_OBJECT
public:
    explicit initCategoryMergeXml(QObject *parent = nullptr);
    ~initCategoryMergeXml() override;

    QString filePath() const { return m_strPath; }
    // The groups in file order; owned by the store.
    const QList<CategoryMergeInfo *> &groupList() const { return m_groupList; }

    // Tag of the first group whose members hold the display name of the category tagged
    // strTag (looked up in the feature category store); empty when no group does.
    QString mergedTag(const QString &strTag) const;

private:
    void load();

    QDomDocument m_doc;
    QString m_strPath;
    QList<CategoryMergeInfo *> m_groupList;
};

extern initCategoryMergeXml *gCategoryMergeXml;
