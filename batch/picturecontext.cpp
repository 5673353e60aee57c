/*
 * Starts a picture's context with its result folder and result name set to the picture's own
 * folder and name, which callers may replace.
 */
#include "batch/picturecontext.h"

#include "core/commonfunc.h"

PictureContext::PictureContext(const QString &strFolderIn, const QString &strFileIn)
    : strFolder(strFolderIn)
    , strFile(strFileIn)
    , strXmlName(commonFunc::annotationNameOf(strFileIn))
    , strResultPath(strFolderIn)
    , strResultName(strFileIn)
{
}

QString PictureContext::picturePath() const
{
    return strFolder + QLatin1Char('/') + strFile;
}
