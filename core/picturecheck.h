#pragma once

#include <QByteArray>
#include <QString>

// Whether a picture file holds all of its data. A JPEG cut short (an interrupted copy)
// still decodes: the decoder fills the missing rows and only warns, so a decode alone does
// not prove the picture whole. The check walks the JPEG's segments and its scan data up to
// the end-of-image marker; data after that marker (a trailer some cameras append) is
// allowed. Files that are no JPEG are left to their decoder.
class pictureCheck
{
public:
    // True for JPEG data that reaches its end-of-image marker, and for data that is no JPEG.
    static bool jpegComplete(const QByteArray &data);
    // jpegComplete of the file's content; false, with the reason in pReason, when it cannot
    // be read or is cut short.
    static bool fileComplete(const QString &strPath, QString *pReason);
    // The reason given for a JPEG cut short.
    static QString truncatedText();
};
