/*
 * Keeps the boxes of one picture in that picture's pixels and later adds them to the scene,
 * rescaled to the next picture's size. remember() snapshots box records with their pixel
 * rectangles and the picture size. copyOnto() scales each rectangle per axis, converts it to scene
 * units, adds it to the scene and then records one undo step.
 */
#include "canvas/previouspictureboxes.h"

#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "canvas/myscene.h"
#include "canvas/redoundooperation.h"
#include "core/initdata.h"

void previousPictureBoxes::remember(const myScene &scene)
{
    // Returning early leaves the earlier boxes and size untouched, so a blank canvas does not wipe
    // what is kept.
    if (!scene.isPictureShown() || gInitData->iPicWidth <= 0 || gInitData->iPicHeight <= 0)
        return;
    QList<ObjectInfo> records;
    if (gInitData->bRawView) {
        // The raw view shows the picture's own file; the labelled boxes wait in the list.
        for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->destInfo.objects))
            records.append(*pInfo);
    } else {
        records = scene.boxRecords();
    }
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    // Cleared only here, after the checks, so each successful call replaces the kept set instead
    // of adding to it.
    m_boxes.clear();
    for (const ObjectInfo &info : qAsConst(records))
        m_boxes.append({info, geometry.pixelRect(info)});
    m_iPicWidth = geometry.iPicWidth;
    m_iPicHeight = geometry.iPicHeight;
}

void previousPictureBoxes::clear()
{
    m_boxes.clear();
}

int previousPictureBoxes::copyOnto(myScene &scene) const
{
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    if (m_boxes.isEmpty() || !scene.isPictureShown() || geometry.iPicWidth <= 0 || geometry.iPicHeight <= 0)
        return 0;
    // Scales one edge and clamps it to the new picture. For example, 600 on a 640-wide source
    // becomes 300 on a 320-wide target, and 700 on a 640-wide source is clamped to 640 on a
    // 640-wide target.
    auto scaled = [](int iValue, int iTo, int iFrom) {
        return qBound(0, int(qRound64(double(iValue) * iTo / iFrom)), iTo);
    };
    int iAdded = 0;
    for (const Box &box : m_boxes) {
        const int iXmin = scaled(box.pixels.left(), geometry.iPicWidth, m_iPicWidth);
        const int iXmax = scaled(box.pixels.right(), geometry.iPicWidth, m_iPicWidth);
        const int iYmin = scaled(box.pixels.top(), geometry.iPicHeight, m_iPicHeight);
        const int iYmax = scaled(box.pixels.bottom(), geometry.iPicHeight, m_iPicHeight);
        // Two edges clamped to the same border, such as 650 and 700 both becoming 640, leave no
        // area, so the box is skipped.
        if (iXmax <= iXmin || iYmax <= iYmin)
            continue;
        const ObjectInfo &info = box.info;
        CurrentBoxInfo added;
        added.setTexts(info.name, info.pose, info.truncated, info.difficult, info.occluded);
        added.setRect(geometry.pixelToSceneX(iXmin), geometry.pixelToSceneY(iYmin), geometry.pixelToSceneX(iXmax),
                      geometry.pixelToSceneY(iYmax));
        added.setPixels(true, QString::number(iXmin), QString::number(iYmin), QString::number(iXmax),
                        QString::number(iYmax));
        scene.addBox(added, true, true);
        ++iAdded;
    }
    // One push after the loop makes the whole copy a single undo step; nothing is pushed when no
    // box was added.
    if (iAdded > 0 && gRedoUndoOperation)
        gRedoUndoOperation->push();
    return iAdded;
}
