#include "core/commonfunc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/initcategorymergexml.h"
#include "config/initcategorypropertyxml.h"
#include "config/initsystemconfigxml.h"
#include "core/initdata.h"
#include "core/objectinfo.h"

commonFunc *gCommonFunc = new commonFunc;

namespace {
// Truncates towards zero; values outside int (and NaN) cannot come from a sane box and give 0
// or the nearest end rather than undefined behaviour.
int truncateToInt(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(dValue);
}

bool isSkippedFolder(const QString &strName)
{
    return strName == QLatin1String("crop") || strName == QLatin1String("process")
        || strName == QStringLiteral("贴图") || strName == QStringLiteral("移除");
}

void findFilesIn(const QString &strFolder, const QString &strFilter, QSet<QString> &visited,
                 QFileInfoList &result)
{
    // A folder reached twice through links would make the search endless.
    const QString strCanonical = QFileInfo(strFolder).canonicalFilePath();
    if (strCanonical.isEmpty() || visited.contains(strCanonical))
        return;
    visited.insert(strCanonical);

    const QDir dir(strFolder);
    result.append(dir.entryInfoList(QStringList(strFilter), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                    QDir::Unsorted));
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &folder : folders) {
        if (!isSkippedFolder(folder.fileName()))
            findFilesIn(folder.absoluteFilePath(), strFilter, visited, result);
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
    findFilesIn(strFolder, strFilter, visited, result);
    return result;
}

bool commonFunc::removeFolder(const QString &strFolder) const
{
    if (strFolder.isEmpty())
        return false;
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

int commonFunc::sceneToPixelX(double dX) const
{
    if (gInitData->iViewWidth == 0 || gInitData->iPicWidth == 0)
        return 0;
    return truncateToInt(gInitData->iPicWidth * dX / gInitData->iViewWidth);
}

int commonFunc::sceneToPixelY(double dY) const
{
    if (gInitData->iViewHeight == 0 || gInitData->iPicHeight == 0)
        return 0;
    return truncateToInt(gInitData->iPicHeight * dY / gInitData->iViewHeight);
}

double commonFunc::pixelToSceneX(int iX) const
{
    if (gInitData->iPicWidth == 0)
        return 0.0;
    return static_cast<double>(gInitData->iViewWidth) * iX / gInitData->iPicWidth;
}

double commonFunc::pixelToSceneY(int iY) const
{
    if (gInitData->iPicHeight == 0)
        return 0.0;
    return static_cast<double>(gInitData->iViewHeight) * iY / gInitData->iPicHeight;
}

void commonFunc::clampPixelX(int &iX) const
{
    if (iX <= 0)
        iX = 1;
    if (iX >= gInitData->iPicWidth)
        iX = gInitData->iPicWidth - 1;
}

void commonFunc::clampPixelY(int &iY) const
{
    if (iY <= 0)
        iY = 1;
    if (iY >= gInitData->iPicHeight)
        iY = gInitData->iPicHeight - 1;
}

bool commonFunc::filtersActive(int iMode) const
{
    return iMode == 1 && gSystemConfigXml && gSystemConfigXml->AIUseParm == 1;
}

QString commonFunc::mergedTagFor(const QString &strTag, int iMode) const
{
    const QString strMerged = gCategoryMergeXml ? gCategoryMergeXml->mergedTag(strTag) : QString();
    if (filtersActive(iMode) && !strMerged.isEmpty())
        return strMerged;
    return strTag;
}

bool commonFunc::isTooSmall(const QString &strArea, int iWidth, int iHeight, int iMode) const
{
    if (iWidth < 3 || iHeight < 3)
        return true;
    if (!filtersActive(iMode) || strArea.isEmpty())
        return false;
    // An area text is "W*H"; one without "*" names no area and drops nothing.
    if (!strArea.contains(QLatin1Char('*')))
        return false;
    const QStringList parts = strArea.split(QLatin1Char('*'));
    const qint64 iMinWidth = parts.at(0).toInt(nullptr, 10);
    const qint64 iMinHeight = parts.at(1).toInt(nullptr, 10);
    return static_cast<qint64>(iWidth) * iHeight < iMinWidth * iMinHeight;
}

bool commonFunc::isAttributeFiltered(const ObjectInfo &info, int iMode) const
{
    if (!gCategoryPropertyXml)
        return false;
    const bool bPose = gCategoryPropertyXml->isFilterFor(QStringLiteral("pose"), info.pose) == QLatin1String("true");
    const bool bTruncated
        = gCategoryPropertyXml->isFilterFor(QStringLiteral("truncated"), info.truncated) == QLatin1String("true");
    const bool bDifficult
        = gCategoryPropertyXml->isFilterFor(QStringLiteral("difficult"), info.difficult) == QLatin1String("true");
    const bool bOccluded
        = gCategoryPropertyXml->isFilterFor(QStringLiteral("occluded"), info.occluded) == QLatin1String("true");
    return filtersActive(iMode) && (bPose || bTruncated || bDifficult || bOccluded);
}

QString commonFunc::numberText(double dValue)
{
    return QString::number(dValue, 'f', 20);
}
