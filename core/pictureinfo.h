#pragma once

#include <QString>

// One row of the picture list: a picture, its annotation file and where it lies.
struct PictureInfo
{
    QString strPicName;     // file name with its .jpg extension
    QString strXmlName;     // annotation file beside the picture, empty when none
    QString strPicPath;     // folder of the picture, no trailing "/"
    bool bJournaled = false;
    bool bErrorMarked = false;
};
