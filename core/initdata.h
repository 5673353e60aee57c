#pragma once

#include <QObject>
#include <QSize>
#include <QString>

// The state the program's parts share: the current picture, its labelled copy, the
// picture and view sizes, the edit mode, the attributes chosen for new boxes and the
// fixed panel sizes. Plain fields, no notifications; one instance, never destroyed.
class initData : public QObject
{
    Q_OBJECT
public:
    explicit initData(QObject *parent = nullptr);
    ~initData() override;

    void resetAttributes();
    void setPictureSize(int iWidth, int iHeight);
    void setViewSize(int iWidth, int iHeight);

    // Full path of the current picture: strPicPath + "/" + strPicName.
    QString currentPicturePath() const;

    // The size a picture of pictureSize takes on a canvas of viewSize, in scene units: the
    // canvas itself (stretched), or with bKeepAspect the largest size of the picture's
    // proportions within it (at least 1 x 1). A picture or canvas without a size gives the
    // canvas.
    static QSize fittedPictureSize(const QSize &pictureSize, const QSize &viewSize, bool bKeepAspect);
    // The current picture's size in scene units: scene units run from (0, 0) at its top-left
    // corner to this size at its bottom-right one; every conversion to picture pixels uses it.
    QSize shownPictureSize() const;

    int iViewWidth = 0;
    int iViewHeight = 0;
    int iPicWidth = 0;
    int iPicHeight = 0;
    bool bEditMode = true;
    bool bRawView = false;
    // keepAspectParm of the system configuration, taken by the view container at start.
    bool bKeepAspect = false;
    const int iTitleHeight = 50;
    const int iFileWidth = 180;
    const int iAttrSize = 234;
    const int iStatusHeight = 30;
    QString strFeature;
    QString strPose;
    QString strTruncated;
    QString strDifficult;
    QString strOccluded;
    QString strPicName;
    QString strXmlName;
    QString strPicPath;
    bool bJournaled = false;
    bool bErrorMarked = false;
    QString strResultPath;
    QString strResultName;
};

// The data model, created during static initialisation.
extern initData *gInitData;
