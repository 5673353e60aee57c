#include "core/commonfunc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

commonFunc *gCommonFunc = new commonFunc;

namespace {
bool isSkippedFolder(const QString &strName)
{
    return strName == QLatin1String("crop") || strName == QLatin1String("process")
        || strName == QStringLiteral("贴图") || strName == QStringLiteral("移除");
}

void findFilesIn(const QString &strFolder, const QString &strFilter, QDir::Filters kinds, QSet<QString> &visited,
                 QFileInfoList &result)
{
    // A folder reached twice through links would make the search endless.
    const QString strCanonical = QFileInfo(strFolder).canonicalFilePath();
    if (strCanonical.isEmpty() || visited.contains(strCanonical))
        return;
    visited.insert(strCanonical);

    const QDir dir(strFolder);
    result.append(dir.entryInfoList(QStringList(strFilter), kinds, QDir::Unsorted));
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &folder : folders) {
        if (!isSkippedFolder(folder.fileName()))
            findFilesIn(folder.absoluteFilePath(), strFilter, kinds, visited, result);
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
    return QDir(strFolder).entryList(QStringList(strFilter), QDir::Files | QDir::Readable, QDir::Name);
}

QList<QStringList> commonFunc::listFilesBySuffix(const QString &strFolder, const QStringList &suffixes) const
{
    QList<QStringList> lists;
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

QFileInfoList commonFunc::findFiles(const QString &strFolder, const QString &strFilter) const
{
    QFileInfoList result;
    if (strFolder.isEmpty())
        return result;
    QSet<QString> visited;
    findFilesIn(strFolder, strFilter, QDir::Files | QDir::Hidden | QDir::NoSymLinks, visited, result);
    return result;
}

QFileInfoList commonFunc::findFolders(const QString &strFolder, const QString &strName) const
{
    QFileInfoList result;
    if (strFolder.isEmpty())
        return result;
    QSet<QString> visited;
    findFilesIn(strFolder, strName,
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive, visited,
                result);
    return result;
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
    return QString::number(dValue, 'f', 20);
}

QString commonFunc::pictureStem(const QString &strPicture)
{
    return strPicture.left(qMax(0, strPicture.size() - 4));
}

QString commonFunc::annotationNameOf(const QString &strPicture)
{
    return pictureStem(strPicture) + QStringLiteral(".xml");
}
