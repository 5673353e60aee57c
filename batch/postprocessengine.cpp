/*
 * Runs post-processing over a folder tree. It finds every .jpg below the root, checks annotation
 * files and the category merge members, and removes staging folders left by an interrupted run. It
 * then handles each picture, either on this thread or on a pool of workers. processSignal rebuilds
 * a picture's boxes from its annotation file and header size, then passes them to
 * picOperate::xmlPosProcess, which writes process and crop output into a staging folder beside the
 * picture. Only after every picture is handled does finishFolder swap each folder's staged trees
 * in, or keep its old trees when any output failed.
 */
#include "batch/postprocessengine.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QSize>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "annotation/initsignpicturexml.h"
#include "core/replacefile.h"
#include "batch/boxset.h"
#include "batch/picoperate.h"
#include "batch/picturecontext.h"
#include "config/initcategorymergexml.h"
#include "config/initfeaturepropertyxml.h"
#include "core/commonfunc.h"

namespace {
// The staging folder that receives one picture folder's new process and crop trees until
// finishFolder swaps them in.
QString stagingOf(const QString &strFolder)
{
    return strFolder + QLatin1Char('/') + commonFunc::postProcessStagingName();
}

// The output trees of a folder, in the order they are swapped in.
const char *const kTrees[] = {"process", "crop"};
}

// Failure lines come first, and the success line appears only when no other line was added; both
// check flags together give two lines.
QStringList PostProcessResult::messageLines() const
{
    QStringList lines;
    if (!failedWrites.isEmpty()) {
        lines << QStringLiteral("有%1个输出文件写入不成功，所在文件夹保留原来的process和crop，请查看日志！")
                     .arg(failedWrites.size());
    }
    if (!unreadableNames.isEmpty()) {
        lines << QStringLiteral("有%1个图片或文件夹的名称不是本机编码，无法读取，未处理，请查看日志！")
                     .arg(unreadableNames.size());
    }
    if (bFileCheck && bFeatureCheck)
        lines << QStringLiteral("有文件不存在") << QStringLiteral("类别合并文件中有特征属性不存在!");
    else if (bFileCheck)
        lines << QStringLiteral("有文件不存在！");
    else if (bFeatureCheck)
        lines << QStringLiteral("类别合并文件中有特征属性不存在！");
    if (lines.isEmpty())
        lines << QStringLiteral("xml后处理成功！");
    return lines;
}

// Takes the given picOperate, else the process-wide one, else makes one of its own that the
// destructor deletes.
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
    // A count of zero or below restores the default.
    m_iJobs = iJobs < 1 ? defaultJobs() : iJobs;
}

int postProcessEngine::defaultJobs()
{
    return qMax(1, QThread::idealThreadCount());
}

bool postProcessEngine::processPicture(const QFileInfo &picture, QStringList &failed, int *pUnknownTags) const
{
    const char *const pMarker =
        "11111111111111111111111111111111111111111111111111111111111111111111111111111    ";
    const QString strFolder = picture.absolutePath();
    const QString strFile = picture.fileName();
    qDebug() << pMarker << strFolder << "    " << strFile;
    // The output goes to the folder's staging folder, not the live process and crop trees, so a
    // failed picture leaves those untouched.
    return processSignal(strFolder, strFile, stagingOf(strFolder), &failed, pUnknownTags);
}

PostProcessResult postProcessEngine::run(const QString &strRoot)
{
    PostProcessResult result;
    FolderSearchReport search;
    // The search report lists linked folders it did not follow and names it could not read; both
    // are only logged and returned.
    const QFileInfoList pictures = gCommonFunc->findFiles(strRoot, QStringLiteral("*.jpg"), &search);
    result.iPictures = pictures.size();
    result.linkedFolders = search.linkedFolders;
    result.unreadableNames = search.unreadableNames;
    for (const QString &strLinked : qAsConst(result.linkedFolders))
        qDebug().noquote() << QStringLiteral("postProcessEngine: a linked folder is not followed: ") + strLinked;
    for (const QString &strName : qAsConst(result.unreadableNames)) {
        qDebug().noquote() << QStringLiteral("postProcessEngine: a name not valid in the locale's encoding, not handled: ")
                + strName;
    }

    QMap<QString, QString> folders;
    // bFileCheck is true when some picture has no annotation file, and bFeatureCheck is true when
    // a merge group names an unknown feature; the keys of folders are the folders holding an
    // annotated picture.
    result.bFileCheck = annotationFileCheck(pictures, folders);
    result.bFeatureCheck = !mergeCheck();

    // What an interrupted run left behind is unfinished work: it goes, the old trees stay.
    const QFileInfoList leftovers = gCommonFunc->findFolders(strRoot, commonFunc::postProcessStagingName());
    for (const QFileInfo &leftover : leftovers) {
        qDebug().noquote() << QStringLiteral("postProcessEngine: removes the staging folder of an interrupted run: ")
                + leftover.absoluteFilePath();
        gCommonFunc->removeFolder(leftover.absoluteFilePath());
    }

    // The output files that could not be written, by picture folder.
    QMap<QString, QStringList> failedByFolder;
    const int iTotal = pictures.size();
    // One thread handles everything in search order when a single job is set or there is at most
    // one picture.
    if (m_iJobs <= 1 || iTotal <= 1) {
        for (int i = 0; i < iTotal; ++i) {
            QStringList failed;
            if (!processPicture(pictures.at(i), failed, &result.iUnknownTagBoxes))
                ++result.iUnreadable;
            if (!failed.isEmpty())
                failedByFolder[pictures.at(i).absolutePath()] += failed;
            if (m_progress)
                m_progress(i + 1, iTotal, pictures.at(i).absoluteFilePath());
        }
    } else {
        // One task per output name (folder + base name), its pictures in search order.
        QVector<QVector<int>> tasks;
        // Pictures sharing folder and stem write the same labels and crop files, so they share a
        // task that one worker handles in order; for example, two such pictures at index 0 and 2
        // form the task {0, 2}.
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
        auto work = [this, &tasks, &nextTask, &pictures, &mutex, &finished, &doneQueue, &iUnreadable,
                     &iUnknownTags, &failedByFolder]() {
            // The atomic post-increment hands each task index to exactly one worker, and a worker
            // stops once the index passes the last task.
            for (int iTask = nextTask++; iTask < tasks.size(); iTask = nextTask++) {
                for (int iIndex : tasks.at(iTask)) {
                    QStringList failed;
                    int iPictureUnknown = 0;
                    const bool bDecoded = processPicture(pictures.at(iIndex), failed, &iPictureUnknown);
                    // The counters, the failure map and the done queue are touched only under the
                    // mutex, while the picture itself is processed outside it.
                    std::lock_guard<std::mutex> lock(mutex);
                    iUnknownTags += iPictureUnknown;
                    if (!bDecoded)
                        ++iUnreadable;
                    if (!failed.isEmpty())
                        failedByFolder[pictures.at(iIndex).absolutePath()] += failed;
                    doneQueue.append(iIndex);
                    finished.notify_one();
                }
            }
        };
        std::vector<std::thread> workers;
        // No more workers than tasks, so no worker starts without work.
        const int iWorkers = qMin(m_iJobs, tasks.size());
        workers.reserve(size_t(iWorkers));
        for (int i = 0; i < iWorkers; ++i)
            workers.emplace_back(work);

        int iDone = 0;
        // Each picture pushes its index exactly once, so the loop ends when all iTotal have been
        // reported; the progress callback runs only on this thread.
        while (iDone < iTotal) {
            QVector<int> batch;
            {
                std::unique_lock<std::mutex> lock(mutex);
                finished.wait(lock, [&doneQueue] { return !doneQueue.isEmpty(); });
                // Taking the whole queue at once lets the workers keep appending while this thread
                // reports.
                batch.swap(doneQueue);
            }
            for (int iIndex : qAsConst(batch)) {
                ++iDone;
                if (m_progress)
                    m_progress(iDone, iTotal, pictures.at(iIndex).absoluteFilePath());
            }
        }
        // Joined after the last report, because the workers may still be leaving their loops.
        for (std::thread &worker : workers)
            worker.join();
        result.iUnreadable = iUnreadable;
        result.iUnknownTagBoxes = iUnknownTags;
    }

    // Every picture is handled: the new trees go in, folder by folder. The folders whose old
    // trees are stale are those with an annotated picture, and any that received output.
    QSet<QString> pictureFolders;
    for (const QFileInfo &picture : pictures)
        pictureFolders.insert(picture.absolutePath());
    QSet<QString> outputFolders;
    for (auto it = folders.constBegin(); it != folders.constEnd(); ++it)
        outputFolders.insert(it.key());
    // A staging folder found here can only come from this run, since the leftovers were removed
    // before any picture was handled.
    for (const QString &strFolder : qAsConst(pictureFolders)) {
        if (QFileInfo(stagingOf(strFolder)).isDir())
            outputFolders.insert(strFolder);
    }
    // Sorted so that folders are finished in a fixed order.
    QStringList sortedFolders(outputFolders.cbegin(), outputFolders.cend());
    sortedFolders.sort();
    for (const QString &strFolder : qAsConst(sortedFolders))
        finishFolder(strFolder, failedByFolder.value(strFolder), result);
    return result;
}

void postProcessEngine::finishFolder(const QString &strFolder, const QStringList &failed, PostProcessResult &result)
{
    const QString strStaging = stagingOf(strFolder);
    // Named where they were to go: the staging folder is gone once the run ends.
    QStringList problems;
    const QString strStagingPrefix = strStaging + QLatin1Char('/');
    // A failure inside staging is reported at its final place; for example,
    // <staging>/crop/G/a_1.jpg becomes <folder>/crop/G/a_1.jpg.
    for (const QString &strFailed : failed) {
        problems << (strFailed.startsWith(strStagingPrefix)
                         ? strFolder + QLatin1Char('/') + strFailed.mid(strStagingPrefix.size())
                         : strFailed);
    }
    // A file (not a folder, not a link) where a tree goes is not ours to replace.
    for (const char *pTree : kTrees) {
        const QFileInfo old(strFolder + QLatin1Char('/') + QLatin1String(pTree));
        // Checked only for a tree that was actually staged.
        if (QFileInfo(strStaging + QLatin1Char('/') + QLatin1String(pTree)).isDir() && old.exists() && !old.isDir()
            && !old.isSymLink()) {
            qDebug().noquote() << QStringLiteral("postProcessEngine: a file is in the way of the new tree: ")
                    + old.absoluteFilePath();
            problems.append(old.absoluteFilePath());
        }
    }
    // Any problem keeps both old trees and throws the staged output away.
    if (!problems.isEmpty()) {
        qDebug().noquote() << QStringLiteral("postProcessEngine: %1 output file(s) could not be written in %2; "
                                             "its earlier process and crop trees are kept")
                                  .arg(problems.size())
                                  .arg(strFolder);
        result.failedWrites += problems;
        result.keptFolders.append(strFolder);
        gCommonFunc->removeFolder(strStaging);
        return;
    }
    for (const char *pTree : kTrees) {
        const QString strOld = strFolder + QLatin1Char('/') + QLatin1String(pTree);
        const QString strNew = strStaging + QLatin1Char('/') + QLatin1String(pTree);
        if (!QFileInfo(strNew).isDir()) {
            // Nothing new of this kind: the old tree is stale.
            gCommonFunc->removeFolder(strOld);
            continue;
        }
        QString strError;
        // On a failed swap the folder is added to keptFolders once, even when both trees fail.
        if (!replaceFile::swapFolder(strNew, strOld, &strError)) {
            qDebug().noquote() << QStringLiteral("postProcessEngine: cannot put the new tree in place: ") + strOld
                    + QStringLiteral(": ") + strError;
            result.failedWrites.append(strOld);
            if (!result.keptFolders.contains(strFolder))
                result.keptFolders.append(strFolder);
        }
    }
    // The old trees (or what could not be swapped in) go with the staging folder.
    gCommonFunc->removeFolder(strStaging);
}

bool postProcessEngine::annotationFileCheck(const QFileInfoList &pictures, QMap<QString, QString> &folders)
{
    // Only the keys matter to the caller; each value is the last annotated picture name found in
    // that folder.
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
    // True means that some annotation file is missing.
    return bMissing;
}

bool postProcessEngine::mergeCheck()
{
    // Without a merge file there is nothing to check.
    if (!gCategoryMergeXml)
        return true;
    const QList<FeatureInfo *> features =
        gFeaturePropertyXml ? gFeaturePropertyXml->featureList() : QList<FeatureInfo *>();
    for (const CategoryMergeInfo *pGroup : gCategoryMergeXml->groupList()) {
        for (const QString &strMember : pGroup->members) {
            bool bKnown = false;
            // A member counts as known only when a feature has exactly its name; with no feature
            // store, every member is unknown.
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

bool postProcessEngine::processSignal(const QString &strFolder, const QString &strFile, const QString &strResultPath,
                                      QStringList *pFailed, int *pUnknownTags) const
{
    qDebug() << "processSignal enter";
    PictureContext context(strFolder, strFile);
    if (!strResultPath.isEmpty())
        context.strResultPath = strResultPath;
    const QString strXml = strFolder + QLatin1Char('/') + context.strXmlName;
    // A picture without an annotation file is skipped but still returns true, so it is not counted
    // as unreadable.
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
        // An unreadable header leaves a 0x0 scene and marks the picture as undecoded.
        if (!size.isValid() || size.isEmpty()) {
            qDebug() << "processSignal cannot read picture" << strPicture << reader.errorString();
            size = QSize(0, 0);
        }
    }
    bool bDecoded = !size.isEmpty();
    set.geometry = SceneGeometry::pictureOnly(size.width(), size.height());

    initSignPictureXml &document = context.document;
    qDebug() << "processSignal clearDestObject";
    // Cleared before loading so that the slot holds only this file's boxes.
    document.clearDestObject();
    qDebug() << "processSignal loadSignXml";
    document.loadSignXml(strXml, initSignPictureXml::DestSlot);
    // The labels file goes to <result path>/process/labels under the picture's own name.
    document.destInfo.filePath = context.strResultPath + QLatin1Char('/') + strFile;
    qDebug() << "processSignal clearSceneObject";
    qDebug() << "processSignal setDestObjectData";
    document.setDestObjectData(set.geometry);
    qDebug() << "processSignal createDestRectByXml2";
    // A box whose tag no category has stays in the list without a name: left out of labels
    // and crops, the crops of the boxes after it keep their numbers.
    int iUnknown = 0;
    for (const ObjectInfo *pInfo : qAsConst(document.destInfo.objects)) {
        // Each box is copied with its pixel coordinates marked valid, because the scene is the
        // picture at its own size.
        ObjectInfo box = *pInfo;
        box.pixelCoordsValid = true;
        // A box with an empty name stays as it is; a box whose name the feature store does not
        // know, or any named box when there is no store, is kept without a name.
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
    // The slot is emptied and then refilled from the filtered boxes, using the picture's width and
    // height.
    document.clearDestObject();
    qDebug() << "processSignal createObjectList";
    picOperate::createObjectList(document, set.boxes, size.width(), size.height());
    qDebug() << "processSignal xmlPosProcess";
    // Crops that are due on a picture that cannot be decoded also mark it as undecoded.
    if (!m_pOperate->xmlPosProcess(context, set))
        bDecoded = false;
    // Failed output paths are handed back so that finishFolder keeps that folder's old trees.
    if (pFailed)
        *pFailed += context.failedWrites;
    qDebug() << "processSignal leave";
    return bDecoded;
}
