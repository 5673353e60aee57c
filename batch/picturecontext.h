#pragma once

#include <QString>
#include <QStringList>

#include "annotation/initsignpicturexml.h"

// One picture's own state while post-processing handles it: where it lies, where its
// results go, and its own annotation document. A post-processing task keeps everything it
// writes here instead of in the data model and the process-wide annotation document, so
// several pictures can be handled at once and the GUI thread never sees half a picture.
struct PictureContext
{
    PictureContext(const QString &strFolder, const QString &strFile);

    // Folder + "/" + file: the picture itself.
    QString picturePath() const;

    QString strFolder;
    QString strFile;
    QString strXmlName;    // commonFunc::annotationNameOf(file)
    QString strResultPath; // the folder that receives process/ and crop/
    QString strResultName; // the picture's name under process/pictures
    QStringList failedWrites; // output files (labels, copy, crops) that could not be written
    initSignPictureXml document;
};
