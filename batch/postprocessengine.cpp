#include "batch/postprocessengine.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "annotation/initsignpicturexml.h"
#include "batch/boxset.h"
#include "batch/picoperate.h"
#include "batch/picturecontext.h"
#include "config/initcategorymergexml.h"
#include "config/initfeaturepropertyxml.h"
#include "core/commonfunc.h"

postProcessEngine::postProcessEngine(picOperate *pOperate)
    : m_pOperate(pOperate ? pOperate : gPicOperate)
    , m_iJobs(defaultJobs())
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

void postProcessEngine::setJobs(int iJobs)
{
    m_iJobs = iJobs < 1 ? defaultJobs() : iJobs;
}

int postProcessEngine::defaultJobs()
{
    return qMax(1, QThread::idealThreadCount());
}

bool postProcessEngine::processPicture(const QFileInfo &picture, int *pUnknownTags) const
{
    const char *const pMarker =
        "11111111111111111111111111111111111111111111111111111111111111111111111111111    ";
    const QString strFolder = picture.absolutePath();
    const QString strFile = picture.fileName();
    qDebug() << pMarker << strFolder << "    " << strFile;
    return processSignal(strFolder, strFile, pUnknownTags);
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

    const int iTotal = pictures.size();
    if (m_iJobs <= 1 || iTotal <= 1) {
        for (int i = 0; i < iTotal; ++i) {
            if (!processPicture(pictures.at(i), &result.iUnknownTagBoxes))
                ++result.iUnreadable;
            if (m_progress)
                m_progress(i + 1, iTotal, pictures.at(i).absoluteFilePath());
        }
        return result;
    }

    // One task per output name (folder + base name), its pictures in search order.
    QVector<QVector<int>> tasks;
    QHash<QString, int> taskOfName;
    for (int i = 0; i < iTotal; ++i) {
        const QString &strFile = pictures.at(i).fileName();
        const QString strKey = pictures.at(i).absolutePath() + QLatin1Char('/') + commonFunc::pictureStem(strFile);
        const auto found = taskOfName.constFind(strKey);
        if (found == taskOfName.constEnd()) {
            taskOfName.insert(strKey, tasks.size());
            tasks.append(QVector<int>{i});
        } else {
            tasks[found.value()].append(i);
        }
    }

    // A fixed pool of workers takes the tasks in order from a shared counter and hands the
    // finished pictures to this thread, which reports the progress. Plain standard threads,
    // mutex and condition: every hand-over is visible to the thread sanitizer.
    std::atomic<int> nextTask(0);
    std::mutex mutex;
    std::condition_variable finished;
    QVector<int> doneQueue;
    int iUnreadable = 0;
    int iUnknownTags = 0;
    auto work = [this, &tasks, &nextTask, &pictures, &mutex, &finished, &doneQueue, &iUnreadable, &iUnknownTags]() {
        for (int iTask = nextTask++; iTask < tasks.size(); iTask = nextTask++) {
            for (int iIndex : tasks.at(iTask)) {
                int iPictureUnknown = 0;
                const bool bDecoded = processPicture(pictures.at(iIndex), &iPictureUnknown);
                std::lock_guard<std::mutex> lock(mutex);
                iUnknownTags += iPictureUnknown;
                if (!bDecoded)
                    ++iUnreadable;
                doneQueue.append(iIndex);
                finished.notify_one();
            }
        }
    };
    std::vector<std::thread> workers;
    const int iWorkers = qMin(m_iJobs, tasks.size());
    workers.reserve(size_t(iWorkers));
    for (int i = 0; i < iWorkers; ++i)
        workers.emplace_back(work);

    int iDone = 0;
    while (iDone < iTotal) {
        QVector<int> batch;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&doneQueue] { return !doneQueue.isEmpty(); });
            batch.swap(doneQueue);
        }
        for (int iIndex : qAsConst(batch)) {
            ++iDone;
            if (m_progress)
                m_progress(iDone, iTotal, pictures.at(iIndex).absoluteFilePath());
        }
    }
    for (std::thread &worker : workers)
        worker.join();
    result.iUnreadable = iUnreadable;
    result.iUnknownTagBoxes = iUnknownTags;
    return result;
}

bool postProcessEngine::annotationFileCheck(const QFileInfoList &pictures, QMap<QString, QString> &folders)
{
    folders.clear();
    bool bMissing = false;
    for (const QFileInfo &picture : pictures) {
        const QString strXml =
            picture.absolutePath() + QLatin1Char('/') + commonFunc::annotationNameOf(picture.fileName());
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

bool postProcessEngine::processSignal(const QString &strFolder, const QString &strFile, int *pUnknownTags) const
{
    qDebug() << "processSignal enter";
    PictureContext context(strFolder, strFile);
    const QString strXml = strFolder + QLatin1Char('/') + context.strXmlName;
    if (!QFileInfo::exists(strXml))
        return true;

    // No view in the batch path: the scene is the picture at its own size, read from the
    // picture's header. The picture is decoded only when a crop is cut from it.
    qDebug() << "processSignal onSetShowPic";
    const QString strPicture = context.picturePath();
    BoxSet set;
    QSize size;
    {
        QImageReader reader(strPicture);
        size = reader.size();
        if (!size.isValid() || size.isEmpty()) {
            qDebug() << "processSignal cannot read picture" << strPicture << reader.errorString();
            size = QSize(0, 0);
        }
    }
    bool bDecoded = !size.isEmpty();
    set.geometry = SceneGeometry::pictureOnly(size.width(), size.height());

    initSignPictureXml &document = context.document;
    qDebug() << "processSignal clearDestObject";
    document.clearDestObject();
    qDebug() << "processSignal loadSignXml";
    document.loadSignXml(strXml, initSignPictureXml::DestSlot);
    document.destInfo.filePath = strPicture;
    qDebug() << "processSignal clearSceneObject";
    qDebug() << "processSignal setDestObjectData";
    document.setDestObjectData(set.geometry);
    qDebug() << "processSignal createDestRectByXml2";
    // A box whose tag no category has stays in the list without a name: left out of labels
    // and crops, the crops of the boxes after it keep their numbers.
    int iUnknown = 0;
    for (const ObjectInfo *pInfo : qAsConst(document.destInfo.objects)) {
        ObjectInfo box = *pInfo;
        box.pixelCoordsValid = true;
        if (!box.name.isEmpty() && !(gFeaturePropertyXml && gFeaturePropertyXml->isKnownName(box.name))) {
            ++iUnknown;
            box.name.clear();
        }
        set.boxes.append(box);
    }
    if (iUnknown > 0) {
        qDebug().noquote() << QStringLiteral("processSignal %1 box(es) left out, their tag is in no category: ")
                                  .arg(iUnknown)
                + strXml;
    }
    if (pUnknownTags)
        *pUnknownTags += iUnknown;
    qDebug() << "processSignal clearDestObject";
    document.clearDestObject();
    qDebug() << "processSignal createObjectList";
    picOperate::createObjectList(document, set.boxes, size.width(), size.height());
    qDebug() << "processSignal xmlPosProcess";
    if (!m_pOperate->xmlPosProcess(context, set))
        bDecoded = false;
    qDebug() << "processSignal leave";
    return bDecoded;
}
