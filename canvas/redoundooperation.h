#pragma once

#include <QList>
#include <QObject>

#include "core/objectinfo.h"

class myScene;

// The edit history of the current picture's boxes as whole snapshots of the scene's box
// list (hidden boxes included), at most 30. After the first reset the undo list holds 1 to
// 30 snapshots and its last one describes the boxes on the canvas; the redo list holds the
// states undone since the last push. Undo and redo rebuild the canvas and the annotation
// document from the chosen snapshot.
class redoUndoOperation : public QObject
{
    Q_OBJECT
public:
    using Snapshot = QList<ObjectInfo>;

    explicit redoUndoOperation(myScene *pScene, QObject *parent = nullptr);

    void push();
    void reset();
    void undo();
    void redo();

    // The raw view shows other boxes than the labelled view whose edits this history records;
    // its menu commands still push snapshots, which must never be undone or redone into the
    // labelled view. holdHistory() keeps the history aside when the raw view opens,
    // restoreHeldHistory() brings it back when the labelled view returns; reset() drops it.
    void holdHistory();
    void restoreHeldHistory();
    // The view was resized: every recorded box (held ones too) follows the scene's scale.
    void scaleSnapshots(double dFactorX, double dFactorY);

    int undoCount() const { return m_undoList.size(); }
    int redoCount() const { return m_redoList.size(); }
    const QList<Snapshot> &undoList() const { return m_undoList; }
    const QList<Snapshot> &redoList() const { return m_redoList; }
    static constexpr int depthLimit() { return 30; }

signals:
    // The boxes on the canvas changed by an edit, an undo or a redo (not by a reset).
    void changed();

private:
    // Appends the canvas's boxes as the newest state and drops the redo states.
    void record();
    void rebuild(const Snapshot &snapshot);

    QList<Snapshot> m_redoList;
    QList<Snapshot> m_undoList;
    bool m_bHeld = false;
    QList<Snapshot> m_heldRedoList;
    QList<Snapshot> m_heldUndoList;
    myScene *m_pScene;
};

extern redoUndoOperation *gRedoUndoOperation;
