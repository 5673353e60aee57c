#pragma once

#include <QString>

// The record every box on the canvas is born from: filled by its writer, then
// handed to the scene's box builder.
struct CurrentBoxInfo
{
    QString name;
    QString pose;
    QString truncated;
    QString difficult;
    QString occluded;
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    bool pixelCoordsValid = false;
    QString pixelXmin;
    QString pixelXmax;
    QString pixelYmin;
    QString pixelYmax;
};
