/*
 * Converts box edges between picture pixels and scene units by linear scaling with the picture and
 * scene sizes, and parses edge texts as numbers. Values coming from text or from scene coordinates
 * are made finite and bounded to plus or minus 1e9 before use, and pixel results are truncated
 * toward zero. pixelRect prefers a box's pixel texts when it has them, and the clamp functions
 * pull edges inside the picture.
 */
#include "annotation/scenegeometry.h"

#include <QtGlobal>

#include <cmath>

#include "core/initdata.h"
#include "core/objectinfo.h"

namespace {
const double kCoordinateBound = 1.0e9;

double bounded(double dValue)
{
    // NaN and infinities become 0.
    if (!std::isfinite(dValue))
        return 0.0;
    return qBound(-kCoordinateBound, dValue, kCoordinateBound);
}

int truncated(double dValue)
{
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::trunc(bounded(dValue)));
}
}

SceneGeometry SceneGeometry::fromDataModel()
{
    SceneGeometry geometry;
    geometry.iPicWidth = gInitData->iPicWidth;
    geometry.iPicHeight = gInitData->iPicHeight;
    const QSize shown = gInitData->shownPictureSize();
    geometry.dSceneWidth = shown.width();
    geometry.dSceneHeight = shown.height();
    return geometry;
}

SceneGeometry SceneGeometry::pictureOnly(int iWidth, int iHeight)
{
    SceneGeometry geometry;
    geometry.iPicWidth = iWidth;
    geometry.iPicHeight = iHeight;
    geometry.dSceneWidth = iWidth;
    geometry.dSceneHeight = iHeight;
    return geometry;
}

int SceneGeometry::sceneToPixelX(double dX) const
{
    // A scene of zero size maps everything to 0 instead of dividing by zero.
    if (dSceneWidth == 0.0)
        return 0;
    // Example: picture 1000 wide, scene 500 wide, x 100.6 gives 1000*100.6/500 = 201.2, truncated
    // to 201.
    return truncated(iPicWidth * bounded(dX) / dSceneWidth);
}

int SceneGeometry::sceneToPixelY(double dY) const
{
    if (dSceneHeight == 0.0)
        return 0;
    return truncated(iPicHeight * bounded(dY) / dSceneHeight);
}

double SceneGeometry::pixelToSceneX(int iX) const
{
    if (iPicWidth == 0)
        return 0.0;
    // The result is a double, neither rounded nor bounded.
    return dSceneWidth * iX / iPicWidth;
}

double SceneGeometry::pixelToSceneY(int iY) const
{
    if (iPicHeight == 0)
        return 0.0;
    return dSceneHeight * iY / iPicHeight;
}

QRect SceneGeometry::pixelRect(const ObjectInfo &info) const
{
    // A QRect built from two corners keeps them as given, so left(), right(), top() and bottom()
    // return the stored edges exactly.
    if (info.pixelCoordsValid)
        return QRect(QPoint(pixelValue(info.pixelXmin), pixelValue(info.pixelYmin)),
                     QPoint(pixelValue(info.pixelXmax), pixelValue(info.pixelYmax)));
    return QRect(QPoint(sceneToPixelX(sceneValue(info.xmin)), sceneToPixelY(sceneValue(info.ymin))),
                 QPoint(sceneToPixelX(sceneValue(info.xmax)), sceneToPixelY(sceneValue(info.ymax))));
}

void SceneGeometry::clampPixelX(int &iX) const
{
    if (iX <= 0)
        iX = 1;
    if (iX >= iPicWidth)
        iX = iPicWidth - 1;
}

void SceneGeometry::clampPixelY(int &iY) const
{
    if (iY <= 0)
        iY = 1;
    if (iY >= iPicHeight)
        iY = iPicHeight - 1;
}

int SceneGeometry::pixelValue(const QString &strText)
{
    return truncated(sceneValue(strText));
}

double SceneGeometry::sceneValue(const QString &strText)
{
    bool bOk = false;
    // Leading and trailing spaces are allowed; text that does not parse gives 0.
    const double dValue = strText.trimmed().toDouble(&bOk);
    return bOk ? bounded(dValue) : 0.0;
}
