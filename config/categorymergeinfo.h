#pragma once

#include <QString>
#include <QStringList>

// One group of the category merge file: the categories (display names) in members are
// written under the group's tag in post-processing.
struct CategoryMergeInfo
{
    QString name;
    QString tag;
    QStringList members;
};
