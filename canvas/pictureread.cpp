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

void pictureRead::setCurrentBoxFromAnnotation(const ObjectInfo &info, bool bPixelCoordsValid)
{
    gInitData->setCurrentBoxTexts(info.name, info.pose, info.truncated, info.difficult, info.occluded);
    gInitData->setCurrentBoxRect(SceneGeometry::sceneValue(info.xmin), SceneGeometry::sceneValue(info.ymin),
                                 SceneGeometry::sceneValue(info.xmax), SceneGeometry::sceneValue(info.ymax));
    gInitData->setCurrentBoxPixels(bPixelCoordsValid, info.pixelXmin, info.pixelYmin, info.pixelXmax,
                                   info.pixelYmax);
}

void pictureRead::loadAnnotationBoxes(bool bFreshLoad)
{
    if (!gSignPictureXml)
        return;
    for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->destInfo.objects)) {
        setCurrentBoxFromAnnotation(*pInfo, bFreshLoad ? true : pInfo->pixelCoordsValid);
        m_pScene->addBox(false, true);
    }
}

void pictureRead::loadRawBoxes()
{
    if (!gSignPictureXml)
        return;
    for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->rawInfo.objects)) {
        // A tag no category has stays the box's name: it is shown, and filed, under that tag.
        const QString strName = gFeaturePropertyXml ? gFeaturePropertyXml->nameOrTag(pInfo->name) : pInfo->name;
        gInitData->setCurrentBoxTexts(strName, pInfo->pose, pInfo->truncated, pInfo->difficult, pInfo->occluded);
        const SceneGeometry geometry = SceneGeometry::fromDataModel();
        gInitData->setCurrentBoxRect(geometry.pixelToSceneX(SceneGeometry::pixelValue(pInfo->xmin)),
                                     geometry.pixelToSceneY(SceneGeometry::pixelValue(pInfo->ymin)),
                                     geometry.pixelToSceneX(SceneGeometry::pixelValue(pInfo->xmax)),
                                     geometry.pixelToSceneY(SceneGeometry::pixelValue(pInfo->ymax)));
        gInitData->setCurrentBoxPixels(true, pInfo->xmin, pInfo->ymin, pInfo->xmax, pInfo->ymax);
        m_pScene->addBox(false, true);
    }
}

void pictureRead::createDestRectByXml2()
{
    if (!gSignPictureXml)
        return;
    for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->destInfo.objects)) {
        setCurrentBoxFromAnnotation(*pInfo, true);
        m_pScene->addDetachedBox();
    }
}

void pictureRead::storeAnnotationBoxes()
{
    if (!gSignPictureXml)
        return;
    gSignPictureXml->clearDestObject();
    for (const rectWidget *pBox : m_pScene->boxWidgets()) {
        // Detached boxes belong to batch work, not to the canvas the operator edits.
        if (pBox->graphicsProxyWidget())
            gSignPictureXml->addDestObject(toObjectInfo(*pBox));
    }
}
