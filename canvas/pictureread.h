#pragma once

#include <QObject>

class myScene;
struct ObjectInfo;

// Fills the scene with boxes from the annotation document. The annotation list holds scene
// units; the raw list holds the picture's own file as read (tags and picture pixels), which
// are converted with the data model's picture and view sizes. Loaded boxes are neither
// registered in the document again nor recorded in the undo history.
class pictureRead : public QObject
{
    Q_OBJECT
public:
    explicit pictureRead(myScene *pScene, QObject *parent = nullptr);

    // Boxes of the annotation list; freshLoad marks their pixel texts valid, otherwise each
    // record's own flag is kept.
    void loadAnnotationBoxes(bool bFreshLoad);
    // Boxes of the raw list, converted from picture pixels to scene units.
    void loadRawBoxes();
    // Like loadAnnotationBoxes(true), but the boxes only join the box-widget list (no
    // wrapper, never shown): for work on the box list without a visible canvas.
    void createDestRectByXml2();
    // The inverse of loadAnnotationBoxes: the annotation list becomes the boxes on the canvas.
    // Menu commands change only the canvas; the list is brought up to date before the canvas
    // is refilled from it, so that leaving the labelled view loses no edit.
    void storeAnnotationBoxes();

private:
    // Copies a record of the annotation list (scene units) into the current-box record.
    static void setCurrentBoxFromAnnotation(const ObjectInfo &info, bool bPixelCoordsValid);

    myScene *m_pScene;
};

extern pictureRead *gPictureRead;
