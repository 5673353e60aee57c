#pragma once

#include <QString>

// One feature category as the feature category file describes it. All six fields are
// texts; the two flags count as set only when they are exactly "true". A new record
// carries the values an absent attribute stands for.
struct FeatureInfo
{
    QString name;
    QString tag;
    QString color = QStringLiteral("#FF0000");
    QString isDisplay = QStringLiteral("true");
    QString isFilter = QStringLiteral("false");
    QString filterarea = QStringLiteral("30*30");
};
