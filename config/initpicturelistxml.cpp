#include "config/initpicturelistxml.h"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

#ifndef Q_OS_WIN
#include <csignal>
#endif

#include "core/replacefile.h"
#include "core/appclock.h"
#include "core/appfolder.h"
#include "core/commonfunc.h"
#include "core/initdata.h"
#include "core/logwriter.h"
#include "core/operatorreports.h"
#include "core/xmlfile.h"

initPictureListXml *gPictureListXml = nullptr;

namespace {
// Fault injection for the crash test: with VOCDESK_KILL_AFTER_JOURNAL_WRITES=n in the
// environment the process ends with SIGKILL right after its n-th write to the journal (a
// log line or a compaction), the moments where a kill is hardest to survive.
void afterJournalWrite()
{
#ifndef Q_OS_WIN
    static int iLeft = qEnvironmentVariableIntValue("VOCDESK_KILL_AFTER_JOURNAL_WRITES");
    if (iLeft > 0 && --iLeft == 0)
        std::raise(SIGKILL);
#endif
}

// The (folder, name) pairs an entry answers to, each once.
struct EntryKeys
{
    QPair<QString, QString> keys[4];
    int iCount = 0;
    const QPair<QString, QString> *begin() const { return keys; }
    const QPair<QString, QString> *end() const { return keys + iCount; }
};

EntryKeys keysOf(const PictureLogInfo &info)
{
    EntryKeys result;
    for (const QString *pFolder : {&info.path, &info.newNamePath}) {
        for (const QString *pName : {&info.jpgName, &info.newName}) {
            const QPair<QString, QString> key(*pFolder, *pName);
            if (std::find(result.begin(), result.end(), key) == result.end())
                result.keys[result.iCount++] = key;
        }
    }
    return result;
}
}

initPictureListXml::initPictureListXml(QObject *parent)
    : QObject(parent)
    , m_pCompactTimer(new QTimer(this))
{
    m_pCompactTimer->setSingleShot(true);
    m_pCompactTimer->setInterval(kCompactIntervalMs);
    connect(m_pCompactTimer, &QTimer::timeout, this, &initPictureListXml::compact);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &initPictureListXml::compact);
    load();
}

initPictureListXml::~initPictureListXml()
{
    if (m_iLogLines > 0)
        compact();
    qDeleteAll(m_pictureList);
}

void initPictureListXml::load()
{
    QMutexLocker lock(&m_mutex);
    m_sinceCompact.start();
    loadXml();
    replayLog();
}

void initPictureListXml::loadXml()
{
    m_strPath = appFolder() + QStringLiteral("/data/log/pictureConfig.xml");
    m_log.setPath(appFolder() + QStringLiteral("/data/log/pictureConfig.log"));
    QByteArray data;
    QString strReason;
    const XmlReadResult read = readWholeFile(m_strPath, data, &strReason);
    if (read != XmlReadResult::Ok) {
        qDebug().noquote() << QStringLiteral("initPictureListXml cannot open file ") + m_strPath;
        // Taken as empty, every picture would be filed a second time.
        if (read == XmlReadResult::Unreadable)
            setUnreadable(m_strPath, strReason);
        return;
    }
    if (parseOwnLayout(data, m_pictureList)) {
        rebuildIndex();
        return;
    }
    // Read as a stream: a full journal is tens of thousands of elements, which a document
    // tree takes long to build at every start. Each child node of the root is one entry,
    // as in the document tree (elements, comments, instructions, non-blank text); the
    // entries count only when the whole file is well-formed.
    QXmlStreamReader reader(data);
    QList<PictureLogInfo *> entries;
    QString strRoot;
    int iDepth = 0;
    bool bInText = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const bool bChild = iDepth == 1 && strRoot == QLatin1String("picturesData");
        if (token != QXmlStreamReader::Characters && token != QXmlStreamReader::EntityReference)
            bInText = false;
        switch (token) {
        case QXmlStreamReader::StartElement:
            // No journal nests more than two levels; a deeper file is as bad as a malformed one.
            if (iDepth >= kMaxXmlDepth) {
                reader.raiseError(QStringLiteral("elements nested deeper than %1 levels, not read").arg(kMaxXmlDepth));
                break;
            }
            if (iDepth == 0)
                strRoot = reader.qualifiedName().toString();
            if (bChild) {
                const QXmlStreamAttributes attributes = reader.attributes();
                // A file in another declared encoding can decode to characters XML cannot
                // hold; they are dropped here, so an entry is what the next save writes.
                const auto value = [&attributes](const char *pName) {
                    return xmlStorableText(attributes.value(QLatin1String(pName)).toString());
                };
                auto *pInfo = new PictureLogInfo;
                pInfo->dateTime = value("dateTime");
                pInfo->path = value("path");
                pInfo->jpgName = value("jpgName");
                pInfo->xmlName = value("xmlName");
                pInfo->newName = value("newName");
                pInfo->newNamePath = value("newNamePath");
                entries.append(pInfo);
            }
            ++iDepth;
            break;
        case QXmlStreamReader::EndElement:
            --iDepth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (bChild && !bInText && (!reader.isWhitespace() || reader.isCDATA())) {
                entries.append(new PictureLogInfo);
                bInText = true;
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (bChild)
                entries.append(new PictureLogInfo);
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || strRoot.isEmpty()) {
        qDeleteAll(entries);
        qDebug().noquote() << QStringLiteral("initPictureListXml cannot setContent file");
        qDebug().noquote() << m_strPath + QStringLiteral(": ") + reader.errorString()
                + QStringLiteral(" (line %1, column %2)").arg(reader.lineNumber()).arg(reader.columnNumber());
        keepAside(m_strPath, QStringLiteral("initPictureListXml"));
        return;
    }
    if (strRoot != QLatin1String("picturesData")) {
        qDebug().noquote() << QStringLiteral("initPictureListXml root element is not picturesData: ") + m_strPath;
        keepAside(m_strPath, QStringLiteral("initPictureListXml"));
        return;
    }
    m_pictureList = entries;
    rebuildIndex();
}

namespace {
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char *const kAttributes[] = {" dateTime=\"", "\" path=\"", "\" jpgName=\"", "\" xmlName=\"", "\" newName=\"",
                                   "\" newNamePath=\""};

// Well-formed UTF-8 holding only characters XML allows (no control character but line
// feed, no surrogate, no U+FFFE/U+FFFF).
bool isCleanUtf8(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const auto *pEnd = p + data.size();
    while (p < pEnd) {
        const uchar c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\n')
                return false;
            ++p;
            continue;
        }
        int iMore = 0;
        uint iCode = 0;
        if ((c & 0xE0) == 0xC0) {
            iMore = 1;
            iCode = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            iMore = 2;
            iCode = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            iMore = 3;
            iCode = c & 0x07;
        } else {
            return false;
        }
        if (pEnd - p <= iMore)
            return false;
        for (int i = 1; i <= iMore; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            iCode = (iCode << 6) | (p[i] & 0x3F);
        }
        const uint iMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (iCode < iMinimum[iMore] || iCode > 0x10FFFF || (iCode >= 0xD800 && iCode <= 0xDFFF) || iCode == 0xFFFE
            || iCode == 0xFFFF)
            return false;
        p += iMore + 1;
    }
    return true;
}

// One attribute value up to its closing quote, with the five entities the writer uses.
struct SharedValue
{
    QByteArray raw;
    QString text;
};

bool readValue(const char *&p, const char *pEnd, QString &strOut, SharedValue *pPrevious)
{
    const char *pStart = p;
    bool bEntity = false;
    while (p < pEnd && *p != '"') {
        if (*p == '<' || *p == '\n')
            return false;
        if (*p == '&')
            bEntity = true;
        ++p;
    }
    if (p >= pEnd)
        return false;
    QByteArray raw = QByteArray::fromRawData(pStart, int(p - pStart));
    if (bEntity) {
        QByteArray decoded;
        for (int i = 0; i < raw.size(); ++i) {
            if (raw.at(i) != '&') {
                decoded += raw.at(i);
                continue;
            }
            static const struct { const char *pName; char c; } entities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool bKnown = false;
            for (const auto &entity : entities) {
                const int iLength = int(qstrlen(entity.pName));
                if (raw.mid(i, iLength) == entity.pName) {
                    decoded += entity.c;
                    i += iLength - 1;
                    bKnown = true;
                    break;
                }
            }
            if (!bKnown)
                return false;
        }
        raw = decoded;
    }
    // Entries of one batch share their folders: one string for all of them.
    if (pPrevious && pPrevious->raw == raw) {
        strOut = pPrevious->text;
    } else {
        strOut = QString::fromUtf8(raw);
        if (pPrevious) {
            pPrevious->raw = raw;
            pPrevious->text = strOut;
        }
    }
    ++p;
    return true;
}
}

bool initPictureListXml::parseOwnLayout(const QByteArray &data, QList<PictureLogInfo *> &entries)
{
    // Exactly the layout saveXml writes; anything else goes to the XML reader.
    if (!data.startsWith(kDeclaration) || !isCleanUtf8(data))
        return false;
    const char *p = data.constData() + qstrlen(kDeclaration);
    const char *pEnd = data.constData() + data.size();
    const auto take = [&p, pEnd](const char *pText) {
        const int iLength = int(qstrlen(pText));
        if (pEnd - p < iLength || memcmp(p, pText, size_t(iLength)) != 0)
            return false;
        p += iLength;
        return true;
    };
    if (take("<picturesData/>\n"))
        return p == pEnd;
    if (!take("<picturesData>\n"))
        return false;
    QList<PictureLogInfo *> parsed;
    SharedValue lastPath;
    SharedValue lastNewPath;
    bool bOk = true;
    while (bOk && !take("</picturesData>\n")) {
        auto *pInfo = new PictureLogInfo;
        parsed.append(pInfo);
        QString *fields[] = {&pInfo->dateTime, &pInfo->path, &pInfo->jpgName, &pInfo->xmlName, &pInfo->newName,
                             &pInfo->newNamePath};
        SharedValue *previous[] = {nullptr, &lastPath, nullptr, nullptr, nullptr, &lastNewPath};
        bOk = take("    <pictureInfo");
        for (int i = 0; bOk && i < 6; ++i) {
            // The closing quote is left for the next piece of text to take.
            bOk = take(kAttributes[i]) && readValue(p, pEnd, *fields[i], previous[i]);
            --p;
        }
        bOk = bOk && take("\"/>\n");
    }
    if (!bOk || p != pEnd) {
        qDeleteAll(parsed);
        return false;
    }
    entries = parsed;
    return true;
}

void initPictureListXml::indexEntry(PictureLogInfo *pInfo)
{
    // One hash lookup per pair: a pair seen for the first time gets a null slot to fill.
    for (const Key &key : keysOf(*pInfo)) {
        PictureLogInfo *&pSlot = m_index[key];
        if (!pSlot)
            pSlot = pInfo;
    }
}

void initPictureListXml::unindexEntry(PictureLogInfo *pInfo, int iPosition)
{
    for (const Key &key : keysOf(*pInfo)) {
        const auto it = m_index.find(key);
        if (it == m_index.end() || it.value() != pInfo)
            continue;
        PictureLogInfo *pNext = nullptr;
        for (int i = iPosition + 1; i < m_pictureList.size() && !pNext; ++i) {
            PictureLogInfo *pCandidate = m_pictureList.at(i);
            if ((pCandidate->path == key.first || pCandidate->newNamePath == key.first)
                && (pCandidate->jpgName == key.second || pCandidate->newName == key.second))
                pNext = pCandidate;
        }
        if (pNext)
            it.value() = pNext;
        else
            m_index.erase(it);
    }
}

void initPictureListXml::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_pictureList.size() * 4);
    m_copyNames.reserve(m_pictureList.size());
    for (PictureLogInfo *pInfo : qAsConst(m_pictureList)) {
        indexEntry(pInfo);
        m_copyNames.insert(pInfo->newName);
    }
}

bool initPictureListXml::holdsCopyName(const QString &strName) const
{
    QMutexLocker lock(&m_mutex);
    return m_copyNames.contains(strName);
}

qlonglong initPictureListXml::highestCopyCounter(const QString &strPrefix) const
{
    QMutexLocker lock(&m_mutex);
    qlonglong iHighest = 0;
    const QString strSuffix = QStringLiteral(".jpg");
    for (const QString &strName : m_copyNames) {
        if (!strName.startsWith(strPrefix) || !strName.endsWith(strSuffix))
            continue;
        bool bNumber = false;
        const qlonglong iCount =
            strName.midRef(strPrefix.size(), strName.size() - strPrefix.size() - strSuffix.size()).toLongLong(&bNumber, 10);
        if (bNumber && iCount > iHighest)
            iHighest = iCount;
    }
    return iHighest;
}

PictureLogInfo *initPictureListXml::firstMatch(const QString &strFolder, const QString &strName) const
{
    return m_index.value(Key(strFolder, strName), nullptr);
}

bool initPictureListXml::containsPicture(const QString &strFolder, const QString &strName) const
{
    QMutexLocker lock(&m_mutex);
    return firstMatch(strFolder, strName) != nullptr;
}

void initPictureListXml::findNewLocation(const QString &strFolder, const QString &strName,
                                         QString &strNewFolder, QString &strNewName) const
{
    QMutexLocker lock(&m_mutex);
    strNewFolder.clear();
    strNewName.clear();
    if (const PictureLogInfo *pInfo = firstMatch(strFolder, strName)) {
        strNewFolder = pInfo->newNamePath;
        strNewName = pInfo->newName;
    }
}

QString initPictureListXml::newXmlPath(const QString &strFolder, const QString &strName) const
{
    QMutexLocker lock(&m_mutex);
    const PictureLogInfo *pInfo = firstMatch(strFolder, strName);
    if (!pInfo)
        return QString();
    QString strBase = pInfo->newName;
    strBase.chop(3);
    return pInfo->newNamePath + QLatin1Char('/') + strBase + QStringLiteral("xml");
}

void initPictureListXml::findSourcePicture(const QString &strNewFolder, const QString &strNewName,
                                           QString &strFolder, QString &strName) const
{
    QMutexLocker lock(&m_mutex);
    strFolder.clear();
    strName.clear();
    // An entry whose copy is (new folder, new name) answers to that pair, so nothing
    // before the pair's first match can be it; the scan starts there.
    PictureLogInfo *pFirst = firstMatch(strNewFolder, strNewName);
    if (!pFirst)
        return;
    if (pFirst->newNamePath == strNewFolder && pFirst->newName == strNewName) {
        strFolder = pFirst->path;
        strName = pFirst->jpgName;
        return;
    }
    for (int i = m_pictureList.indexOf(pFirst) + 1; i < m_pictureList.size(); ++i) {
        const PictureLogInfo *pInfo = m_pictureList.at(i);
        if (pInfo->newNamePath == strNewFolder && pInfo->newName == strNewName) {
            strFolder = pInfo->path;
            strName = pInfo->jpgName;
            return;
        }
    }
}

void initPictureListXml::setUnreadable(const QString &strPath, const QString &strReason)
{
    m_strUnreadable = strPath + QStringLiteral(": ") + strReason;
    m_strLastError = m_strUnreadable;
    qDebug().noquote() << QStringLiteral("initPictureListXml cannot read file ") + m_strUnreadable
            + QStringLiteral("; nothing is recorded until it can be read");
}

void initPictureListXml::replayLog()
{
    if (!m_strUnreadable.isEmpty())
        return;
    QByteArray data;
    QString strReason;
    const XmlReadResult read = readWholeFile(m_log.path(), data, &strReason);
    if (read == XmlReadResult::CannotOpen)
        return;
    if (read == XmlReadResult::Unreadable) {
        // Its lines may name filings that the journal does not hold yet.
        setUnreadable(m_log.path(), strReason);
        return;
    }
    const JournalLogContent content = journalLog::parse(data);
    if (content.iBadLines > 0) {
        // Copied, not moved: its readable lines are folded in below.
        const QString strAside = m_log.path() + QStringLiteral(".bad-") + appNow().toString(QStringLiteral("yyyyMMddhhmmss"));
        QFile::copy(m_log.path(), strAside);
        qDebug().noquote() << m_log.path() + QStringLiteral(": %1 line(s) cannot be read, the log is kept as ").arg(content.iBadLines)
                + strAside;
        reportToOperator(QStringLiteral("文件记录日志有%1行无法读取，已另存为 ").arg(content.iBadLines) + strAside);
    }

    if (content.bTornTail) {
        // The line a crash cut off never counted; cut it so the next line starts clean.
        qDebug().noquote() << m_log.path() + QStringLiteral(": the last line was cut off and is ignored");
        QFile file(m_log.path());
        if (!file.resize(data.lastIndexOf('\n') + 1))
            qDebug().noquote() << m_log.path() + QStringLiteral(": the cut-off line cannot be removed: ") + file.errorString();
    }

    QHash<Key, PictureLogInfo> begun;
    QList<Key> begunOrder;
    for (const JournalLogRecord &record : content.records) {
        const Key copy(record.info.newNamePath, record.info.newName);
        switch (record.kind) {
        case JournalLogRecord::Begin:
            if (!begun.contains(copy))
                begunOrder.append(copy);
            begun.insert(copy, record.info);
            m_copyNames.insert(record.info.newName);
            break;
        case JournalLogRecord::Done:
            begun.remove(copy);
            addEntry(record.info);
            // A crash between the entry and the removal of the staged name left it behind.
            discardStaged(record.info.newNamePath + QLatin1Char('/') + record.info.newName);
            break;
        case JournalLogRecord::Remove:
            if (PictureLogInfo *pInfo = firstMatch(record.info.path, record.info.jpgName))
                removeEntry(pInfo);
            break;
        }
    }
    for (const Key &copy : qAsConst(begunOrder)) {
        if (begun.contains(copy))
            settleBegun(begun.value(copy));
    }
    if (!content.records.isEmpty() || content.iBadLines > 0 || content.bTornTail)
        compactLocked();
}

namespace {
bool isWellFormedFile(const QString &strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

void removeIfPresent(const QString &strPath)
{
    if (QFileInfo::exists(strPath) && QFile::remove(strPath))
        qDebug().noquote() << QStringLiteral("initPictureListXml removed the partial file ") + strPath;
}
}

QString initPictureListXml::partialCopyPath(const QString &strCopyPath)
{
    return strCopyPath + QStringLiteral(".part");
}

QString initPictureListXml::stagedCopyPath(const QString &strCopyPath)
{
    // One staging folder per application folder: two of them sharing a result folder never
    // write the same temporary file.
    static QMutex idMutex;
    static QString strFolderSeen;
    static QString strId;
    {
        QMutexLocker lock(&idMutex);
        const QString strAppFolder = appFolder();
        if (strAppFolder != strFolderSeen) {
            strFolderSeen = strAppFolder;
            strId = QString::fromLatin1(
                QCryptographicHash::hash(strAppFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
        }
    }
    const QFileInfo copy(strCopyPath);
    return copy.path() + QStringLiteral("/.staging-") + strId + QLatin1Char('/') + copy.fileName();
}

void initPictureListXml::discardStaged(const QString &strCopyPath)
{
    const QFileInfo staged(stagedCopyPath(strCopyPath));
    const QDir folder = staged.dir();
    if (!folder.exists())
        return;
    // The staged name, and the temporary files of its atomic write cut short ("<name>.XXXXXX").
    QStringList names = folder.entryList({staged.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    names.prepend(staged.fileName());
    for (const QString &strName : qAsConst(names)) {
        const QString strPath = folder.filePath(strName);
        if (QFileInfo(strPath).isSymLink() || QFileInfo::exists(strPath))
            QFile::remove(strPath);
    }
    QDir().rmdir(folder.path());
}

void initPictureListXml::settleBegun(const PictureLogInfo &info)
{
    const QString strCopy = info.newNamePath + QLatin1Char('/') + info.newName;
    // A copy name that an entry holds belongs to that entry, whatever an old line says.
    if (firstMatch(info.newNamePath, info.newName)) {
        discardStaged(strCopy);
        return;
    }
    // A source journaled under another copy (a new picture under its name was being filed
    // again): the unfinished copy is undone, the next run files it again.
    const bool bSourceJournaled = firstMatch(info.path, info.jpgName) != nullptr;
    const QString strXml = info.newNamePath + QLatin1Char('/') + commonFunc::annotationNameOf(info.newName);
    // The copy is this filing's own only while its staged name leads to the same file. A
    // copy of that name without it was made by someone else (another application folder
    // sharing the result folder) and is left alone, with its annotation file.
    const bool bOwnCopy = replaceFile::isSameFile(strCopy, stagedCopyPath(strCopy));
    if (bOwnCopy && !bSourceJournaled && isWellFormedFile(strXml)) {
        qDebug().noquote() << QStringLiteral("initPictureListXml completed the filing of ") + info.path
                + QLatin1Char('/') + info.jpgName + QStringLiteral(" as ") + strCopy;
        addEntry(info);
        discardStaged(strCopy);
        return;
    }
    qDebug().noquote() << QStringLiteral("initPictureListXml undid the unfinished filing of ") + info.path
            + QLatin1Char('/') + info.jpgName + QStringLiteral(" as ") + strCopy;
    if (bOwnCopy) {
        // The annotation file is written only once the copy's name is this filing's.
        removeIfPresent(strCopy);
        removeIfPresent(strXml);
        const QDir folder(info.newNamePath);
        const QStringList leftovers =
            folder.entryList({commonFunc::annotationNameOf(info.newName) + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
        for (const QString &strName : leftovers)
            removeIfPresent(folder.filePath(strName));
    } else if (QFileInfo::exists(strCopy)) {
        qDebug().noquote() << QStringLiteral("initPictureListXml left alone ") + strCopy
                + QStringLiteral(": not made by this program");
    }
    discardStaged(strCopy);
}

bool initPictureListXml::addEntry(const PictureLogInfo &info)
{
    if (firstMatch(info.path, info.jpgName))
        return false;
    if (m_pictureList.size() > kMaxEntries) {
        for (int i = 0; i < kTrimCount; ++i)
            delete m_pictureList.takeFirst();
        rebuildIndex();
    }
    auto *pInfo = new PictureLogInfo(info);
    m_pictureList.append(pInfo);
    indexEntry(pInfo);
    m_copyNames.insert(info.newName);
    return true;
}

void initPictureListXml::removeEntry(PictureLogInfo *pInfo)
{
    const int iPosition = m_pictureList.indexOf(pInfo);
    unindexEntry(pInfo, iPosition);
    m_pictureList.removeAt(iPosition);
    delete pInfo;
}

bool initPictureListXml::writeLog(const JournalLogRecord &record, bool bSync)
{
    if (!m_strUnreadable.isEmpty()) {
        m_strLastError = m_strUnreadable;
        return false;
    }
    QString strError;
    const QString strData = appFolder() + QStringLiteral("/data");
    ensureFolder(strData);
    ensureFolder(strData + QStringLiteral("/log"));
    if (m_log.append(record, bSync, &strError)) {
        ++m_iLogLines;
        afterJournalWrite();
        return true;
    }
    m_strLastError = m_log.path() + QStringLiteral(": ") + strError;
    qDebug().noquote() << m_log.path() + QStringLiteral(" file open fail ");
    qDebug().noquote() << m_strLastError;
    return false;
}

bool initPictureListXml::removePicture(const QString &strFolder, const QString &strName)
{
    QMutexLocker lock(&m_mutex);
    if (PictureLogInfo *pInfo = firstMatch(strFolder, strName)) {
        JournalLogRecord record;
        record.kind = JournalLogRecord::Remove;
        record.info.path = strFolder;
        record.info.jpgName = strName;
        // Only for a crash between the rewrite below and the emptying of the log.
        writeLog(record, false);
        removeEntry(pInfo);
    }
    return compactLocked();
}

bool initPictureListXml::appendCurrentPicture()
{
    PictureLogInfo info;
    info.dateTime = appToday().toString(QStringLiteral("yyyy-MM-dd"));
    info.path = gInitData->strPicPath;
    info.jpgName = gInitData->strPicName;
    info.xmlName = gInitData->strXmlName;
    info.newName = gInitData->strResultName;
    info.newNamePath = gInitData->strResultPath;
    return appendEntry(info);
}

bool initPictureListXml::appendEntry(const PictureLogInfo &info, bool bReplace)
{
    QMutexLocker lock(&m_mutex);
    if (PictureLogInfo *pOld = firstMatch(info.path, info.jpgName)) {
        if (!bReplace)
            return true;
        // Its line reaches the disk with the entry's own, which follows.
        JournalLogRecord removal;
        removal.kind = JournalLogRecord::Remove;
        removal.info.path = info.path;
        removal.info.jpgName = info.jpgName;
        if (!writeLog(removal, false))
            return false;
        removeEntry(pOld);
    }
    JournalLogRecord record;
    record.kind = JournalLogRecord::Done;
    record.info = info;
    if (!writeLog(record, true))
        return false;
    m_openFilings.remove(QThread::currentThreadId());
    addEntry(info);
    // The entry proves the copy now; its staged name goes before a compaction empties the
    // log that would let the next start remove it.
    discardStaged(info.newNamePath + QLatin1Char('/') + info.newName);
    if (m_sinceCompact.elapsed() >= kCompactIntervalMs)
        compactLocked();
    else
        scheduleCompaction();
    return true;
}

bool initPictureListXml::beginFiling(const PictureLogInfo &info)
{
    QMutexLocker lock(&m_mutex);
    JournalLogRecord record;
    record.kind = JournalLogRecord::Begin;
    record.info = info;
    // Not forced to the disk: the entry's own line, which is, carries it there.
    if (!writeLog(record, false))
        return false;
    m_copyNames.insert(info.newName);
    m_openFilings.insert(QThread::currentThreadId(), Key(info.newNamePath, info.newName));
    return true;
}

void initPictureListXml::abandonFiling()
{
    QMutexLocker lock(&m_mutex);
    m_openFilings.remove(QThread::currentThreadId());
}

void initPictureListXml::scheduleCompaction()
{
    QTimer *pTimer = m_pCompactTimer;
    QMetaObject::invokeMethod(
        pTimer,
        [pTimer]() {
            if (!pTimer->isActive())
                pTimer->start();
        },
        Qt::AutoConnection);
}

bool initPictureListXml::compact()
{
    QMutexLocker lock(&m_mutex);
    return compactLocked();
}

bool initPictureListXml::compactLocked()
{
    if (!m_openFilings.isEmpty()) {
        // Emptying the log now would drop a filing's "begin" line while its copy is being
        // made (the desktop's timer fires on the GUI thread while its worker files).
        scheduleCompaction();
        return true;
    }
    if (!saveXmlLocked())
        return false;
    afterJournalWrite();
    // The log is emptied only once the new journal's name is on the disk.
    if (!replaceFile::syncFolder(QFileInfo(m_strPath).absolutePath())) {
        qDebug().noquote() << m_strPath + QStringLiteral(" folder cannot be forced to the disk; the log is kept");
        return true;
    }
    m_sinceCompact.start();
    QString strError;
    if (!m_log.clear(&strError)) {
        // The lines stay; replaying them again changes nothing.
        qDebug().noquote() << m_log.path() + QStringLiteral(" cannot be emptied: ") + strError;
        return true;
    }
    m_iLogLines = 0;
    return true;
}

QString initPictureListXml::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_strLastError;
}

bool initPictureListXml::saveXml()
{
    QMutexLocker lock(&m_mutex);
    return saveXmlLocked();
}

bool initPictureListXml::saveXmlLocked()
{
    const QString strFailText = m_strPath + QStringLiteral(" file open fail ");
    if (!m_strUnreadable.isEmpty()) {
        // What was read is not the whole journal: writing it would drop the rest.
        qDebug().noquote() << strFailText;
        qDebug().noquote() << m_strUnreadable + QStringLiteral(": could not be read at start, not written over");
        m_strLastError = m_strUnreadable;
        return false;
    }
    // data/ and data/log/ are made one level at a time; the application folder itself is not.
    const QString strData = appFolder() + QStringLiteral("/data");
    if (!ensureFolder(strData) || !ensureFolder(strData + QStringLiteral("/log")))
        qDebug().noquote() << strData + QStringLiteral("/log cannot be created");

    QByteArray data;
    data.reserve(m_pictureList.size() * 256 + 128);
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setCodec("UTF-8");
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(4);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("picturesData"));
        // Characters XML cannot hold are left out: at a lone surrogate the writer would stop
        // and leave a cut file that no later start could read.
        for (const PictureLogInfo *pInfo : qAsConst(m_pictureList)) {
            writer.writeEmptyElement(QStringLiteral("pictureInfo"));
            writer.writeAttribute(QStringLiteral("dateTime"), xmlStorableText(pInfo->dateTime));
            writer.writeAttribute(QStringLiteral("path"), xmlStorableText(pInfo->path));
            writer.writeAttribute(QStringLiteral("jpgName"), xmlStorableText(pInfo->jpgName));
            writer.writeAttribute(QStringLiteral("xmlName"), xmlStorableText(pInfo->xmlName));
            writer.writeAttribute(QStringLiteral("newName"), xmlStorableText(pInfo->newName));
            writer.writeAttribute(QStringLiteral("newNamePath"), xmlStorableText(pInfo->newNamePath));
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        if (writer.hasError()) {
            qDebug().noquote() << strFailText;
            qDebug().noquote() << m_strPath + QStringLiteral(": the journal text could not be made; the file is kept");
            m_strLastError = m_strPath + QStringLiteral(" cannot be written");
            return false;
        }
    }
    if (writeFileAtomically(m_strPath, data, strFailText))
        return true;
    m_strLastError = m_strPath + QStringLiteral(" cannot be written");
    return false;
}
