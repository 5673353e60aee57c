/*
 * Holds the single shared data model, created at static initialisation, and the size arithmetic
 * that places a picture on the canvas.
 */
#include "core/initdata.h"

initData *gInitData = new initData;

initData::initData(QObject *parent)
    : QObject(parent)
{
}

initData::~initData() = default;

void initData::resetAttributes()
{
    strPose = QStringLiteral("Unspecified");
    strTruncated = QStringLiteral("0");
    strDifficult = QStringLiteral("0");
    strOccluded = QStringLiteral("0");
}

void initData::setPictureSize(int iWidth, int iHeight)
{
    iPicWidth = iWidth;
    iPicHeight = iHeight;
}

void initData::setViewSize(int iWidth, int iHeight)
{
    iViewWidth = iWidth;
    iViewHeight = iHeight;
}

QString initData::currentPicturePath() const
{
    return strPicPath + QLatin1Char('/') + strPicName;
}

QSize initData::fittedPictureSize(const QSize &pictureSize, const QSize &viewSize, bool bKeepAspect)
{
    // Example: a 4000 x 3000 picture on an 800 x 800 canvas gives 800 x 600. A 10000 x 1 picture
    // scales to 800 x 0, which expandedTo raises to 800 x 1.
    if (!bKeepAspect || pictureSize.isEmpty() || viewSize.isEmpty())
        return viewSize;
    return pictureSize.scaled(viewSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize initData::shownPictureSize() const
{
    return fittedPictureSize(QSize(iPicWidth, iPicHeight), QSize(iViewWidth, iViewHeight), bKeepAspect);
}
