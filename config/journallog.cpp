/*
 * Reads and writes the journal's log, one record per line. encode() builds a line from the kind,
 * six percent-encoded fields and an FNV-1a check. parse() splits bytes at line ends and keeps only
 * lines whose check, field count, kind and encoding all pass. The file is opened on the first
 * append, unbuffered and in append mode, so each write goes straight to the file. setPath() and
 * clear() close it, and the next append reopens it.
 */
#include "config/journallog.h"

#include "core/replacefile.h"

#include <QFileInfo>
#include <QList>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
// Indexed by JournalLogRecord::Kind, so the order must stay Begin, Done, Remove; encode() and
// parseLine() both rely on it.
const char *const kKinds[] = {"begin", "done", "remove"};

quint32 fnv1a(const char *pData, int iSize)
{
    // FNV-1a's 32-bit offset basis and prime; an empty input returns the basis unchanged.
    quint32 iHash = 2166136261u;
    for (int i = 0; i < iSize; ++i) {
        iHash ^= quint8(pData[i]);
        iHash *= 16777619u;
    }
    return iHash;
}

QByteArray checkText(const char *pData, int iSize)
{
    // Lower-case hex padded to eight digits, e.g. a hash of 0x1a2b gives "00001a2b", so every
    // check is exactly the eight bytes parseLine() demands.
    return QByteArray::number(fnv1a(pData, iSize), 16).rightJustified(8, '0');
}

QByteArray field(const QString &strText)
{
    // Percent-encoding leaves only letters, digits and -._~ as they are, so a field never holds
    // the blank that separates fields or a line end; an empty string stays empty.
    return strText.toUtf8().toPercentEncoding();
}

bool decodeField(const QByteArray &text, QString &strOut)
{
    // Only the characters encode() leaves as they are, and "%" with two hex digits.
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '%') {
            // A "%" needs two more bytes: "a%2" has size 3, and at i=1 i+2 is 3, so it is refused
            // before fromPercentEncoding sees it.
            if (i + 2 >= text.size() || !isxdigit(uchar(text.at(i + 1))) || !isxdigit(uchar(text.at(i + 2))))
                return false;
            i += 2;
        } else if (!(isalnum(uchar(c)) || c == '-' || c == '.' || c == '_' || c == '~')) {
            return false;
        }
    }
    strOut = QString::fromUtf8(QByteArray::fromPercentEncoding(text));
    return true;
}

bool parseLine(const QByteArray &line, JournalLogRecord &record)
{
    // The check is the last blank-separated token and covers every byte before that blank; a line
    // with no blank, a check that is not eight bytes or a mismatching hash is refused.
    const int iCheck = line.lastIndexOf(' ');
    if (iCheck < 0 || line.size() - iCheck - 1 != 8 || line.mid(iCheck + 1) != checkText(line.constData(), iCheck))
        return false;
    // split keeps empty parts, so an empty field such as a missing xmlName (two adjacent blanks)
    // still counts as one of the seven.
    const QList<QByteArray> parts = line.left(iCheck).split(' ');
    if (parts.size() != 7)
        return false;
    int iKind = -1;
    for (int i = 0; i < 3; ++i) {
        if (parts.at(0) == kKinds[i])
            iKind = i;
    }
    if (iKind < 0)
        return false;
    record.kind = JournalLogRecord::Kind(iKind);
    PictureLogInfo &info = record.info;
    return decodeField(parts.at(1), info.dateTime) && decodeField(parts.at(2), info.path)
        && decodeField(parts.at(3), info.jpgName) && decodeField(parts.at(4), info.xmlName)
        && decodeField(parts.at(5), info.newName) && decodeField(parts.at(6), info.newNamePath);
}
}

journalLog::~journalLog() = default;

JournalLogContent journalLog::parse(const QByteArray &data)
{
    JournalLogContent content;
    int iStart = 0;
    // A bad line only raises iBadLines and the scan goes on, so one corrupt line does not hide
    // later records; empty data gives no records and no torn tail.
    while (iStart < data.size()) {
        const int iEnd = data.indexOf('\n', iStart);
        // Bytes after the last line end are neither taken nor counted as bad.
        if (iEnd < 0) {
            content.bTornTail = true;
            break;
        }
        JournalLogRecord record;
        if (parseLine(data.mid(iStart, iEnd - iStart), record))
            content.records.append(record);
        else
            ++content.iBadLines;
        iStart = iEnd + 1;
    }
    return content;
}

QByteArray journalLog::encode(const JournalLogRecord &record)
{
    const PictureLogInfo &info = record.info;
    QByteArray line = QByteArray(kKinds[record.kind]) + ' ' + field(info.dateTime) + ' ' + field(info.path) + ' '
        + field(info.jpgName) + ' ' + field(info.xmlName) + ' ' + field(info.newName) + ' ' + field(info.newNamePath);
    // The check covers the kind, the six fields and their blanks: exactly the bytes parseLine()
    // hashes.
    return line + ' ' + checkText(line.constData(), line.size()) + '\n';
}

void journalLog::setPath(const QString &strPath)
{
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(strPath);
}

bool journalLog::ensureOpen(QString *pError)
{
    if (m_file.isOpen())
        return true;
    // Tested before opening, since opening in append mode creates the file.
    const bool bNew = !QFileInfo::exists(m_file.fileName());
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        // A new log's lines are only safe once its name is on the disk.
        if (bNew)
            replaceFile::syncFolder(QFileInfo(m_file.fileName()).absolutePath());
        return true;
    }
    *pError = m_file.errorString();
    return false;
}

bool journalLog::append(const JournalLogRecord &record, bool bSync, QString *pError)
{
    if (!ensureOpen(pError))
        return false;
    const QByteArray line = encode(record);
    if (m_file.write(line) != line.size()) {
        *pError = m_file.errorString();
        // A part written stays a torn line that the next load ignores; later lines start
        // on a fresh line.
        m_file.close();
        // A separate QFile because m_file was just closed; the line end is added only if this
        // reopen succeeds, and the caller still gets false.
        QFile repair(m_file.fileName());
        if (repair.open(QIODevice::WriteOnly | QIODevice::Append))
            repair.write("\n");
        return false;
    }
    if (bSync) {
#ifdef Q_OS_WIN
        // Only after a whole line was written; when it fails, the line is in the file but the
        // caller gets false.
        const bool bSynced = _commit(m_file.handle()) == 0;
#else
        const bool bSynced = ::fdatasync(m_file.handle()) == 0;
#endif
        if (!bSynced) {
            *pError = QStringLiteral("cannot force the log to the disk");
            return false;
        }
    }
    return true;
}

bool journalLog::clear(QString *pError)
{
    if (m_file.isOpen())
        m_file.close();
    // A missing log is already empty and is not created.
    if (!QFileInfo::exists(m_file.fileName()))
        return true;
    // Truncating empties the file; it is closed again so the next append reopens it through
    // ensureOpen().
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_file.close();
        return true;
    }
    *pError = m_file.errorString();
    return false;
}
