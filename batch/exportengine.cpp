#include "batch/exportengine.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include "annotation/initsignpicturexml.h"
#include "annotation/scenegeometry.h"
#include "config/initcategorymergexml.h"
#include "config/initfeaturepropertyxml.h"
#include "core/commonfunc.h"
#include "core/xmlfile.h"

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
// True when the target now names the same file data as the source; no bytes are copied. The
// Windows call takes the new name first, the POSIX call takes it second.
bool hardLink(const QString &strSource, const QString &strTarget)
{
#ifdef Q_OS_WIN
    return CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strTarget).utf16()),
                           reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strSource).utf16()), nullptr)
        != 0;
#else
    return ::link(QFile::encodeName(strSource).constData(), QFile::encodeName(strTarget).constData()) == 0;
#endif
}

// A YAML double-quoted scalar.
QString yamlQuoted(const QString &strText)
{
    // Backslashes are escaped first: escaping them after the quote would turn its added backslash
    // into a doubled one. Example: a"b becomes "a\"b".
    QString strEscaped = strText;
    strEscaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    strEscaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    strEscaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    strEscaped.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + strEscaped + QLatin1Char('"');
}

QString sixDecimals(double dValue)
{
    // Fixed notation, six places: 0.25 gives "0.250000".
    return QString::number(dValue, 'f', 6);
}

// strPath with the links of its existing part resolved: the canonical path of its deepest
// existing folder, then the rest as written (OUT need not exist yet).
QString canonicalPlanned(const QString &strPath)
{
    // Example: for /data/out/new/sub where only /data/out exists, the loop leaves strExisting at
    // /data/out and strRest at /new/sub, and the result is the canonical /data/out plus /new/sub.
    const QString strClean = QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
    QString strExisting = strClean;
    QString strRest;
    while (!QFileInfo::exists(strExisting)) {
        const int iSlash = strExisting.lastIndexOf(QLatin1Char('/'));
        if (iSlash < 0)
            return strClean;
        strRest.prepend(strExisting.mid(iSlash));
        // A slash at position 0 keeps "/" itself, so a path right under the file system root ends
        // at "/" rather than at an empty string.
        strExisting = strExisting.left(qMax(iSlash, 1));
    }
    const QString strCanonical = QFileInfo(strExisting).canonicalFilePath();
    // When the canonical path cannot be had, the cleaned absolute path is used as written.
    return strCanonical.isEmpty() ? strClean : QDir::cleanPath(strCanonical + strRest);
}

// Whether strInner is strOuter or lies below it.
bool isWithin(const QString &strInner, const QString &strOuter)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    if (strInner.compare(strOuter, sensitivity) == 0)
        return true;
    // The separator keeps a sibling with a longer name out: /a/bc does not lie within /a/b.
    const QString strPrefix = strOuter.endsWith(QLatin1Char('/')) ? strOuter : strOuter + QLatin1Char('/');
    return strInner.startsWith(strPrefix, sensitivity);
}
}

exportEngine::exportEngine(Format format, const QStringList &categories)
    : m_format(format)
    , m_categories(categories)
{
}

// Feature tags come first, in the feature list's order, then each non-empty merge group tag not
// listed yet; this order fixes the class numbers of an export.
QStringList exportEngine::configuredCategories()
{
    QStringList categories;
    if (gFeaturePropertyXml) {
        for (const FeatureInfo *pFeature : gFeaturePropertyXml->featureList())
            categories.append(pFeature->tag);
    }
    if (gCategoryMergeXml) {
        for (const CategoryMergeInfo *pGroup : gCategoryMergeXml->groupList()) {
            if (!pGroup->tag.isEmpty() && !categories.contains(pGroup->tag))
                categories.append(pGroup->tag);
        }
    }
    return categories;
}

bool exportEngine::convertVocBox(int iXmin, int iYmin, int iXmax, int iYmax, int iWidth, int iHeight,
                                 ExportBox &box, bool &bClipped)
{
    // Values come bounded (SceneGeometry::pixelValue), so "- 1" cannot overflow.
    const ExportBox exact{iXmin - 1, iYmin - 1, iXmax, iYmax};
    box.iLeft = qMax(exact.iLeft, 0);
    box.iTop = qMax(exact.iTop, 0);
    box.iRight = qMin(exact.iRight, iWidth);
    box.iBottom = qMin(exact.iBottom, iHeight);
    // Clipped means at least one edge was pulled back into the picture. A box lying wholly
    // outside, such as xmin 150 and xmax 200 in a width of 100, keeps no area and returns false.
    bClipped = box.iLeft != exact.iLeft || box.iTop != exact.iTop || box.iRight != exact.iRight
            || box.iBottom != exact.iBottom;
    return box.width() > 0 && box.height() > 0;
}

QString exportEngine::yoloLine(int iClass, const ExportBox &box, int iWidth, int iHeight)
{
    const double dWidth = iWidth;
    const double dHeight = iHeight;
    // Centre and size as fractions of the picture. Example: edges 0, 0, 50, 20 in a 100 x 40
    // picture, with width() 50 and height() 20, give class 0.250000 0.250000 0.500000 0.500000.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(iClass)
        .arg(sixDecimals((box.iLeft + box.iRight) / 2.0 / dWidth),
             sixDecimals((box.iTop + box.iBottom) / 2.0 / dHeight), sixDecimals(box.width() / dWidth),
             sixDecimals(box.height() / dHeight));
}

// Empty when the placement is accepted. Both paths are resolved through their links first, so a
// link cannot hide that one folder lies inside the other.
QString exportEngine::placeProblem(const QString &strRoot, const QString &strOut)
{
    const QString strCanonicalRoot = canonicalPlanned(strRoot);
    const QString strCanonicalOut = canonicalPlanned(strOut);
    if (isWithin(strCanonicalOut, strCanonicalRoot)) {
        return QStringLiteral("the output folder %1 lies inside ROOT %2: later postprocess and export runs would "
                              "read or delete it; choose a folder outside ROOT")
            .arg(strOut, strRoot);
    }
    if (isWithin(strCanonicalRoot, strCanonicalOut)) {
        return QStringLiteral("ROOT %1 lies inside the output folder %2; choose an output folder outside ROOT")
            .arg(strRoot, strOut);
    }
    return QString();
}

QStringList exportEngine::unfinishedFolders(const QString &strRoot)
{
    const QString strStaging = commonFunc::postProcessStagingName();
    QStringList unfinished;
    for (const QFileInfo &folder : gCommonFunc->findFolders(strRoot, strStaging))
        unfinished.append(folder.absoluteFilePath());
    // ROOT may be a process folder: its own folder's staging folder counts too.
    const QFileInfo root(strRoot);
    const QString strBeside = root.absolutePath() + QLatin1Char('/') + strStaging;
    // Only a ROOT named "process" has its own folder's staging folder checked.
    if (root.fileName() == QLatin1String("process") && QFileInfo(strBeside).isDir())
        unfinished.append(strBeside);
    return unfinished;
}

QList<exportEngine::Pair> exportEngine::findPairs(const QString &strRoot, ExportResult &result) const
{
    QList<Pair> pairs;
    FolderSearchReport search;
    QFileInfoList processFolders = gCommonFunc->findFolders(strRoot, QStringLiteral("process"), &search);
    result.linkedFolders = search.linkedFolders;
    // ROOT may be a process folder itself.
    if (QFileInfo(strRoot).fileName() == QLatin1String("process"))
        processFolders.append(QFileInfo(strRoot));
    // Sorted by path so that the order of pictures, their unique names and their ids is the same
    // on every run over the same tree.
    std::sort(processFolders.begin(), processFolders.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.absoluteFilePath() < b.absoluteFilePath(); });
    for (const QFileInfo &process : qAsConst(processFolders)) {
        const QString strLabels = process.absoluteFilePath() + QStringLiteral("/labels");
        const QString strPictures = process.absoluteFilePath() + QStringLiteral("/pictures");
        bool bLinked = false;
        for (const QString &strPart : {strLabels, strPictures}) {
            if (QFileInfo(strPart).isSymLink()) {
                result.linkedFolders.append(strPart);
                bLinked = true;
            }
        }
        // A linked labels or pictures folder is reported and its process folder skipped; so is a
        // process folder that has neither part.
        if (bLinked || (!QFileInfo(strLabels).isDir() && !QFileInfo(strPictures).isDir()))
            continue;
        QStringList labels = gCommonFunc->listFiles(strLabels, QStringLiteral("*.xml"));
        const QStringList pictures = gCommonFunc->listFiles(strPictures, QStringLiteral("*.jpg"));
        for (const QString &strPicture : pictures) {
            const QString strLabelName = commonFunc::annotationNameOf(strPicture);
            const QString strPicturePath = strPictures + QLatin1Char('/') + strPicture;
            // removeOne lets each labels file pair with one picture; the names left afterwards
            // have no picture and are counted below.
            if (!labels.removeOne(strLabelName)) {
                ++result.iSkippedPictures;
                result.problems.append(QStringLiteral("no labels file for ") + strPicturePath);
                continue;
            }
            pairs.append({strPicturePath, strLabels + QLatin1Char('/') + strLabelName});
        }
        for (const QString &strLabel : qAsConst(labels)) {
            ++result.iSkippedPictures;
            result.problems.append(QStringLiteral("no picture for ") + strLabels + QLatin1Char('/') + strLabel);
        }
    }
    return pairs;
}

QString exportEngine::uniqueName(const QString &strName)
{
    QString strCandidate = strName;
    const QString strStem = commonFunc::pictureStem(strName);
    const QString strExtension = strName.mid(strStem.size());
    // Names are compared in lower case because every picture goes into the one images folder.
    // Example: with a.jpg taken, A.jpg becomes A_2.jpg, and a third one becomes _3.
    for (int i = 2; m_takenNames.contains(strCandidate.toLower()); ++i)
        strCandidate = strStem + QStringLiteral("_%1").arg(i) + strExtension;
    m_takenNames.insert(strCandidate.toLower());
    return strCandidate;
}

ExportResult exportEngine::run(const QString &strRoot, const QString &strOut)
{
    ExportResult result;
    m_takenNames.clear();
    // State from an earlier run on this engine is dropped before anything is checked.
    m_images = QJsonArray();
    m_annotations = QJsonArray();

    result.strError = placeProblem(strRoot, strOut);
    if (!result.strError.isEmpty())
        return result;
    const QStringList unfinished = unfinishedFolders(strRoot);
    if (!unfinished.isEmpty()) {
        result.strError = QStringLiteral("post-processing has not finished in this tree (a run was interrupted or is "
                                         "running): %1 is left; run postprocess again before exporting")
                              .arg(unfinished.first());
        return result;
    }
    const QList<Pair> pairs = findPairs(strRoot, result);
    for (const QString &strLinked : qAsConst(result.linkedFolders))
        qDebug().noquote() << QStringLiteral("exportEngine: a linked folder is not followed: ") + strLinked;
    if (pairs.isEmpty()) {
        result.strError = QStringLiteral("no post-processed pictures (process/labels with process/pictures) under ")
                        + strRoot;
        return result;
    }
    // Never mix with or replace earlier files: OUT is missing or empty.
    const QDir out(strOut);
    // Hidden entries count too: anything already in OUT stops the run before a file is written.
    if (QFileInfo::exists(strOut)
        && (!QFileInfo(strOut).isDir() || !out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())) {
        result.strError = QStringLiteral("the output folder exists and is not empty: ") + strOut;
        return result;
    }
    const bool bYolo = m_format == Yolo;
    if (!QDir().mkpath(strOut + QStringLiteral("/images"))
        || (bYolo && !QDir().mkpath(strOut + QStringLiteral("/labels")))) {
        result.strError = QStringLiteral("cannot make the output folder: ") + strOut;
        return result;
    }

    for (int i = 0; i < pairs.size(); ++i) {
        // A failed picture counts as skipped and its problem stays in result; the run goes on with
        // the next pair.
        if (!exportPicture(pairs.at(i), strOut, result))
            ++result.iSkippedPictures;
        if (m_progress)
            m_progress(i + 1, pairs.size(), pairs.at(i).strPicture);
    }
    // A failed final write sets strError, but the counts and the placed pictures remain.
    const bool bWritten = bYolo ? writeYoloClasses(strOut, result) : writeCoco(strOut, result);
    if (!bWritten)
        result.strError = QStringLiteral("cannot write into the output folder: ") + strOut;
    return result;
}

bool exportEngine::exportPicture(const Pair &pair, const QString &strOut, ExportResult &result)
{
    // Only the header is read to get the size; the picture is not decoded.
    const QSize size = QImageReader(pair.strPicture).size();
    if (!size.isValid() || size.isEmpty()) {
        result.problems.append(QStringLiteral("cannot read the picture ") + pair.strPicture);
        return false;
    }
    // A document of its own: the process-wide one belongs to the desktop program.
    initSignPictureXml document;
    if (!document.loadSignXml(pair.strLabels, initSignPictureXml::RawSlot)) {
        result.problems.append(QStringLiteral("cannot read the labels file ") + pair.strLabels);
        return false;
    }

    const QString strName = uniqueName(QFileInfo(pair.strPicture).fileName());
    const QString strTarget = strOut + QStringLiteral("/images/") + strName;
    // A hard link is tried first to spare the copy; where it is refused (for example across file
    // systems) the bytes are copied.
    if (hardLink(pair.strPicture, strTarget)) {
        ++result.iLinked;
    } else if (!QFile::copy(pair.strPicture, strTarget)) {
        result.problems.append(QStringLiteral("cannot place the picture ") + pair.strPicture + QStringLiteral(" as ")
                               + strTarget);
        return false;
    }

    // m_images grows only when a picture is exported, so ids run 1, 2, 3 over exported pictures
    // and the annotations below can refer to this id before the image record is added.
    const int iImageId = m_images.size() + 1;
    QStringList yoloLines;
    for (const ObjectInfo *pObject : qAsConst(document.rawInfo.objects)) {
        const int iCategory = m_categories.indexOf(pObject->name);
        // A box without a name, or with one the category list lacks, is counted under that name
        // and left out of the export.
        if (pObject->name.isEmpty() || iCategory < 0) {
            ++result.unknownCategories[pObject->name];
            qDebug() << "exportEngine skipped a box of an unknown category" << pObject->name << pair.strLabels;
            continue;
        }
        ExportBox box;
        bool bClipped = false;
        // Each edge text goes through pixelValue, so a text that is no number counts as 0 and huge
        // values are bounded.
        if (!convertVocBox(SceneGeometry::pixelValue(pObject->xmin), SceneGeometry::pixelValue(pObject->ymin),
                           SceneGeometry::pixelValue(pObject->xmax), SceneGeometry::pixelValue(pObject->ymax),
                           size.width(), size.height(), box, bClipped)) {
            ++result.iSkippedBoxes;
            result.problems.append(QStringLiteral("a %1 box (%2, %3, %4, %5) lies outside the picture %6")
                                       .arg(pObject->name, pObject->xmin, pObject->ymin, pObject->xmax, pObject->ymax,
                                            pair.strLabels));
            continue;
        }
        if (bClipped)
            ++result.iClipped;
        ++result.iBoxes;
        if (m_format == Yolo) {
            yoloLines.append(yoloLine(iCategory, box, size.width(), size.height()));
        } else {
            QJsonObject annotation;
            annotation.insert(QStringLiteral("id"), m_annotations.size() + 1);
            annotation.insert(QStringLiteral("image_id"), iImageId);
            // COCO ids start at 1, matching the ids writeCoco gives the categories.
            annotation.insert(QStringLiteral("category_id"), iCategory + 1);
            annotation.insert(QStringLiteral("bbox"), QJsonArray{box.iLeft, box.iTop, box.width(), box.height()});
            annotation.insert(QStringLiteral("area"), double(box.width()) * box.height());
            annotation.insert(QStringLiteral("iscrowd"), 0);
            m_annotations.append(annotation);
        }
    }

    if (m_format == Yolo) {
        // A picture without boxes gets an empty file: a background example.
        QByteArray text;
        for (const QString &strLine : qAsConst(yoloLines))
            text += strLine.toUtf8() + '\n';
        // The labels file takes the unique name's stem, so it pairs with the file placed in
        // images.
        const QString strLabels = strOut + QStringLiteral("/labels/") + commonFunc::pictureStem(strName) + QStringLiteral(".txt");
        if (!writeFileAtomically(strLabels, text, QStringLiteral("exportEngine cannot write ") + strLabels)) {
            result.problems.append(QStringLiteral("cannot write ") + strLabels);
            // The placed picture is removed so that no image is left without its labels file.
            QFile::remove(strTarget);
            return false;
        }
    }
    QJsonObject image;
    image.insert(QStringLiteral("id"), iImageId);
    image.insert(QStringLiteral("file_name"), strName);
    image.insert(QStringLiteral("width"), size.width());
    image.insert(QStringLiteral("height"), size.height());
    m_images.append(image);
    ++result.iPictures;
    return true;
}

bool exportEngine::writeCoco(const QString &strOut, ExportResult &result) const
{
    QJsonArray categories;
    // Category ids 1 to n follow m_categories, the same order exportPicture used for category_id.
    for (int i = 0; i < m_categories.size(); ++i) {
        QJsonObject category;
        category.insert(QStringLiteral("id"), i + 1);
        category.insert(QStringLiteral("name"), m_categories.at(i));
        categories.append(category);
    }
    QJsonObject root;
    root.insert(QStringLiteral("images"), m_images);
    root.insert(QStringLiteral("annotations"), m_annotations);
    root.insert(QStringLiteral("categories"), categories);
    const QString strPath = strOut + QStringLiteral("/annotations.json");
    if (!writeFileAtomically(strPath, QJsonDocument(root).toJson(QJsonDocument::Compact),
                             QStringLiteral("exportEngine cannot write ") + strPath)) {
        result.problems.append(QStringLiteral("cannot write ") + strPath);
        return false;
    }
    return true;
}

bool exportEngine::writeYoloClasses(const QString &strOut, ExportResult &result) const
{
    QString strText = QStringLiteral("# Written by vocdesk-batch export. Classes in the order of the category list.\n");
    strText += QStringLiteral("path: ") + yamlQuoted(QDir(strOut).absolutePath()) + QLatin1Char('\n');
    // Training and validation both point at the one images folder; the export makes no split.
    strText += QStringLiteral("train: images\nval: images\n");
    strText += QStringLiteral("nc: %1\nnames:\n").arg(m_categories.size());
    // Class i here is the index yoloLine wrote, so names line up with the labels files.
    for (int i = 0; i < m_categories.size(); ++i)
        strText += QStringLiteral("  %1: %2\n").arg(i).arg(yamlQuoted(m_categories.at(i)));
    const QString strPath = strOut + QStringLiteral("/data.yaml");
    if (!writeFileAtomically(strPath, strText.toUtf8(), QStringLiteral("exportEngine cannot write ") + strPath)) {
        result.problems.append(QStringLiteral("cannot write ") + strPath);
        return false;
    }
    return true;
}
