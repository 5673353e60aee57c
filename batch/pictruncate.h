#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "batch/boxset.h"
#include "core/objectinfo.h"

// Crop cutting: cuts each kept box out of the full-size picture and saves it as a JPEG of
// its own in one folder per category (crop root/G/base_n.jpg, n the box's 1-based place
// in the list, skipped boxes counted). A box is kept by the same rules as the
// post-processing labels file, except that its rectangle is converted from scene units and
// not clamped: the crop is clipped by the picture. Keeps no state.
class picTruncate : public QObject
{
    Q_OBJECT
public:
    explicit picTruncate(QObject *parent = nullptr);
    ~picTruncate() override;

    // The distinct, non-empty category tags of the boxes, in box order.
    QStringList cropTags(const QList<ObjectInfo> &boxes) const;
    // Cuts the kept boxes of set into strCropRoot; returns how many crops were saved.
    // The category folders must exist (createCropFolders of picOperate makes them).
    int cutBoxes(const BoxSet &set, const QString &strCropRoot, const QString &strPictureName) const;

    // One crop to save: the file and the picture rectangle (already clipped to the picture).
    struct Cut
    {
        QString strPath;
        QRect rect;
    };
    // The crops cutBoxes would save, decided without the decoded picture: the picture's size
    // comes from set.picture when it is decoded, else from set.geometry.
    QList<Cut> planCuts(const BoxSet &set, const QString &strCropRoot, const QString &strPictureName) const;
    // The smallest rectangle holding every cut (empty for no cut).
    static QRect cutBounds(const QList<Cut> &cuts);
    // Saves the cuts from picture, whose top left corner is the picture point origin (a
    // picture decoded only in part); returns how many were saved. Each crop is encoded in
    // memory and put in place in one step, so a failed write (full disk, no permission)
    // leaves no empty or cut file; pFailed, when given, receives the path of each crop that
    // could not be written.
    int saveCuts(const QImage &picture, const QPoint &origin, const QList<Cut> &cuts,
                 QStringList *pFailed = nullptr) const;
};

// The crop cutter; set by whoever builds the process-wide companions.
extern picTruncate *gPicTruncate;
