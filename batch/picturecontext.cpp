#include "batch/picturecontext.h"

PictureContext::PictureContext(const QString &strFolderIn, const QString &strFileIn)
    : strFolder(strFolderIn)
    , strFile(strFileIn)
    , strXmlName(strFileIn.left(qMax(0, strFileIn.size() - 4)) + QStringLiteral(".xml"))
    , strResultPath(strFolderIn)
    , strResultName(strFileIn)
{
}

QString PictureContext::picturePath() const
{
    return strFolder + QLatin1Char('/') + strFile;
}
