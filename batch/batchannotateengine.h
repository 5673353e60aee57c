#pragma once

#include <QList>
#include <QVector>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/pictureinfo.h"

class picOperate;

// What one batch annotation run did.
struct BatchAnnotateResult
{
    int iFiled = 0;          // pictures copied into today's 正确 folder and journaled
    int iJournaled = 0;      // pictures skipped because they were journaled already
    int iChanged = 0;        // journaled pictures whose filed copy differs in size: filed again (counted in iFiled)
    int iUnreadable = 0;     // pictures that could not be decoded (not filed)
    int iCopyFailed = 0;     // pictures whose copy failed (not journaled)
    int iBadAnnotation = 0;  // pictures whose annotation file cannot be read (not filed, retried next run)
    int iWriteFailed = 0;    // pictures whose annotation file could not be written (copy removed)
    int iBadName = 0;        // pictures whose folder or name the journal cannot hold (not filed)
    bool bJournalFailed = false; // the journal could not be written: the run stopped there
    bool bFeatureFileInvalid = false; // no valid feature category file: the run did not start
    int iUnknownTagBoxes = 0; // boxes filed with a tag the feature category file lacks (kept as read)
    bool bConfigFailed = false;  // the counter could not be saved
    // Pictures of the list's folders whose names are not valid in the locale's encoding: Qt's
    // listing leaves them out, so they are not filed. Folder + "/" + raw bytes escaped.
    QStringList unreadableNames;
    // Whether everything the run did is on disk (nothing failed to be written).
    bool allWritten() const { return iCopyFailed == 0 && iWriteFailed == 0 && !bJournalFailed && !bConfigFailed; }
    // The text the desktop program shows when the run wrote everything but left pictures
    // with unreadable names behind.
    QString unreadableNamesMessage() const;
};

// Batch annotation: accepts the annotation file of every picture of a list that is not
// journaled yet as correct. Each picture is copied under a new name into today's 正确
// folder, its annotation file is rewritten beside the copy (mode 0 rules, the scene being
// the picture itself) and the pair is journaled. A picture that cannot be decoded, whose
// annotation file cannot be parsed or whose folder or name the journal cannot hold is not
// filed (and is tried again by the next run); a missing size in the annotation file is
// taken from the picture (depth "3"). A box keeps its tag even when the feature category
// file lacks it (counted); without a valid feature category file the run does not start.
// Filing order, so that a kill at any moment neither loses nor duplicates: "begin" in the
// journal's log with the chosen name, copy to "<name>.part", annotation file, rename of
// the copy into place, entry in the journal (forced to the disk). A failed step undoes the
// earlier ones. The counter is saved and the journal compacted at the end of the run.
// A journaled picture whose filed copy is still there with another size than the picture
// is a new picture under an old name (a refilled drop folder, a camera counter that wrapped):
// it is filed again and its entry replaced. When the copy is gone (collected), the journal
// entry alone counts.
// The run keeps its picture state in its own context and its own annotation document:
// it never writes the data model or gSignPictureXml, so the GUI thread may run meanwhile.
// The desktop worker (signCreateAllThread) and vocdesk-batch both call run(). Needs the
// stores (createStores()).
class batchAnnotateEngine
{
public:
    using ProgressFunction = std::function<void(int iDone, int iTotal, const QString &strPicture)>;

    // pOperate: the folder operations to use; nullptr uses gPicOperate or, without one, its own.
    explicit batchAnnotateEngine(picOperate *pOperate = nullptr);
    ~batchAnnotateEngine();

    void setProgressFunction(ProgressFunction progress) { m_progress = std::move(progress); }
    BatchAnnotateResult run(const QList<PictureInfo> &pictures);

    // The picture list's folder rule: one record per readable "*.jpg" of the folder (letter
    // case ignored), sorted by name; strXmlName set when <name without .jpg>.xml lies beside
    // it (exact case); bJournaled from the journal. False, records unchanged, when the folder
    // holds no jpg file.
    static bool loadFolder(const QString &strPath, QList<PictureInfo> &records);
    // The same into one contiguous vector (the picture list's storage for big folders).
    static bool loadFolder(const QString &strPath, QVector<PictureInfo> &records);
    // loadFolder in two steps: the listing (jpg names, xml names; touches no store, so it may
    // run on any thread), then the records made from it (reads the journal).
    // pulse, when given, is called after every few thousand records (a caller on the GUI
    // thread lets the window paint there).
    static QList<QStringList> listFolder(const QString &strPath);
    static bool buildRecords(const QString &strPath, const QList<QStringList> &lists, QVector<PictureInfo> &records,
                             const std::function<void()> &pulse = std::function<void()>());
    // The notice for a folder without jpg files (it starts with one blank).
    static QString noPictureNotice();

private:
    picOperate *m_pOperate = nullptr;
    picOperate *m_pOwnOperate = nullptr;
    ProgressFunction m_progress;
};
