#include "batch/postprocessengine.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "annotation/initsignpicturexml.h"
#include "batch/boxset.h"
#include "batch/picoperate.h"
#include "config/initcategorymergexml.h"
#include "config/initfeaturepropertyxml.h"
#include "core/commonfunc.h"
#include "core/initdata.h"

postProcessEngine::postProcessEngine(picOperate *pOperate)
    : m_pOperate(pOperate ? pOperate : gPicOperate)
{
    if (!m_pOperate) {
        m_pOwnOperate = new picOperate;
        m_pOperate = m_pOwnOperate;
    }
}

postProcessEngine::~postProcessEngine()
{
    delete m_pOwnOperate;
}

PostProcessResult postProcessEngine::run(const QString &strRoot)
{
    PostProcessResult result;
    const QFileInfoList pictures = gCommonFunc->findFiles(strRoot, QStringLiteral("*.jpg"));
    result.iPictures = pictures.size();

    QMap<QString, QString> folders;
    result.bFileCheck = annotationFileCheck(pictures, folders);
    result.bFeatureCheck = !mergeCheck();

    for (auto it = folders.constBegin(); it != folders.constEnd(); ++it) {
        gCommonFunc->removeFolder(it.key() + QStringLiteral("/process"));
        gCommonFunc->removeFolder(it.key() + QStringLiteral("/crop"));
    }

    const char *const pMarker =
        "11111111111111111111111111111111111111111111111111111111111111111111111111111    ";
    for (int i = 0; i < pictures.size(); ++i) {
        const QFileInfo &picture = pictures.at(i);
        const QString strFolder = picture.absolutePath();
        const QString strFile = picture.fileName();
        qDebug() << pMarker << strFolder << "    " << strFile;
        if (!processSignal(strFolder, strFile))
            ++result.iUnreadable;
        if (m_progress)
            m_progress(i + 1, pictures.size(), picture.absoluteFilePath());
    }
    return result;
}

bool postProcessEngine::annotationFileCheck(const QFileInfoList &pictures, QMap<QString, QString> &folders)
{
    folders.clear();
    bool bMissing = false;
    for (const QFileInfo &picture : pictures) {
        const QString strXml = picture.absolutePath() + QLatin1Char('/') + picture.baseName() + QStringLiteral(".xml");
        if (QFileInfo::exists(strXml))
            folders.insert(picture.absolutePath(), picture.fileName());
        else
            bMissing = true;
    }
    return bMissing;
}

bool postProcessEngine::mergeCheck()
{
    if (!gCategoryMergeXml)
        return true;
    const QList<FeatureInfo *> features =
        gFeaturePropertyXml ? gFeaturePropertyXml->featureList() : QList<FeatureInfo *>();
    for (const CategoryMergeInfo *pGroup : gCategoryMergeXml->groupList()) {
        for (const QString &strMember : pGroup->members) {
            bool bKnown = false;
            for (const FeatureInfo *pFeature : features) {
                if (pFeature->name == strMember) {
                    bKnown = true;
                    break;
                }
            }
            if (!bKnown)
                return false;
        }
    }
    return true;
}

bool postProcessEngine::processSignal(const QString &strFolder, const QString &strFile)
{
    qDebug() << "processSignal enter";
    const QString strBase = strFile.left(qMax(0, strFile.size() - 4));
    const QString strXml = strFolder + QLatin1Char('/') + strBase + QStringLiteral(".xml");
    if (!QFileInfo::exists(strXml))
        return true;

    gInitData->strResultName = strFile;
    gInitData->strResultPath = strFolder;
    gInitData->strPicPath = strFolder;
    gInitData->strPicName = strFile;
    gInitData->strXmlName = strBase + QStringLiteral(".xml");

    // No view in the batch path: the scene is the picture at its own size.
    qDebug() << "processSignal onSetShowPic";
    const QString strPicture = strFolder + QLatin1Char('/') + strFile;
    QImageReader reader(strPicture);
    BoxSet set;
    const bool bDecoded = reader.read(&set.picture);
    if (!bDecoded) {
        qDebug() << "processSignal cannot read picture" << strPicture << reader.errorString();
        set.picture = QImage();
    }
    set.geometry = SceneGeometry::pictureOnly(set.picture.width(), set.picture.height());

    initSignPictureXml *pDoc = gSignPictureXml;
    qDebug() << "processSignal clearDestObject";
    pDoc->clearDestObject();
    qDebug() << "processSignal loadSignXml";
    pDoc->loadSignXml(strXml, initSignPictureXml::DestSlot);
    pDoc->destInfo.filePath = strPicture;
    qDebug() << "processSignal clearSceneObject";
    qDebug() << "processSignal setDestObjectData";
    pDoc->setDestObjectData(set.geometry);
    qDebug() << "processSignal createDestRectByXml2";
    for (const ObjectInfo *pInfo : qAsConst(pDoc->destInfo.objects)) {
        ObjectInfo box = *pInfo;
        box.pixelCoordsValid = true;
        set.boxes.append(box);
    }
    qDebug() << "processSignal clearDestObject";
    pDoc->clearDestObject();
    qDebug() << "processSignal createObjectList";
    m_pOperate->createObjectList(set.boxes, set.picture.width(), set.picture.height());
    qDebug() << "processSignal xmlPosProcess";
    m_pOperate->xmlPosProcess(set);
    qDebug() << "processSignal leave";
    return bDecoded;
}
