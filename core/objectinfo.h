#pragma once

#include <QString>

// One box of an annotation: category, attributes and edges, all as texts.
// Edges are in memory order xmin, xmax, ymin, ymax.
struct ObjectInfo
{
    QString name;
    QString pose;
    QString truncated;
    QString difficult;
    QString occluded;
    QString xmin;
    QString xmax;
    QString ymin;
    QString ymax;
    QString pixelXmin;
    QString pixelXmax;
    QString pixelYmin;
    QString pixelYmax;
    bool pixelCoordsValid = false;

    // The record made where a box has no attributes of its own.
    static ObjectInfo defaultObject()
    {
        ObjectInfo info;
        info.pose = QStringLiteral("Unspecified");
        info.truncated = QStringLiteral("0");
        info.difficult = QStringLiteral("0");
        info.occluded = QStringLiteral("0");
        return info;
    }
};
