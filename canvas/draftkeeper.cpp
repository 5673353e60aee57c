/*
 * Keeps the shown picture's boxes in the draft store, compared against the boxes it was loaded
 * with. pictureShown() must come first: it sets the folder and name that key the store and records
 * the baseline boxes. Without a name every other method does nothing, returns -1 or returns false.
 * onCanvasChanged() then writes a draft or drops it against that baseline. restoreDraft() replaces
 * the scene's boxes with the stored ones through the reader, and pictureFiled() drops the draft
 * and makes the filed boxes the new baseline.
 */
#include "canvas/draftkeeper.h"

#include <QRect>

#include "annotation/scenegeometry.h"
#include "canvas/myscene.h"
#include "canvas/pictureread.h"
#include "core/initdata.h"

draftKeeper::draftKeeper(myScene *pScene, pictureRead *pReader, draftStore *pStore, QObject *parent)
    : QObject(parent)
    , m_pScene(pScene)
    , m_pReader(pReader)
    , m_pStore(pStore)
{
}

draftStore::Draft draftKeeper::canvasDraft() const
{
    draftStore::Draft draft;
    draft.iWidth = gInitData->iPicWidth;
    draft.iHeight = gInitData->iPicHeight;
    const SceneGeometry geometry = SceneGeometry::fromDataModel();
    for (const ObjectInfo &record : m_pScene->boxRecords()) {
        // In picture pixels as filing would write them, so a draft does not depend on the
        // window size; the box's own pixel texts when it was read from a file.
        const QRect pixels = geometry.pixelRect(record);
        // The copy gets the computed pixel edges both as its pixel texts and as its plain edges,
        // and is marked pixel-valid, so a stored box reloads in picture pixels.
        ObjectInfo box = record;
        box.pixelXmin = QString::number(pixels.left());
        box.pixelYmin = QString::number(pixels.top());
        box.pixelXmax = QString::number(pixels.right());
        box.pixelYmax = QString::number(pixels.bottom());
        box.pixelCoordsValid = true;
        box.xmin = box.pixelXmin;
        box.ymin = box.pixelYmin;
        box.xmax = box.pixelXmax;
        box.ymax = box.pixelYmax;
        draft.boxes.append(box);
    }
    return draft;
}

// Boxes are compared pairwise in list order, by name, attributes and pixel edges. The same boxes
// in another order count as a change.
bool draftKeeper::sameBoxes(const QList<ObjectInfo> &first, const QList<ObjectInfo> &second)
{
    if (first.size() != second.size())
        return false;
    for (int i = 0; i < first.size(); ++i) {
        const ObjectInfo &a = first.at(i);
        const ObjectInfo &b = second.at(i);
        if (a.name != b.name || a.pose != b.pose || a.truncated != b.truncated || a.difficult != b.difficult
            || a.occluded != b.occluded || a.pixelXmin != b.pixelXmin || a.pixelYmin != b.pixelYmin
            || a.pixelXmax != b.pixelXmax || a.pixelYmax != b.pixelYmax)
            return false;
    }
    return true;
}

void draftKeeper::pictureShown(const QString &strFolder, const QString &strName)
{
    m_strFolder = strFolder;
    m_strName = strName;
    // The baseline goes through canvasDraft() so it is in the same pixel form that
    // onCanvasChanged() compares against.
    m_shownBoxes = canvasDraft().boxes;
}

int draftKeeper::restoreDraft()
{
    // Without the picture's size the boxes have nowhere to go; the draft waits.
    if (m_strName.isEmpty() || gInitData->iPicWidth <= 0 || gInitData->iPicHeight <= 0)
        return -1;
    draftStore::Draft draft;
    if (!m_pStore->load(m_strFolder, m_strName, &draft))
        return -1;
    // The scene is cleared first so the draft replaces the boxes on the canvas instead of being
    // added to them.
    m_pScene->clearSceneObject();
    m_pReader->loadPixelBoxes(draft.boxes, draft.iWidth, draft.iHeight);
    // A stored draft with no boxes (all boxes deleted) gives 0, which differs from the -1 for no
    // draft.
    return draft.boxes.size();
}

void draftKeeper::pictureFiled()
{
    if (m_strName.isEmpty())
        return;
    m_pStore->remove(m_strFolder, m_strName);
    // After filing, the filed boxes are the baseline, so only later edits start a new draft.
    m_shownBoxes = canvasDraft().boxes;
}

bool draftKeeper::shownPictureHasDraft() const
{
    return !m_strName.isEmpty() && m_pStore->contains(m_strFolder, m_strName);
}

void draftKeeper::onCanvasChanged()
{
    if (m_strName.isEmpty() || !m_pScene->isPictureShown() || gInitData->bRawView || gInitData->iPicWidth <= 0
        || gInitData->iPicHeight <= 0)
        return;
    // The canvas is read in the same form as the baseline, so an undo back to the loaded boxes
    // compares equal.
    const draftStore::Draft draft = canvasDraft();
    if (sameBoxes(draft.boxes, m_shownBoxes)) {
        // Back to the boxes it was shown with (undone, say): nothing left to keep.
        if (m_pStore->contains(m_strFolder, m_strName))
            m_pStore->remove(m_strFolder, m_strName);
        return;
    }
    // The check comes before put(), so draftStarted() fires only on the first unfiled change, not
    // on each later one.
    const bool bHadDraft = m_pStore->contains(m_strFolder, m_strName);
    m_pStore->put(m_strFolder, m_strName, draft);
    if (!bHadDraft)
        emit draftStarted();
}
