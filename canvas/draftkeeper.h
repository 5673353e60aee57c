#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "annotation/draftstore.h"
#include "core/objectinfo.h"

class myScene;
class pictureRead;

// Keeps the shown picture's unfiled edits as its draft. After every change of the canvas (an
// edit, an undo, a redo) its boxes, in picture pixels, go to the draft store; boxes equal to
// those the picture was shown with leave it without a draft. Showing the picture again puts
// its draft back on the canvas. Only the labelled view of a shown, readable picture makes
// drafts: the raw view shows the picture's own file, not the operator's work.
class draftKeeper : public QObject
{
    Q_OBJECT
public:
    draftKeeper(myScene *pScene, pictureRead *pReader, draftStore *pStore, QObject *parent = nullptr);

    draftStore *store() const { return m_pStore; }

    // The picture strName of strFolder was loaded: its boxes now on the canvas are what it
    // was shown with.
    void pictureShown(const QString &strFolder, const QString &strName);
    // Replaces the canvas's boxes by the shown picture's draft; the number of boxes put back,
    // -1 when it has no draft.
    int restoreDraft();
    // The shown picture was filed with the boxes on the canvas: its draft goes.
    void pictureFiled();
    // Whether the shown picture has a draft (edits not filed).
    bool shownPictureHasDraft() const;

public slots:
    void onCanvasChanged();

signals:
    // The shown picture got a draft where it had none.
    void draftStarted();

private:
    // The canvas's boxes as a draft: in-memory names and attributes, picture-pixel edges.
    draftStore::Draft canvasDraft() const;
    static bool sameBoxes(const QList<ObjectInfo> &first, const QList<ObjectInfo> &second);

    myScene *m_pScene;
    pictureRead *m_pReader;
    draftStore *m_pStore;
    QString m_strFolder;
    QString m_strName;
    // The boxes the shown picture was loaded with, as canvasDraft() gives them.
    QList<ObjectInfo> m_shownBoxes;
};
