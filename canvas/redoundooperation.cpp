/*
 * Keeps the box history as full snapshots. push records the canvas and announces the change. undo
 * and redo move the newest snapshot between the two lists and rebuild the canvas from the undo
 * list's last entry. reset leaves the current boxes as the single base snapshot, so undo has
 * nothing to do until a push follows it.
 */
#include "canvas/redoundooperation.h"

#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "canvas/myscene.h"
#include "canvas/rectwidget.h"

redoUndoOperation *gRedoUndoOperation = nullptr;

redoUndoOperation::redoUndoOperation(myScene *pScene, QObject *parent)
    : QObject(parent)
    , m_pScene(pScene)
{
}

void redoUndoOperation::push()
{
    record();
    emit changed();
}

void redoUndoOperation::record()
{
    Snapshot snapshot = m_pScene->boxRecords();
    // At 30 entries the oldest snapshot is dropped before appending, so the list never grows past
    // depthLimit().
    if (m_undoList.size() >= depthLimit()) {
        qDebug("size() >= 30 ");
        m_undoList.removeFirst();
    }
    m_undoList.append(std::move(snapshot));
    // A new edit makes the undone states unreachable.
    m_redoList.clear();
}

void redoUndoOperation::reset()
{
    m_bHeld = false;
    m_heldRedoList.clear();
    m_heldUndoList.clear();
    m_redoList.clear();
    m_undoList.clear();
    record();
}

void redoUndoOperation::holdHistory()
{
    if (m_bHeld)
        return;
    m_bHeld = true;
    // Copies, not moves: the live lists keep recording in the raw view. A second hold is ignored
    // so the first copy survives.
    m_heldRedoList = m_redoList;
    m_heldUndoList = m_undoList;
}

void redoUndoOperation::restoreHeldHistory()
{
    if (!m_bHeld)
        return;
    m_bHeld = false;
    m_redoList = std::move(m_heldRedoList);
    m_undoList = std::move(m_heldUndoList);
    m_heldRedoList.clear();
    m_heldUndoList.clear();
}

void redoUndoOperation::scaleSnapshots(double dFactorX, double dFactorY)
{
    for (QList<Snapshot> *pList : {&m_undoList, &m_redoList, &m_heldUndoList, &m_heldRedoList}) {
        for (Snapshot &snapshot : *pList) {
            for (ObjectInfo &info : snapshot)
                scaleSceneEdges(info, dFactorX, dFactorY);
        }
    }
}

void redoUndoOperation::undo()
{
    // The last snapshot is the canvas itself, so a single entry cannot be undone. With undo [A, B,
    // C], an undo leaves [A, B] and redo [C] and rebuilds B; a redo restores [A, B, C].
    if (m_undoList.size() <= 1)
        return;
    m_redoList.append(m_undoList.takeLast());
    rebuild(m_undoList.last());
    emit changed();
}

void redoUndoOperation::redo()
{
    if (m_redoList.isEmpty())
        return;
    m_undoList.append(m_redoList.takeLast());
    rebuild(m_undoList.last());
    emit changed();
}

void redoUndoOperation::rebuild(const Snapshot &snapshot)
{
    // The scene and the annotation document are emptied first so the snapshot's boxes replace the
    // current ones instead of joining them.
    m_pScene->clearSceneObject();
    if (gSignPictureXml)
        gSignPictureXml->clearDestObject();
    for (const ObjectInfo &info : snapshot) {
        CurrentBoxInfo box;
        box.setTexts(info.name, info.pose, info.truncated, info.difficult, info.occluded);
        box.setRect(SceneGeometry::sceneValue(info.xmin), SceneGeometry::sceneValue(info.ymin),
                    SceneGeometry::sceneValue(info.xmax), SceneGeometry::sceneValue(info.ymax));
        box.setPixels(info.pixelCoordsValid, info.pixelXmin, info.pixelYmin, info.pixelXmax, info.pixelYmax);
        m_pScene->addBox(box, true, true);
    }
}
