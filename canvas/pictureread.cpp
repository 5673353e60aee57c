/*
 * Fills the scene with boxes from the annotation document's two lists or from a caller's list, and
 * writes the canvas boxes back to the annotation list. Each load builds a CurrentBoxInfo per
 * record and hands it to the scene without registering it in the document or pushing an undo
 * snapshot. Pixel-based loads go through addPixelBox, after beginScaledLoad compares the file's
 * size texts with the data model's picture size and records in m_lastScaledFrom whether the boxes
 * were scaled. That picture size is read at every load, so it must already be the current
 * picture's.
 */
#include "canvas/pictureread.h"

#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "canvas/myscene.h"
#include "canvas/rectwidget.h"
#include "config/initfeaturepropertyxml.h"
#include "core/initdata.h"

pictureRead *gPictureRead = nullptr;

pictureRead::pictureRead(myScene *pScene, QObject *parent)
    : QObject(parent)
    , m_pScene(pScene)
{
}

CurrentBoxInfo pictureRead::boxFromAnnotation(const ObjectInfo &info, bool bPixelCoordsValid)
{
    CurrentBoxInfo box;
    box.setTexts(info.name, info.pose, info.truncated, info.difficult, info.occluded);
    box.setRect(SceneGeometry::sceneValue(info.xmin), SceneGeometry::sceneValue(info.ymin),
                SceneGeometry::sceneValue(info.xmax), SceneGeometry::sceneValue(info.ymax));
    box.setPixels(bPixelCoordsValid, info.pixelXmin, info.pixelYmin, info.pixelXmax, info.pixelYmax);
    return box;
}

// Example: texts " 1000" and "500" on a 2000 x 1000 picture give factors 2.0 and 2.0. Text that is
// not a number reads as 0 and counts as unknown.
bool pictureRead::fileScale(const QString &strWidth, const QString &strHeight, double *pX, double *pY)
{
    *pX = 1.0;
    *pY = 1.0;
    const int iFileWidth = strWidth.trimmed().toInt();
    const int iFileHeight = strHeight.trimmed().toInt();
    const int iWidth = gInitData->iPicWidth;
    const int iHeight = gInitData->iPicHeight;
    if (iFileWidth <= 0 || iFileHeight <= 0 || iWidth <= 0 || iHeight <= 0)
        return false;
    // Equal sizes need no scaling, so the boxes keep the file's pixel texts unchanged.
    if (iFileWidth == iWidth && iFileHeight == iHeight)
        return false;
    *pX = double(iWidth) / iFileWidth;
    *pY = double(iHeight) / iFileHeight;
    return true;
}

bool pictureRead::beginScaledLoad(const QString &strWidth, const QString &strHeight, double *pX, double *pY)
{
    const bool bScale = fileScale(strWidth, strHeight, pX, pY);
    // The file size is kept only when scaling happens, so lastScaledFrom is empty whenever the
    // boxes were left as they were.
    m_lastScaledFrom = bScale ? QSize(strWidth.trimmed().toInt(), strHeight.trimmed().toInt()) : QSize();
    return bScale;
}

void pictureRead::addPixelBox(const QString &strName, const ObjectInfo &info, const QString &strXmin,
                              const QString &strYmin, const QString &strXmax, const QString &strYmax, bool bScale,
                              double dScaleX, double dScaleY)
{
    int iXmin = SceneGeometry::pixelValue(strXmin);
    int iYmin = SceneGeometry::pixelValue(strYmin);
    int iXmax = SceneGeometry::pixelValue(strXmax);
    int iYmax = SceneGeometry::pixelValue(strYmax);
    if (bScale) {
        // Bounded as the values read are, so that a damaged file cannot overflow.
        auto scaled = [](int iValue, double dFactor) { return qRound(qBound(-1.0e9, iValue * dFactor, 1.0e9)); };
        iXmin = scaled(iXmin, dScaleX);
        iYmin = scaled(iYmin, dScaleY);
        iXmax = scaled(iXmax, dScaleX);
        iYmax = scaled(iYmax, dScaleY);
    }
    CurrentBoxInfo box;
    box.setTexts(strName, info.pose, info.truncated, info.difficult, info.occluded);
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    box.setRect(geometry.pixelToSceneX(iXmin), geometry.pixelToSceneY(iYmin), geometry.pixelToSceneX(iXmax),
                geometry.pixelToSceneY(iYmax));
    // Unscaled, the file's own texts are kept as they were written.
    if (bScale)
        box.setPixels(true, QString::number(iXmin), QString::number(iYmin), QString::number(iXmax),
                      QString::number(iYmax));
    else
        box.setPixels(true, strXmin, strYmin, strXmax, strYmax);
    // Not registered in the document and no undo snapshot: loading is not an edit.
    m_pScene->addBox(box, false, true);
}

void pictureRead::loadAnnotationBoxes(bool bFreshLoad)
{
    if (!gSignPictureXml)
        return;
    double dScaleX = 1.0;
    double dScaleY = 1.0;
    // Only a fresh load holds a file's pixels; a reload holds the canvas's own boxes.
    m_lastScaledFrom = QSize();
    const bool bScale =
        bFreshLoad && beginScaledLoad(gSignPictureXml->destInfo.width, gSignPictureXml->destInfo.height, &dScaleX,
                                      &dScaleY);
    for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->destInfo.objects)) {
        // When scaling, the file's pixel texts are the source; the record's scene values are
        // ignored.
        if (bScale) {
            addPixelBox(pInfo->name, *pInfo, pInfo->pixelXmin, pInfo->pixelYmin, pInfo->pixelXmax, pInfo->pixelYmax,
                        true, dScaleX, dScaleY);
            continue;
        }
        // Unscaled, the record's scene values are used directly.
        m_pScene->addBox(boxFromAnnotation(*pInfo, bFreshLoad ? true : pInfo->pixelCoordsValid), false, true);
    }
}

void pictureRead::loadRawBoxes()
{
    if (!gSignPictureXml)
        return;
    double dScaleX = 1.0;
    double dScaleY = 1.0;
    const bool bScale =
        beginScaledLoad(gSignPictureXml->rawInfo.width, gSignPictureXml->rawInfo.height, &dScaleX, &dScaleY);
    for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->rawInfo.objects)) {
        // The raw list holds tags and pixel edges in xmin..ymax, not scene values.
        const QString strName = gFeaturePropertyXml ? gFeaturePropertyXml->nameOrTag(pInfo->name) : pInfo->name;
        addPixelBox(strName, *pInfo, pInfo->xmin, pInfo->ymin, pInfo->xmax, pInfo->ymax, bScale, dScaleX, dScaleY);
    }
}

void pictureRead::loadPixelBoxes(const QList<ObjectInfo> &boxes, int iWidth, int iHeight)
{
    double dScaleX = 1.0;
    double dScaleY = 1.0;
    // The sizes pass through text so the same fileScale rules apply; a zero or negative size means
    // no scaling.
    const bool bScale =
        beginScaledLoad(QString::number(iWidth), QString::number(iHeight), &dScaleX, &dScaleY);
    for (const ObjectInfo &info : boxes)
        addPixelBox(info.name, info, info.pixelXmin, info.pixelYmin, info.pixelXmax, info.pixelYmax, bScale, dScaleX,
                    dScaleY);
}

void pictureRead::createDestRectByXml2()
{
    if (!gSignPictureXml)
        return;
    for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->destInfo.objects)) {
        m_pScene->addDetachedBox(boxFromAnnotation(*pInfo, true));
    }
}

void pictureRead::storeAnnotationBoxes()
{
    if (!gSignPictureXml)
        return;
    // The list is emptied first and rebuilt in box-widget order, so it ends up matching the shown
    // boxes.
    gSignPictureXml->clearDestObject();
    for (const rectWidget *pBox : m_pScene->boxWidgets()) {
        // Detached boxes belong to batch work, not to the canvas the operator edits.
        if (pBox->graphicsProxyWidget())
            gSignPictureXml->addDestObject(toObjectInfo(*pBox));
    }
}
