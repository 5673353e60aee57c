#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "annotation/annotationinfo.h"
#include "annotation/scenegeometry.h"
#include "core/objectinfo.h"

class QDomElement;

// The annotation document: reads VOC annotation files into ObjectInfo records and writes
// the boxes of one picture back out. Two slots: the annotation slot (destInfo, slot 0) is
// what is written; the raw slot (rawInfo, slot 1) holds the file that came with the
// picture, unchanged. Mode 0 writes beside the picture, mode 1 (post-processing) into the
// picture folder's process/labels with the category filters and merges.
//
// Coordinate conversions need the picture size and the scene size. The overloads without a
// SceneGeometry use the data model's picture and view sizes (interactive commands); the
// batch engines pass SceneGeometry::pictureOnly(...) (no view: scene units are pixels).
// One instance per process (gSignPictureXml); used by one thread at a time.
class initSignPictureXml : public QObject
{
    Q_OBJECT
public:
    enum Slot { DestSlot = 0, RawSlot = 1 };

    explicit initSignPictureXml(QObject *parent = nullptr);
    ~initSignPictureXml() override;

    // Appends the file's boxes to the slot's list and sets the header fields it names.
    bool loadSignXml(const QString &strFile, int iSlot);
    // Writes the annotation slot; false only in mode 1 when no box is left (nothing written).
    // An unwritable target is logged and still answers true (see lastSaveOk()).
    bool createSignXml(int iMode);
    bool createSignXml(int iMode, const SceneGeometry &geometry);

    void clearDestObject();
    void clearRawObject();
    // Turns the records just read into the annotation slot: display names (a tag that no
    // category has stays as it is), scene units, pixel texts kept.
    void setDestObjectData();
    void setDestObjectData(const SceneGeometry &geometry);
    // The annotation slot becomes a converted copy of the raw slot.
    void copyRawToDest();
    void copyRawToDest(const SceneGeometry &geometry);
    // Appends a record made from a box (toObjectInfo): texts, pixel texts and flag copied,
    // the four edges re-formatted with QString::number(value, 'g', 6).
    void addDestObject(const ObjectInfo &box);
    int destObjectCount() const;
    // Boxes of the annotation slot named by a tag that the feature category file lacks (kept
    // as the box's name). Mode 0 writes them with that tag; mode 1 leaves them out.
    int unknownCategoryCount() const;

    // The file createSignXml(iMode) writes for the annotation slot's filePath.
    QString signXmlPath(int iMode) const;
    // Whether the last createSignXml that tried to write actually wrote its file.
    bool lastSaveOk() const { return m_bLastSaveOk; }

    AnnotationInfo destInfo; // slot 0, the annotation slot
    AnnotationInfo rawInfo;  // slot 1, the raw slot

private:
    static ObjectInfo *readObject(const QDomElement &element);
    bool saveDocument(const QString &strPath, const QByteArray &text, int iMode);

    bool m_bLastSaveOk = true;
};

// The annotation document, created by createStores().
extern initSignPictureXml *gSignPictureXml;
