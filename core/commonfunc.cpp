/*
 * Holds the file helpers shared through the global gCommonFunc: flat listings of one folder,
 * recursive searches for files or folders, recursive removal and name helpers for pictures. The
 * recursive searches share findFilesIn(), which records each folder's canonical path in a visited
 * set and follows no linked folder. When asked, it adds to a FolderSearchReport the linked folders
 * it skipped and, outside Windows, the names the locale cannot decode, found by reading the folder
 * with opendir. Such names are shown through escapedName(), never opened.
 */
#include "core/commonfunc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/stat.h>
#endif

commonFunc *gCommonFunc = new commonFunc;

namespace {
// Subfolders with these names are never descended into by findFiles() or findFolders().
bool isSkippedFolder(const QString &strName)
{
    return strName == QLatin1String("crop") || strName == QLatin1String("process")
        || strName == QStringLiteral("贴图") || strName == QStringLiteral("移除")
        || strName == commonFunc::postProcessStagingName();
}

// An entry of a folder whose raw name the locale's encoding cannot carry.
struct RawEntry
{
    QByteArray name;
    bool bFolder = false;
    // Both flags stay false when lstat fails; lstat does not follow links, so a link is neither a
    // folder nor a file.
    bool bFile = false; // a regular file (links are neither)
};

// Qt decodes every name it lists with the locale's encoding and silently drops one that
// does not come back to the same bytes (a GBK name on a UTF-8 system): those are read here
// from the folder itself.
QList<RawEntry> undecodableEntries(const QString &strFolder)
{
    QList<RawEntry> entries;
#ifndef Q_OS_WIN
    const QByteArray folder = QFile::encodeName(strFolder);
    DIR *pDir = ::opendir(folder.constData());
    if (!pDir)
        return entries;
    while (const dirent *pEntry = ::readdir(pDir)) {
        const QByteArray name(pEntry->d_name);
        // A name whose bytes survive decoding and re-encoding unchanged is one Qt lists already,
        // so only the others are kept.
        if (name == "." || name == ".." || QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        RawEntry entry;
        entry.name = name;
        struct stat info;
        if (::lstat((folder + '/' + name).constData(), &info) == 0) {
            entry.bFolder = S_ISDIR(info.st_mode);
            entry.bFile = S_ISREG(info.st_mode);
        }
        entries.append(entry);
    }
    ::closedir(pDir);
#else
    // On Windows the list is always empty.
    Q_UNUSED(strFolder)
#endif
    return entries;
}

void findFilesIn(const QString &strFolder, const QString &strFilter, QDir::Filters kinds, QSet<QString> &visited,
                 QFileInfoList &result, FolderSearchReport *pReport)
{
    // A folder reached twice would make the search endless (the root may be a link).
    const QString strCanonical = QFileInfo(strFolder).canonicalFilePath();
    // A folder that does not exist has no canonical path and is skipped.
    if (strCanonical.isEmpty() || visited.contains(strCanonical))
        return;
    visited.insert(strCanonical);

    const QDir dir(strFolder);
    result.append(dir.entryInfoList(QStringList(strFilter), kinds, QDir::Unsorted));
    if (pReport) {
        const bool bFiles = kinds.testFlag(QDir::Files);
        for (const RawEntry &entry : undecodableEntries(strFolder)) {
            // Only for a file search, and only regular files whose decoded name matches the
            // filter.
            const bool bMatchingFile = bFiles && entry.bFile && QDir::match(strFilter, QFile::decodeName(entry.name));
            // Hidden folders are left out here as they are in the descent below, where QDir::Dirs
            // without QDir::Hidden skips them.
            const bool bVisibleFolder = entry.bFolder && !entry.name.startsWith('.');
            if (bMatchingFile || bVisibleFolder) {
                // E.g. a folder entry with bytes 0xc4 0xe3 becomes "<folder>/\xc4\xe3/".
                pReport->unreadableNames.append(dir.absolutePath() + QLatin1Char('/') + commonFunc::escapedName(entry.name)
                                                + (entry.bFolder ? QStringLiteral("/") : QString()));
            }
        }
    }
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &folder : folders) {
        if (isSkippedFolder(folder.fileName()))
            continue;
        // A linked folder is reported but never entered, even when it points inside the tree.
        if (folder.isSymLink()) {
            if (pReport)
                pReport->linkedFolders.append(folder.absoluteFilePath());
            continue;
        }
        findFilesIn(folder.absoluteFilePath(), strFilter, kinds, visited, result, pReport);
    }
}
}

commonFunc::commonFunc(QObject *parent)
    : QObject(parent)
{
}

commonFunc::~commonFunc() = default;

QStringList commonFunc::listFiles(const QString &strFolder, const QString &strFilter) const
{
    if (strFolder.isEmpty())
        return QStringList();
    // Sorted by name; hidden and unreadable files are left out.
    return QDir(strFolder).entryList(QStringList(strFilter), QDir::Files | QDir::Readable, QDir::Name);
}

QList<QStringList> commonFunc::listFilesBySuffix(const QString &strFolder, const QStringList &suffixes) const
{
    QList<QStringList> lists;
    // One list per suffix, in the suffixes' order, so the result always has suffixes.size() lists,
    // empty for a missing folder.
    for (int i = 0; i < suffixes.size(); ++i)
        lists.append(QStringList());
    if (strFolder.isEmpty() || !QFileInfo(strFolder).isDir())
        return lists;
    // Hidden files are left out by name below; asking the iterator to do it costs a check per file.
    QDirIterator it(strFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString strName = it.fileName();
        if (strName.startsWith(QLatin1Char('.')))
            continue;
        for (int i = 0; i < suffixes.size(); ++i) {
            // Case-insensitive, and a name goes only into the list of the first suffix it ends
            // with: with ".jpg" first, "A.JPG" lands in list 0.
            if (strName.endsWith(suffixes.at(i), Qt::CaseInsensitive)) {
                lists[i].append(strName);
                break;
            }
        }
    }
    for (QStringList &names : lists)
        std::sort(names.begin(), names.end());
    return lists;
}

QFileInfoList commonFunc::findFiles(const QString &strFolder, const QString &strFilter, FolderSearchReport *pReport) const
{
    QFileInfoList result;
    if (strFolder.isEmpty())
        return result;
    QSet<QString> visited;
    // Hidden files count here, unlike in listFiles(); linked files do not.
    findFilesIn(strFolder, strFilter, QDir::Files | QDir::Hidden | QDir::NoSymLinks, visited, result, pReport);
    return result;
}

QFileInfoList commonFunc::findFolders(const QString &strFolder, const QString &strName, FolderSearchReport *pReport) const
{
    QFileInfoList result;
    if (strFolder.isEmpty())
        return result;
    QSet<QString> visited;
    // Folder names are matched case-sensitively against strName, which may hold wildcards.
    findFilesIn(strFolder, strName,
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive, visited,
                result, pReport);
    return result;
}

QStringList commonFunc::unreadableFileNames(const QString &strFolder, const QStringList &suffixes) const
{
    QStringList names;
    if (strFolder.isEmpty())
        return names;
    const QString strPrefix = QDir(strFolder).absolutePath() + QLatin1Char('/');
    for (const RawEntry &entry : undecodableEntries(strFolder)) {
        // Hidden files are skipped here as they are in listFilesBySuffix().
        if (!entry.bFile || entry.name.startsWith('.'))
            continue;
        const QByteArray lower = entry.name.toLower();
        for (const QString &strSuffix : suffixes) {
            // Compared as bytes: the raw name lower-cased by ASCII against the suffix as
            // lower-case UTF-8.
            if (lower.endsWith(strSuffix.toLower().toUtf8())) {
                names.append(strPrefix + escapedName(entry.name));
                break;
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

QString commonFunc::escapedName(const QByteArray &rawName)
{
    QString strText;
    strText.reserve(rawName.size() * 2);
    for (const char cByte : rawName) {
        const uchar uByte = uchar(cByte);
        // Printable ASCII stays as it is; every other byte and the backslash itself become "\x"
        // and two hex digits, e.g. 0xc4 gives "\xc4" and "\" gives "\x5c", so the text is never
        // mistaken for a real escape.
        if (uByte >= 0x20 && uByte < 0x7f && uByte != '\\')
            strText += QLatin1Char(cByte);
        else
            strText += QStringLiteral("\\x%1").arg(uint(uByte), 2, 16, QLatin1Char('0'));
    }
    return strText;
}

QString commonFunc::postProcessStagingName()
{
    // isSkippedFolder() leaves this folder out of every search.
    return QStringLiteral("postprocess.staging");
}

bool commonFunc::removeFolder(const QString &strFolder) const
{
    if (strFolder.isEmpty())
        return false;
    // A link in the folder's place is removed as a link: what it points to lies outside
    // the tree the caller chose.
    const QFileInfo folderInfo(strFolder);
    if (folderInfo.isSymLink())
        return QFile::remove(strFolder);
    const QDir dir(strFolder);
    if (!dir.exists())
        return true;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link is removed as a link: what it points to lies outside the folder.
        if (entry.isDir() && !entry.isSymLink())
            removeFolder(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
    return QDir().rmdir(dir.absolutePath());
}

QString commonFunc::numberText(double dValue)
{
    // Always twenty decimals in fixed notation, e.g. 0.5 gives "0.50000000000000000000".
    return QString::number(dValue, 'f', 20);
}

QString commonFunc::pictureStem(const QString &strPicture)
{
    // Drops the last four characters, e.g. "x.jpg" gives "x"; a name shorter than four gives an
    // empty stem.
    return strPicture.left(qMax(0, strPicture.size() - 4));
}

QString commonFunc::annotationNameOf(const QString &strPicture)
{
    // E.g. "x.jpg" gives "x.xml".
    return pictureStem(strPicture) + QStringLiteral(".xml");
}
