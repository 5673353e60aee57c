#pragma once

#include <QRect>
#include <QString>

struct ObjectInfo;

// The two sizes every coordinate conversion needs: the picture in pixels and the scene area
// it is shown in, whose top-left corner is the scene origin (margins around a picture that
// keeps its proportions lie at negative or larger scene coordinates, outside that area).
// Interactive commands take them from the data model; the batch path has no view, so there
// the scene is the picture itself and conversions are exact.
struct SceneGeometry
{
    int iPicWidth = 0;
    int iPicHeight = 0;
    double dSceneWidth = 0.0;
    double dSceneHeight = 0.0;

    // Picture size and the size it is shown at (the view size, or its fitted part when the
    // picture keeps its proportions) as the data model holds them now.
    static SceneGeometry fromDataModel();
    // A scene of the picture's own size: scene units are picture pixels.
    static SceneGeometry pictureOnly(int iWidth, int iHeight);

    // Scene units to picture pixels, truncated toward zero; 0 when a size is 0.
    int sceneToPixelX(double dX) const;
    int sceneToPixelY(double dY) const;
    // Picture pixels to scene units; 0 when a size is 0.
    double pixelToSceneX(int iX) const;
    double pixelToSceneY(int iY) const;
    // A box's picture-pixel rectangle as its annotation file holds it (before clamping): its
    // pixel texts when they are valid, else its scene edges converted. Read with left(),
    // top(), right() and bottom(), which are the edges themselves.
    QRect pixelRect(const ObjectInfo &info) const;
    // A value <= 0 becomes 1, then a value >= the picture size becomes size - 1.
    void clampPixelX(int &iX) const;
    void clampPixelY(int &iY) const;

    // The integer part of a coordinate text ("12", "12.7", " 12 " give 12); a text that is no
    // number gives 0. Values are bounded to +-1e9 so that sums and areas stay in range.
    static int pixelValue(const QString &strText);
    // A scene coordinate text as a number (no number: 0), bounded like pixelValue.
    static double sceneValue(const QString &strText);
};
