// The journal's log (pictureConfig.log): any bytes parse without failing badly, and the
// records taken from them, written again, are read back whole with no bad line and no torn
// tail. The same input, taken as the fields of one record, survives its own line.
#include <QList>

#include "config/journallog.h"
#include "fuzz/fuzzcase.h"

namespace {
bool sameRecord(const JournalLogRecord &a, const JournalLogRecord &b)
{
    return a.kind == b.kind && a.info.dateTime == b.info.dateTime && a.info.path == b.info.path
        && a.info.jpgName == b.info.jpgName && a.info.xmlName == b.info.xmlName && a.info.newName == b.info.newName
        && a.info.newNamePath == b.info.newNamePath;
}

void requireSameRecords(const QList<JournalLogRecord> &a, const QList<JournalLogRecord> &b)
{
    FuzzCase::require(a.size() == b.size(), "a rewritten log keeps every record");
    for (int i = 0; i < a.size(); ++i)
        FuzzCase::require(sameRecord(a.at(i), b.at(i)), "a rewritten record is the same");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(pData), int(size));

    const JournalLogContent content = journalLog::parse(input);
    QByteArray rewritten;
    for (const JournalLogRecord &record : content.records)
        rewritten += journalLog::encode(record);
    const JournalLogContent again = journalLog::parse(rewritten);
    FuzzCase::require(again.iBadLines == 0 && !again.bTornTail, "a rewritten log has no bad line");
    requireSameRecords(content.records, again.records);

    // Any texts at all (blanks, line ends, percent signs, controls) make a line that reads back.
    const QList<QByteArray> fields = input.split('\n');
    JournalLogRecord record;
    record.kind = JournalLogRecord::Kind(size % 3);
    QString *const targets[] = {&record.info.dateTime, &record.info.path, &record.info.jpgName,
                                &record.info.xmlName, &record.info.newName, &record.info.newNamePath};
    for (int i = 0; i < 6 && i < fields.size(); ++i)
        *targets[i] = QString::fromUtf8(fields.at(i));
    const JournalLogContent single = journalLog::parse(journalLog::encode(record));
    FuzzCase::require(single.iBadLines == 0 && !single.bTornTail, "an encoded record is one good line");
    requireSameRecords({record}, single.records);
    return 0;
}
