#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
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
    // The same for an entry given whole (the batch engine's own picture context).
    bool appendEntry(const PictureLogInfo &info);
    // Logs that info.newName in info.newNamePath is about to be made for the source picture.
    bool beginFiling(const PictureLogInfo &info);
    // Where a filing writes its copy before it is complete: "<copy path>.part".
    static QString partialCopyPath(const QString &strCopyPath);

    // Folds the log into pictureConfig.xml (atomic rewrite) and empties it. False (and a
    // log line) when pictureConfig.xml could not be written; the log is kept then.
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
