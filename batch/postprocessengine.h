#pragma once

#include <QFileInfo>
#include <QFileInfoList>
#include <QMap>
#include <QString>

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
};

// XML post-processing of a folder tree: for every picture with an annotation file, a
// cleaned labels file (mode 1 rules) in process/labels, the picture in process/pictures
// and one crop per kept box in crop/<category>. Earlier process and crop trees of every
// annotated folder are removed first. Works on box records and a decoded QImage only (the
// scene is the picture itself), so it runs on any thread; the desktop worker (xmlThread)
// and vocdesk-batch both call run(). Needs the stores (createStores()).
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
    // false when the picture had an annotation file but could not be decoded. Boxes whose
    // tag no category has are left out of the output (the annotation file stays as it is);
    // pUnknownTags, when given, receives their number. Safe to call for different pictures
    // on several threads at once.
    bool processSignal(const QString &strFolder, const QString &strFile, int *pUnknownTags = nullptr) const;

private:
    // Logs the picture's marker line, then processSignal; false when it could not be decoded.
    bool processPicture(const QFileInfo &picture, int *pUnknownTags) const;

    int m_iJobs = 1;
    picOperate *m_pOperate = nullptr;
    picOperate *m_pOwnOperate = nullptr;
    ProgressFunction m_progress;
};
