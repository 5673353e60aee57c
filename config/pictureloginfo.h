#pragma once

#include <QString>

// One entry of the picture list journal: a source picture (folder, names) and the
// labelled copy made of it (new name, new folder), with the day it was recorded.
struct PictureLogInfo
{
    QString dateTime;      // "yyyy-MM-dd"
    QString path;          // folder of the source picture
    QString jpgName;       // file name of the source picture
    QString xmlName;       // its annotation file, empty when it had none
    QString newName;       // file name of the labelled copy
    QString newNamePath;   // folder of the labelled copy
};
