#pragma once

#include <QMetaType>
#include <QString>

// One command of the scene's right-button menu: what to do (0 to 8) and its argument
// (a category name or an attribute value). Each menu action carries a pointer to its
// record; the scene owns the records while the menu is open.
struct menuCmd
{
    enum Type {
        DeleteOne = 0,
        DeleteCategory = 1,
        DeleteAll = 2,
        RenameOne = 3,
        RenameCategory = 4,
        SetPose = 5,
        SetTruncated = 6,
        SetDifficult = 7,
        SetOccluded = 8
    };

    int iType = DeleteOne;
    QString strArg;
};

Q_DECLARE_METATYPE(menuCmd *)
