#pragma once

#include <QFileInfo>
#include <QFileInfoList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class picOperate;

// What one post-processing run found.
struct PostProcessResult
{
    bool bFileCheck = false;    // some picture of the tree has no annotation file
    bool bFeatureCheck = false; // the category merge file names a category the feature file lacks
    int iPictures = 0;          // pictures found in the tree
    int iUnreadable = 0;        // annotated pictures that could not be decoded
    int iUnknownTagBoxes = 0;   // boxes left out of labels and crops: their tag is no category's
    QStringList linkedFolders;  // subfolders that are links: not followed, not handled
    QStringList unreadableNames; // pictures (and folders) whose names the locale's encoding
                                 // cannot decode: not handled; raw bytes escaped
    QStringList failedWrites;   // output files that could not be written
    QStringList keptFolders;    // folders that kept their earlier trees after a failed write

    // Nothing left undone: every write succeeded and every picture name could be read.
    bool allHandled() const { return failedWrites.isEmpty() && unreadableNames.isEmpty(); }
    // The operator message, one line each: the failures, then the two checks; "xml后处理成功！"
    // when there is nothing to say. The desktop program joins them with line ends, vocdesk-batch
    // prints them as its last stdout lines.
    QStringList messageLines() const;
};

// XML post-processing of a folder tree: for every picture with an annotation file, a
// cleaned labels file (mode 1 rules) in process/labels, the picture in process/pictures
// and one crop per kept box in crop/<category>. Works on box records and a decoded QImage
// only (the scene is the picture itself), so it runs on any thread; the desktop worker
// (xmlThread) and vocdesk-batch both call run(). Needs the stores (createStores()).
//
// A run never leaves a half-written tree: each annotated folder's new process and crop
// trees are built in its staging folder (commonFunc::postProcessStagingName()) and, once
// every picture is handled, swapped in for the old ones by rename (replaceFile::swapFolder).
// A folder where any output file could not be written keeps its old trees, and the failure
// is reported. A run first removes the staging folders an interrupted run left behind. A
// tree is complete when no staging folder lies in it; export refuses one that is not.
// Subfolders that are links are never followed, and picture names the locale cannot
// decode are counted, both reported in the result.
//
// Pictures are handled on a pool of jobs() workers, one picture per task, each with its own
// PictureContext (annotation document, result folder and name). During a run the stores
// are only read; the data model and the process-wide annotation document are not touched.
// Pictures whose outputs share a name (a.jpg and a.JPG of one folder both write
// labels/a.xml) are handled by one task in search order, so the output tree is the same
// for every number of workers. Progress is reported on the thread that called run().
class postProcessEngine
{
public:
    // iDone of iTotal pictures handled; strPicture is the one just handled.
    using ProgressFunction = std::function<void(int iDone, int iTotal, const QString &strPicture)>;

    // pOperate: the folder operations to use; nullptr uses gPicOperate or, without one, its own.
    explicit postProcessEngine(picOperate *pOperate = nullptr);
    ~postProcessEngine();

    void setProgressFunction(ProgressFunction progress) { m_progress = std::move(progress); }
    // Number of workers; values below 1 mean defaultJobs().
    void setJobs(int iJobs);
    int jobs() const { return m_iJobs; }
    // The number of cores.
    static int defaultJobs();
    PostProcessResult run(const QString &strRoot);

    // True when a picture lacks its annotation file (commonFunc::annotationNameOf beside it);
    // folders receives every folder that holds an annotated picture.
    static bool annotationFileCheck(const QFileInfoList &pictures, QMap<QString, QString> &folders);
    // True when every member of every merge group names a feature category.
    static bool mergeCheck();
    // One picture: nothing when folder/<name without .jpg>.xml does not exist. Returns
    // false when the picture had an annotation file but could not be decoded. The process
    // and crop trees go into strResultPath (empty: the picture's folder itself); pFailed
    // receives every output file that could not be written. Boxes whose tag no category has
    // are left out of the output (the annotation file stays as it is); pUnknownTags, when
    // given, receives their number. Safe to call for different pictures on several threads
    // at once.
    bool processSignal(const QString &strFolder, const QString &strFile, const QString &strResultPath = QString(),
                       QStringList *pFailed = nullptr, int *pUnknownTags = nullptr) const;

private:
    // Logs the picture's marker line, then processSignal into the folder's staging folder;
    // false when it could not be decoded.
    bool processPicture(const QFileInfo &picture, QStringList &failed, int *pUnknownTags) const;
    // Swaps the staging folder's trees into strFolder, or keeps the old ones when a write
    // failed there; removes the staging folder.
    static void finishFolder(const QString &strFolder, const QStringList &failed, PostProcessResult &result);

    int m_iJobs = 1;
    picOperate *m_pOperate = nullptr;
    picOperate *m_pOwnOperate = nullptr;
    ProgressFunction m_progress;
};
