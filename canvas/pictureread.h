#pragma once

#include <QList>
#include <QObject>
#include <QSize>

#include "core/currentboxinfo.h"

class myScene;
struct ObjectInfo;

// Fills the scene with boxes from the annotation document. The annotation list holds scene
// units; the raw list holds the picture's own file as read (tags and picture pixels), which
// are converted with the data model's picture and view sizes. Loaded boxes are neither
// registered in the document again nor recorded in the undo history. A box whose tag no
// category has keeps the tag as its name. Boxes of a file whose <size> is not the picture's
// own are scaled to the picture (real size / file size per axis), never left off the canvas.
class pictureRead : public QObject
{
    Q_OBJECT
public:
    explicit pictureRead(myScene *pScene, QObject *parent = nullptr);

    // Boxes of the annotation list; freshLoad marks their pixel texts valid (they are the
    // file's, scaled when its size differs), otherwise each record's own flag is kept.
    void loadAnnotationBoxes(bool bFreshLoad);
    // Boxes of the raw list, converted from picture pixels to scene units.
    void loadRawBoxes();
    // Boxes whose picture-pixel edges are their pixel texts and whose names are in-memory
    // names (a draft), drawn on a picture of iWidth x iHeight.
    void loadPixelBoxes(const QList<ObjectInfo> &boxes, int iWidth, int iHeight);
    // Like loadAnnotationBoxes(true), but the boxes only join the box-widget list (no
    // wrapper, never shown): for work on the box list without a visible canvas.
    void createDestRectByXml2();
    // The inverse of loadAnnotationBoxes: the annotation list becomes the boxes on the canvas.
    // Menu commands change only the canvas; the list is brought up to date before the canvas
    // is refilled from it, so that leaving the labelled view loses no edit.
    void storeAnnotationBoxes();

    // The size the boxes of the last load were scaled from (a file whose size was not the
    // picture's); an empty size when the last load kept them as they were.
    QSize lastScaledFrom() const { return m_lastScaledFrom; }

    // Factors real size / file size of a file's <size> texts against the data model's
    // picture size. False, with factors 1, when they agree or either size is unknown.
    static bool fileScale(const QString &strWidth, const QString &strHeight, double *pX, double *pY);

private:
    // The box record of a record of the annotation list (scene units).
    static CurrentBoxInfo boxFromAnnotation(const ObjectInfo &info, bool bPixelCoordsValid);
    // Makes a box of strName with info's attributes from picture-pixel texts, scaled by the
    // factors when bScale (the pixel texts then become the scaled integers).
    void addPixelBox(const QString &strName, const ObjectInfo &info, const QString &strXmin,
                     const QString &strYmin, const QString &strXmax, const QString &strYmax, bool bScale,
                     double dScaleX, double dScaleY);
    // Starts a load of boxes from a file of the given size: whether and how they are scaled.
    bool beginScaledLoad(const QString &strWidth, const QString &strHeight, double *pX, double *pY);

    myScene *m_pScene;
    QSize m_lastScaledFrom;
};

extern pictureRead *gPictureRead;
