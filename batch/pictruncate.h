#pragma once

#include <QList>
#include <QObject>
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
};

// The crop cutter; set by whoever builds the process-wide companions.
extern picTruncate *gPicTruncate;
