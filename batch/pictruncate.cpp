/*
 * Decides and writes box crops. planCuts turns each kept box into a clipped pixel rectangle and a
 * crop path. cutBounds gives the area a partial decode must cover. saveCuts encodes each rectangle
 * from a whole or partly decoded picture and writes it. cutBoxes chains planning and saving on a
 * picture that is already decoded, and category tags come from the process-wide feature store.
 */
#include "batch/pictruncate.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QRect>

#include "annotation/processrules.h"
#include "core/replacefile.h"
#include "config/initfeaturepropertyxml.h"
#include "core/commonfunc.h"

picTruncate *gPicTruncate = nullptr;

namespace {
// Empty when the feature store is not set, so the box then gives no crop tag.
QString tagByName(const QString &strName)
{
    return gFeaturePropertyXml ? gFeaturePropertyXml->tagByName(strName) : QString();
}
}

picTruncate::picTruncate(QObject *parent)
    : QObject(parent)
{
}

picTruncate::~picTruncate() = default;

QStringList picTruncate::cropTags(const QList<ObjectInfo> &boxes) const
{
    QStringList tags;
    for (const ObjectInfo &box : boxes) {
        const QString strTag = tagByName(box.name);
        if (!strTag.isEmpty() && !tags.contains(strTag))
            tags.append(strTag);
    }
    return tags;
}

// set.picture is the whole picture here, so its top left corner is picture point (0,0).
int picTruncate::cutBoxes(const BoxSet &set, const QString &strCropRoot, const QString &strPictureName) const
{
    return saveCuts(set.picture, QPoint(0, 0), planCuts(set, strCropRoot, strPictureName));
}

QList<picTruncate::Cut> picTruncate::planCuts(const BoxSet &set, const QString &strCropRoot,
                                              const QString &strPictureName) const
{
    const processRules rules(1);
    const SceneGeometry &geometry = set.geometry;
    // With no decoded picture, clipping uses the size recorded in the geometry, so cuts can be
    // planned before any decode.
    const QRect pictureRect =
        set.picture.isNull() ? QRect(0, 0, geometry.iPicWidth, geometry.iPicHeight) : set.picture.rect();
    const QString strBase = commonFunc::pictureStem(strPictureName);
    QList<Cut> cuts;
    // The loop index, not a count of kept boxes, numbers the crop: the third box gives base_3.jpg
    // even when the first two were dropped.
    for (int i = 0; i < set.boxes.size(); ++i) {
        const ObjectInfo &box = set.boxes.at(i);
        if (box.name.isEmpty())
            continue;
        const QString strTag = tagByName(box.name);
        QString strArea;
        if (rules.categoryDropped(strTag, &strArea))
            continue;
        const int iX1 = geometry.sceneToPixelX(SceneGeometry::sceneValue(box.xmin));
        const int iY1 = geometry.sceneToPixelY(SceneGeometry::sceneValue(box.ymin));
        const int iX2 = geometry.sceneToPixelX(SceneGeometry::sceneValue(box.xmax));
        const int iY2 = geometry.sceneToPixelY(SceneGeometry::sceneValue(box.ymax));
        // Width and height are taken in 64 bits so the size rule sees the true difference of the
        // converted edges; for example, edges 10 and 60 give width 50.
        const qint64 iWidth = qint64(iX2) - iX1;
        const qint64 iHeight = qint64(iY2) - iY1;
        if (rules.tooSmall(iWidth, iHeight, strArea))
            continue;
        if (rules.attributeDropped(box))
            continue;

        const QString strPath = strCropRoot + QLatin1Char('/') + rules.outputTag(strTag) + QLatin1Char('/') + strBase
            + QStringLiteral("_%1.jpg").arg(i + 1);
        // Clipping to the picture: a box reaching from -20 to 30 on a picture 100 wide is cut from
        // 0 to 29, width 30.
        const QRect cut = QRect(iX1, iY1, int(iWidth), int(iHeight)).intersected(pictureRect);
        if (cut.isEmpty()) {
            qDebug() << "picTruncate::cutBoxes box lies outside the picture, no crop" << strPath;
            continue;
        }
        cuts.append({strPath, cut});
    }
    return cuts;
}

QRect picTruncate::cutBounds(const QList<Cut> &cuts)
{
    QRect bounds;
    // United rectangle by rectangle; the starting null rectangle adds nothing, so a single cut
    // gives its own rectangle.
    for (const Cut &cut : cuts)
        bounds |= cut.rect;
    return bounds;
}

int picTruncate::saveCuts(const QImage &picture, const QPoint &origin, const QList<Cut> &cuts,
                          QStringList *pFailed) const
{
    int iSaved = 0;
    for (const Cut &cut : cuts) {
        QByteArray encoded;
        QString strError;
        {
            QBuffer buffer(&encoded);
            if (picture.isNull() || !buffer.open(QIODevice::WriteOnly)
                || !picture.copy(cut.rect.translated(-origin)).save(&buffer, "JPG"))
                strError = QStringLiteral("the crop cannot be encoded");
        }
        // Only a fully encoded crop is written; a null picture fails every cut, and each one is
        // counted as failed.
        if (strError.isEmpty() && replaceFile::write(cut.strPath, encoded, replaceFile::Unsynced, &strError)) {
            ++iSaved;
            continue;
        }
        qDebug().noquote() << QStringLiteral("picTruncate::cutBoxes cannot save crop ") + cut.strPath
                + QStringLiteral(": ") + strError;
        if (pFailed)
            pFailed->append(cut.strPath);
    }
    return iSaved;
}
