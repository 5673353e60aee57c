#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include "config/journallog.h"
#include "config/pictureloginfo.h"

// The journal of filed pictures, data/log/pictureConfig.xml, oldest entry first.
// An entry matches (folder, file name) when the folder is its source or copy folder and
// the name is its source or copy name; the first matching entry in list order wins.
// Lookups go through an index from each (folder, name) pair an entry answers to, to the
// first entry in list order that answers to it, kept in step with every change. After an
// append the journal holds at most 50001 entries (the oldest 1000 go when it is full).
//
// Durability: a new entry is first appended to the log beside the journal
// (pictureConfig.log, see journalLog) and forced to the disk; the log is replayed at load
// and folded into pictureConfig.xml (one atomic rewrite, then the log is emptied) by
// compact(): at the end of a batch run, at a removal, at exit, on a timer and after
// kCompactIntervalMs of appends. Other programs reading pictureConfig.xml are at most one
// interval behind. Filing a new picture writes a "begin" line with the chosen copy name
// before any file is made; at load a begun filing without its entry is completed when its
// copy and annotation file are whole, else its partial files are removed. A journal or
// log that cannot be parsed is kept aside (keepAside) and reported, never overwritten. One
// that exists but cannot be read at all (unreadableError) stays where it is, and nothing is
// written to either until a later start reads it: the programs stop before they file.
// Safe to call from a worker thread while the GUI thread asks.
class initPictureListXml : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 50000;
    static constexpr int kTrimCount = 1000;
    static constexpr int kCompactIntervalMs = 30000;

    explicit initPictureListXml(QObject *parent = nullptr);
    ~initPictureListXml() override;

    QString filePath() const { return m_strPath; }
    QString logPath() const { return m_log.path(); }
    // The entries, oldest first; owned by the journal. Not for use while a worker files.
    const QList<PictureLogInfo *> &pictureList() const { return m_pictureList; }

    bool containsPicture(const QString &strFolder, const QString &strName) const;
    // Copy folder and name of the first matching entry; both empty when none matches.
    void findNewLocation(const QString &strFolder, const QString &strName, QString &strNewFolder,
                         QString &strNewName) const;
    // Annotation file of the first matching entry's copy: copy folder + "/" + copy name with
    // its last three characters replaced by "xml"; empty when none matches.
    QString newXmlPath(const QString &strFolder, const QString &strName) const;
    // Source folder and name of the first entry whose copy is (strNewFolder, strNewName);
    // both empty when none is.
    void findSourcePicture(const QString &strNewFolder, const QString &strNewName, QString &strFolder,
                           QString &strName) const;
    // Removes the first matching entry, if any, and saves (compact). False when the change
    // could not be written.
    bool removePicture(const QString &strFolder, const QString &strName);
    // Records the data model's current picture and its labelled copy (result folder and
    // name) with today's date; does nothing (true) when the picture is recorded already.
    // False, nothing recorded, when the log could not be written.
    bool appendCurrentPicture();
    // The same for an entry given whole (the batch engine's own picture context). With
    // bReplace, an entry of the same source picture is replaced by this one (a new picture
    // under a journaled name); its filed copy stays where it is.
    bool appendEntry(const PictureLogInfo &info, bool bReplace = false);
    // Logs that info.newName in info.newNamePath is about to be made for the source picture.
    // From then on the name counts as handed out (holdsCopyName), and the calling thread's
    // filing is open until its entry is appended (appendEntry) or it is abandoned: no
    // compaction empties the log meanwhile, so a crash leaves the "begin" line that lets the
    // next start settle the copy. A thread's next beginFiling ends its earlier filing.
    bool beginFiling(const PictureLogInfo &info);
    // Ends the calling thread's open filing without an entry (its files were removed).
    void abandonFiling();
    // Where an earlier version wrote its copy before it was complete: "<copy path>.part".
    static QString partialCopyPath(const QString &strCopyPath);

    // Result names are handed out once, ever: whether an entry, or a filing begun since the
    // load or in the log, holds strName as its copy name.
    bool holdsCopyName(const QString &strName) const;
    // The highest counter among the copy names held that are strPrefix + digits + ".jpg";
    // 0 when none is.
    qlonglong highestCopyCounter(const QString &strPrefix) const;

    // A filing writes its copy first to "<copy folder>/.staging-<id>/<copy name>", <id>
    // standing for this application folder, then gives it the copy's name with a step that
    // never replaces (replaceFile::placeNoReplace). The staged name stays until the entry is
    // journaled: while it leads to the copy's file, the copy is this program's own; a
    // folder shared with another application folder may hold names that are not.
    static QString stagedCopyPath(const QString &strCopyPath);
    // Removes the staged name of a copy (and the temporary files of its write), and the
    // staging folder when it is left empty. Never touches the copy itself.
    static void discardStaged(const QString &strCopyPath);

    // Folds the log into pictureConfig.xml (atomic rewrite) and empties it. False (and a
    // log line) when pictureConfig.xml could not be written; the log is kept then. While a
    // filing is open (see beginFiling) it waits for a later call (the timer is started):
    // true, the log keeps everything.
    bool compact();
    // Writes the whole journal; false (and a log line) when the file could not be written.
    bool saveXml();
    // The reason of the last failed write, for the operator.
    QString lastError() const;
    // "<path>: <reason>" when the journal or its log exists but could not be read at load
    // (then every write is refused); else empty.
    QString unreadableError() const { return m_strUnreadable; }

private:
    using Key = QPair<QString, QString>;

    void load();
    void loadXml();
    // The journal in exactly the layout saveXml writes, read without an XML reader (a
    // start-up with 50,000 entries); false, entries unchanged, for anything else.
    static bool parseOwnLayout(const QByteArray &data, QList<PictureLogInfo *> &entries);
    void replayLog();
    void setUnreadable(const QString &strPath, const QString &strReason);
    // A begun filing without its entry: completed when whole, else its partial files go.
    void settleBegun(const PictureLogInfo &info);
    PictureLogInfo *firstMatch(const QString &strFolder, const QString &strName) const;
    // Adds an entry (trimming the oldest when full); false when the picture is recorded.
    bool addEntry(const PictureLogInfo &info);
    void removeEntry(PictureLogInfo *pInfo);
    // Files pInfo, the last entry of the list, under the pairs no earlier entry holds.
    void indexEntry(PictureLogInfo *pInfo);
    // Before pInfo, at iPosition, leaves the list: its pairs go to the next entry that answers to them.
    void unindexEntry(PictureLogInfo *pInfo, int iPosition);
    void rebuildIndex();
    bool writeLog(const JournalLogRecord &record, bool bSync);
    bool compactLocked();
    bool saveXmlLocked();
    void scheduleCompaction();

    QString m_strPath;
    QList<PictureLogInfo *> m_pictureList;
    // (folder, name) -> the first entry that matches it.
    QHash<Key, PictureLogInfo *> m_index;
    // Every copy name handed out: the entries' and those of the filings begun.
    QSet<QString> m_copyNames;
    // Per thread, the copy of the filing begun and not yet journaled or abandoned.
    QHash<Qt::HANDLE, Key> m_openFilings;
    journalLog m_log;
    // Lines written to the log since the last compaction.
    int m_iLogLines = 0;
    QElapsedTimer m_sinceCompact;
    QTimer *m_pCompactTimer = nullptr;
    QString m_strLastError;
    QString m_strUnreadable;
    mutable QMutex m_mutex;
};
extern initPictureListXml *gPictureListXml;
