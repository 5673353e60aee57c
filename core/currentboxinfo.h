#pragma once

#include <QString>

// The record every box on the canvas is born from: filled by its writer, then
// handed to the scene's box builder (myScene::addBox).
struct CurrentBoxInfo
{
    void setTexts(const QString &strName, const QString &strPose, const QString &strTruncated,
                  const QString &strDifficult, const QString &strOccluded)
    {
        name = strName;
        pose = strPose;
        truncated = strTruncated;
        difficult = strDifficult;
        occluded = strOccluded;
    }
    // Scene units, arguments in file order (xmin, ymin, xmax, ymax).
    void setRect(double dXmin, double dYmin, double dXmax, double dYmax)
    {
        xmin = dXmin;
        ymin = dYmin;
        xmax = dXmax;
        ymax = dYmax;
    }
    void setPixels(bool bValid, const QString &strXmin, const QString &strYmin, const QString &strXmax,
                   const QString &strYmax)
    {
        pixelCoordsValid = bValid;
        pixelXmin = strXmin;
        pixelYmin = strYmin;
        pixelXmax = strXmax;
        pixelYmax = strYmax;
    }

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
