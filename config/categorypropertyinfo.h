#pragma once

#include <QString>

// One record of the category property file: which value of one box attribute
// ("pose", "truncated", "difficult", "occluded") the post-processing filter concerns.
struct CategoryPropertyInfo
{
    QString name;
    QString value;
    QString isFilter;
    QString description;
};
