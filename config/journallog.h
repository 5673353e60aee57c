#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include "config/pictureloginfo.h"

// One line of the journal's log.
struct JournalLogRecord
{
    enum Kind { Begin, Done, Remove };
    Kind kind = Done;
    PictureLogInfo info;
};

// What a log holds: its well-formed lines in order, the count of lines that were not
// well-formed, and whether the last line was cut off (a write cut by a crash).
struct JournalLogContent
{
    QList<JournalLogRecord> records;
    int iBadLines = 0;
    bool bTornTail = false;
};

// The append-only log beside the journal (data/log/pictureConfig.log). Every filing adds
// one line before it counts, so a crash loses nothing, and adding a line costs the same
// whatever the journal's size. A line is
//   <kind> <dateTime> <path> <jpgName> <xmlName> <newName> <newNamePath> <check>\n
// kind "begin", "done" or "remove"; every field percent-encoded UTF-8, so a field holds no
// blank and no line end; check the FNV-1a hash (8 hex digits) of everything before it.
// A line without its line end, or whose check does not match, is not taken.
class journalLog
{
public:
    ~journalLog();

    // Pure: the records a log's bytes hold (the fuzzing entry point of the log format).
    static JournalLogContent parse(const QByteArray &data);
    static QByteArray encode(const JournalLogRecord &record);

    void setPath(const QString &strPath);
    QString path() const { return m_file.fileName(); }
    // Appends one line; bSync also forces it to the disk (fdatasync) before returning.
    // False, with the reason in pError, when it is not written whole.
    bool append(const JournalLogRecord &record, bool bSync, QString *pError);
    // Empties the log (after its records were folded into the journal).
    bool clear(QString *pError);

private:
    bool ensureOpen(QString *pError);
    QFile m_file;
};
