#pragma once

#include <QList>
#include <QString>

#include "core/objectinfo.h"

// One slot of the annotation document: the header of an annotation file and its boxes
// in file order. The slot owns its records; it cannot be copied (copy the records).
struct AnnotationInfo
{
    AnnotationInfo() = default;
    AnnotationInfo(const AnnotationInfo &) = delete;
    AnnotationInfo &operator=(const AnnotationInfo &) = delete;
    ~AnnotationInfo() { clearObjects(); }

    void clearObjects()
    {
        qDeleteAll(objects);
        objects.clear();
    }

    QString filePath;
    QString width;
    QString height;
    QString depth;
    QList<ObjectInfo *> objects;
};
