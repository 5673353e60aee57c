/*
 * Files the picture being labelled into dated result folders
 * (appFolder()/results/<yyyyMMdd>/<kind>), writes its post-processed labels, picture copy and
 * crops under a result path, and moves pictures away into the chartlet or remove folders. Most
 * steps read and write shared globals: gInitData holds the current picture and its result
 * location, gSignPictureXml the boxes and header, gPictureListXml the journal of copies,
 * gSystemConfigXml the name counter. New names come from newPictureName (day, machineId(),
 * counter), which first lifts the counter past every number already used that day. A new copy is
 * journaled with beginFiling, staged, then placed without replacing; abandonFiling takes the entry
 * back whenever the copy does not land. labelResultFolder compares destInfo.objects with
 * rawInfo.objects, so createObjectList must fill the document before saveLabelledPicture runs.
 */
#include "batch/picoperate.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <memory>

#include "annotation/initsignpicturexml.h"
#include "annotation/processrules.h"
#include "core/replacefile.h"
#include "batch/picturecontext.h"
#include "batch/pictruncate.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/appclock.h"
#include "core/appfolder.h"
#include "core/commonfunc.h"
#include "core/initdata.h"

picOperate *gPicOperate = nullptr;

namespace {
// Plain concatenation, no cleaning: joined("", "a.jpg") gives "/a.jpg".
QString joined(const QString &strFolder, const QString &strName)
{
    return strFolder + QLatin1Char('/') + strName;
}

// Existing files are compared through canonical paths, so links and ".." resolve; when either is
// missing the cleaned absolute paths are compared, so "x/../b.jpg" and "b.jpg" in the same working
// folder still match.
bool sameFile(const QString &strFirst, const QString &strSecond)
{
    if (strFirst == strSecond)
        return true;
    const QFileInfo first(strFirst);
    const QFileInfo second(strSecond);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// The tag a box is written with: a name that no category has is the tag it was read with.
QString tagOrName(const QString &strName)
{
    // Without a feature property document the name is returned unchanged.
    return gFeaturePropertyXml ? gFeaturePropertyXml->tagOrName(strName) : strName;
}

// Whether a crop may be cut from a picture decoded only within the crops' bounds. Qt's
// JPEG reader decodes every row down to the clip's bottom edge with the same decoder
// settings and copies the clipped part, so the pixels equal those of a full decode.
bool pictureClipAllowed(QImageReader &reader)
{
    return reader.supportsOption(QImageIOHandler::ClipRect) && reader.format() == "jpeg";
}

// A given strDay (yyyyMMdd) is used as is, which lets the counter checks look at any day; empty
// means appToday().
QString datedFolder(const QString &strKind, const QString &strDay = QString())
{
    return appFolder() + QStringLiteral("/results/")
        + (strDay.isEmpty() ? appToday().toString(QStringLiteral("yyyyMMdd")) : strDay) + QLatin1Char('/') + strKind;
}

// A default-constructed static picTruncate stands in while gPicTruncate is null, so callers always
// get a usable reference.
const picTruncate &cutter()
{
    static const picTruncate fallback;
    return gPicTruncate ? *gPicTruncate : fallback;
}
}

// Both identities are taken once here; interfaces that change later do not change machineId().
picOperate::picOperate(QObject *parent)
    : QObject(parent)
{
    m_strIpDigits = ipDigitsFor(QNetworkInterface::allAddresses());
    QList<InterfaceFacts> facts;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces)
        facts.append({networkInterface.flags(), networkInterface.hardwareAddress()});
    m_strMacAddress = macAddressFor(facts);
}

picOperate::~picOperate() = default;

// The MAC address wins; the IP digits are used only when no interface qualified or its hardware
// address is empty.
QString picOperate::machineId() const
{
    return m_strMacAddress.isEmpty() ? m_strIpDigits : m_strMacAddress;
}

QString picOperate::ipDigitsFor(const QList<QHostAddress> &addresses)
{
    QString strAddress = QHostAddress(QHostAddress::LocalHost).toString();
    for (const QHostAddress &address : addresses) {
        if (address != QHostAddress(QHostAddress::LocalHost) && address.toIPv4Address() != 0) {
            // Written from the IPv4 value, so an IPv4-mapped IPv6 address gives its dotted quad.
            strAddress = QHostAddress(address.toIPv4Address()).toString();
            break;
        }
    }
    QString strDigits;
    const QStringList parts = strAddress.split(QLatin1Char('.'));
    for (const QString &strPart : parts)
        strDigits += QStringLiteral("%1").arg(strPart.toInt(), 3, 10, QLatin1Char('0'));
    return strDigits;
}

// The first interface that is up, running and not loopback decides, even if its hardware address
// is empty; colons are dropped, so "AA:BB:CC:DD:EE:FF" becomes "AABBCCDDEEFF".
QString picOperate::macAddressFor(const QList<InterfaceFacts> &interfaces)
{
    for (const InterfaceFacts &facts : interfaces) {
        if (facts.flags.testFlag(QNetworkInterface::IsUp) && facts.flags.testFlag(QNetworkInterface::IsRunning)
            && !facts.flags.testFlag(QNetworkInterface::IsLoopBack)) {
            QString strAddress = facts.hardwareAddress;
            return strAddress.remove(QLatin1Char(':'));
        }
    }
    return QString();
}

void picOperate::createObjectList(const QList<ObjectInfo> &boxes, int iPicWidth, int iPicHeight)
{
    createObjectList(*gSignPictureXml, boxes, iPicWidth, iPicHeight);
}

// Width and height are overwritten and depth is always "3"; the boxes are appended as new heap
// copies without clearing the list, so objects already there stay.
void picOperate::createObjectList(initSignPictureXml &document, const QList<ObjectInfo> &boxes, int iPicWidth,
                                  int iPicHeight)
{
    document.destInfo.width = QString::number(iPicWidth);
    document.destInfo.height = QString::number(iPicHeight);
    document.destInfo.depth = QStringLiteral("3");
    for (const ObjectInfo &box : boxes)
        document.destInfo.objects.append(new ObjectInfo(box));
}

// Three cases: a picture the journal already records rewrites its earlier copy; an unrecorded,
// unmarked picture gets a new name through placeNewCopy; an error-marked one stays where it is.
// m_lastPlacement starts as Placed so only the second case can report a failure, and a failed
// placement leaves strResultName empty, making filePath end in "/".
void picOperate::saveLabelledPicture()
{
    const QString strFolder = gInitData->strPicPath;
    const QString strFile = gInitData->strPicName;
    const QString strSource = joined(strFolder, strFile);
    QString strResultFolder;
    QString strResultName;
    m_lastPlacement = Placement::Placed;
    if (gPictureListXml->containsPicture(strFolder, strFile)) {
        // The recorded location is reused as returned; this branch does not check it for
        // emptiness.
        gPictureListXml->findNewLocation(strFolder, strFile, strResultFolder, strResultName);
        createFolder(strResultFolder);
        copyPicture(strSource, joined(strResultFolder, strResultName));
    } else if (!gInitData->bErrorMarked) {
        strResultFolder = labelResultFolder(gInitData->strXmlName);
        PictureLogInfo info;
        info.dateTime = appToday().toString(QStringLiteral("yyyy-MM-dd"));
        info.path = strFolder;
        info.jpgName = strFile;
        info.xmlName = gInitData->strXmlName;
        info.newNamePath = strResultFolder;
        // A crash before the entry is written lets the next start settle the copy; a name
        // another program took meanwhile is never written over. A failure leaves no copy
        // under the name, which the caller checks.
        m_lastPlacement = placeNewCopy(strSource, info);
        if (m_lastPlacement == Placement::Placed)
            strResultName = info.newName;
    } else {
        // A picture sent back by the crop check keeps its place: its file is rewritten there.
        strResultFolder = strFolder;
        strResultName = strFile;
    }
    gSignPictureXml->destInfo.filePath = joined(strResultFolder, strResultName);
    gInitData->strResultPath = strResultFolder;
    gInitData->strResultName = strResultName;
}

void picOperate::chartletOperate()
{
    fileAway(false);
}

void picOperate::removeOperate()
{
    fileAway(true);
}

// Three routes: an error-marked picture the journal does not hold is moved as is; an error-marked
// or recorded one has its labelled copy moved out of the result folder and its source deleted; any
// other picture gets a fresh counter name and a rewritten annotation.
void picOperate::fileAway(bool bRemove)
{
    const QString strTarget = chartletRemoveFolder(bRemove);
    const QString strFolder = gInitData->strPicPath;
    const QString strFile = gInitData->strPicName;
    const QString strXml = gInitData->strXmlName;
    const bool bRecorded = gPictureListXml->containsPicture(strFolder, strFile);

    // Copies, then deletes the source only when the copy is on disk; true when moved.
    auto moveFile = [this](const QString &strFrom, const QString &strTo) {
        if (!copyPicture(strFrom, strTo))
            return false;
        if (!sameFile(strFrom, strTo))
            deletePicture(strFrom);
        return true;
    };
    auto deleteIfPresent = [this](const QString &strPath) {
        if (QFileInfo::exists(strPath))
            deletePicture(strPath);
    };

    if (gInitData->bErrorMarked && !gInitData->bJournaled) {
        // Another picture of that name may be there already (same name, other folder):
        // this one takes a free name beside it.
        const QString strName = freeNameIn(strTarget, strFile, joined(strFolder, strFile));
        // The annotation follows only if the picture moved, renamed through annotationNameOf to
        // match the free name.
        if (moveFile(joined(strFolder, strFile), joined(strTarget, strName)) && !strXml.isEmpty())
            moveFile(joined(strFolder, strXml), joined(strTarget, commonFunc::annotationNameOf(strName)));
        return;
    }

    if (gInitData->bErrorMarked || bRecorded) {
        QString strResultFolder;
        QString strResultName;
        gPictureListXml->findNewLocation(strFolder, strFile, strResultFolder, strResultName);
        if (strResultFolder.isEmpty() || strResultName.isEmpty()) {
            qDebug() << "picOperate: no labelled copy recorded for" << joined(strFolder, strFile)
                     << ", nothing moved";
            return;
        }
        const QString strTargetName =
            freeNameIn(strTarget, strResultName, joined(strResultFolder, strResultName));
        // A failed move touches nothing else and keeps the journal entry.
        if (!moveFile(joined(strResultFolder, strResultName), joined(strTarget, strTargetName))) {
            qDebug() << "picOperate: the labelled copy was not moved, everything kept for"
                     << joined(strFolder, strFile);
            return;
        }
        // Source annotations are deleted below only when the copy's annotation reached the target,
        // so one copy always remains.
        const bool bAnnotation =
            moveFile(joined(strResultFolder, commonFunc::annotationNameOf(strResultName)), joined(strTarget, commonFunc::annotationNameOf(strTargetName)));
        if (gInitData->bErrorMarked) {
            QString strSourceFolder;
            QString strSourceName;
            // For an error-marked picture the source is found through the copy, since the current
            // folder and name may be the copy itself.
            gPictureListXml->findSourcePicture(strResultFolder, strResultName, strSourceFolder, strSourceName);
            if (!strSourceFolder.isEmpty() && !strSourceName.isEmpty()) {
                deleteIfPresent(joined(strSourceFolder, strSourceName));
                if (bAnnotation)
                    deleteIfPresent(joined(strSourceFolder, commonFunc::annotationNameOf(strSourceName)));
            }
        } else {
            deleteIfPresent(joined(strFolder, strFile));
            if (bAnnotation && !strXml.isEmpty())
                deleteIfPresent(joined(strFolder, strXml));
        }
        // The entry goes once the labelled copy has moved, whatever happened to the annotation.
        gPictureListXml->removePicture(strFolder, strFile);
        return;
    }

    const QString strNewName = newPictureName();
    const QString strNewPath = joined(strTarget, strNewName);
    const bool bPicture = moveFile(joined(strFolder, strFile), strNewPath);
    // Saved even when the move failed, so the counter value nextPicNum handed out is kept.
    gSystemConfigXml->saveSystemConfig();
    if (!bPicture || strXml.isEmpty())
        return;
    const QString strSourceXml = joined(strFolder, strXml);
    // Read from the moved copy; an unreadable picture yields an invalid size, which
    // writeAnnotation refuses.
    const QSize size = QImageReader(strNewPath).size();
    if (rewriteAnnotation(strSourceXml, strNewPath, size)) {
        deletePicture(strSourceXml);
        return;
    }
    // Not rewritable (unreadable file or picture): carried over unchanged, so nothing is lost.
    qDebug() << "picOperate: annotation file carried over unchanged" << strSourceXml;
    moveFile(strSourceXml, joined(strTarget, commonFunc::annotationNameOf(strNewName)));
}

bool picOperate::rewriteAnnotation(const QString &strSourceXml, const QString &strPicturePath,
                                   const QSize &pictureSize)
{
    // The write is tried even when reading failed; true only when both succeeded. The global
    // document's contents are replaced.
    const bool bRead = readAnnotation(*gSignPictureXml, strSourceXml);
    return writeAnnotation(*gSignPictureXml, strPicturePath, pictureSize) && bRead;
}

bool picOperate::readAnnotation(initSignPictureXml &doc, const QString &strSourceXml)
{
    // Clearing first keeps boxes and header of the previous picture out; an empty path counts as
    // read and leaves the document empty.
    doc.clearDestObject();
    doc.destInfo.filePath.clear();
    doc.destInfo.width.clear();
    doc.destInfo.height.clear();
    doc.destInfo.depth.clear();
    return strSourceXml.isEmpty() || doc.loadSignXml(strSourceXml, initSignPictureXml::DestSlot);
}

bool picOperate::writeAnnotation(initSignPictureXml &doc, const QString &strPicturePath, const QSize &pictureSize)
{
    if (!pictureSize.isValid() || pictureSize.isEmpty()) {
        qDebug() << "picOperate: picture size unknown, annotation not rewritten" << strPicturePath;
        return false;
    }
    // Sizes already in the file are kept; only missing ones come from the picture, so a 640x480
    // picture fills "640" and "480".
    if (doc.destInfo.width.isEmpty())
        doc.destInfo.width = QString::number(pictureSize.width());
    if (doc.destInfo.height.isEmpty())
        doc.destInfo.height = QString::number(pictureSize.height());
    if (doc.destInfo.depth.isEmpty())
        doc.destInfo.depth = QStringLiteral("3");
    const SceneGeometry geometry = SceneGeometry::pictureOnly(pictureSize.width(), pictureSize.height());
    doc.setDestObjectData(geometry);
    doc.destInfo.filePath = strPicturePath;
    // Boxes with unknown tags are still written; they are only logged.
    const int iUnknown = doc.unknownCategoryCount();
    if (iUnknown > 0) {
        qDebug().noquote() << QStringLiteral("picOperate: %1 box(es) keep a tag that the feature category file lacks: ")
                                  .arg(iUnknown)
                + commonFunc::annotationNameOf(strPicturePath);
    }
    doc.createSignXml(0, geometry);
    return doc.lastSaveOk();
}

// The process step's result is ignored; true unless the crops' picture could not be read.
bool picOperate::xmlPosProcess(PictureContext &context, const BoxSet &set) const
{
    processFolderOperate(context, set.geometry);
    return cropFolderOperate(context, set) >= 0;
}

bool picOperate::processFolderOperate(PictureContext &context, const SceneGeometry &geometry) const
{
    const QString strProcess = context.strResultPath + QStringLiteral("/process");
    qDebug() << "processFolderOperate enter";
    const QString strLabels = strProcess + QStringLiteral("/labels");
    createFolder(strLabels);
    qDebug() << "createFolder labels filder end" << strLabels;
    // A false createSignXml returns without a record in failedWrites; only a failed save is
    // recorded.
    if (!context.document.createSignXml(1, geometry))
        return false;
    if (!context.document.lastSaveOk()) {
        // No labels file, so no copy either: the pair would be incomplete.
        context.failedWrites.append(context.document.signXmlPath(1));
        return false;
    }
    qDebug() << "processFolderOperate copy file end";
    const QString strPictures = strProcess + QStringLiteral("/pictures");
    createFolder(strPictures);
    qDebug() << "processFolderOperate createFolder end";
    qDebug() << "processFolderOperate wait end";
    // A regenerated output: copied without the flush to the disk.
    const QString strCopy = joined(strPictures, context.strResultName);
    // A failed copy is recorded but still returns true, since the labels file is written.
    if (!copyFile(context.picturePath(), strCopy, replaceFile::Unsynced))
        context.failedWrites.append(strCopy);
    qDebug() << "processFolderOperate leave";
    return true;
}

// Returns the number of crops saved, 0 when there is nothing to cut, or -1 when the picture cannot
// be read.
int picOperate::cropFolderOperate(PictureContext &context, const BoxSet &set) const
{
    const QString strCrop = context.strResultPath + QStringLiteral("/crop");
    qDebug() << "cropFolderOperate enter";
    if (!QDir(strCrop).exists() && !QDir().mkpath(strCrop))
        qDebug() << "cropFolderOperate cannot create" << strCrop;
    qDebug() << "cropFolderOperate 11111111111";
    createCropFolders(strCrop, set.boxes);
    qDebug() << "cropFolderOperate 22222222222";
    const QList<picTruncate::Cut> cuts = cutter().planCuts(set, strCrop, context.strResultName);
    int iSaved = 0;
    // A picture the box set already decoded is reused, at origin (0,0).
    if (!set.picture.isNull()) {
        iSaved = cutter().saveCuts(set.picture, QPoint(0, 0), cuts, &context.failedWrites);
    } else if (!cuts.isEmpty()) {
        // Decoded only now and only down to the last row a crop needs: a picture whose
        // boxes are all dropped is never decoded.
        QImageReader reader(context.picturePath());
        const QRect bounds = picTruncate::cutBounds(cuts);
        QImage picture;
        if (pictureClipAllowed(reader))
            reader.setClipRect(bounds);
        if (!reader.read(&picture)) {
            qDebug() << "cropFolderOperate cannot read picture" << context.picturePath() << reader.errorString();
            iSaved = -1;
        } else {
            // When the clip was honoured the image is bounds-sized and its (0,0) is
            // bounds.topLeft(): bounds at (100,50) sized 200x300 gives a 200x300 image and origin
            // (100,50). Otherwise the full picture came back and the origin is (0,0).
            const QPoint origin = picture.size() == bounds.size() ? bounds.topLeft() : QPoint(0, 0);
            iSaved = cutter().saveCuts(picture, origin, cuts, &context.failedWrites);
        }
    }
    qDebug() << "cropFolderOperate leave";
    return iSaved;
}

// One folder per crop tag, named through processRules(1).outputTag; a folder that cannot be made
// is only logged.
void picOperate::createCropFolders(const QString &strCropRoot, const QList<ObjectInfo> &boxes) const
{
    const processRules rules(1);
    const QStringList tags = cutter().cropTags(boxes);
    for (const QString &strTag : tags) {
        const QString strFolder = joined(strCropRoot, rules.outputTag(strTag));
        if (!QDir(strFolder).exists() && !QDir().mkpath(strFolder))
            qDebug() << "createCropFolders cannot create" << strFolder;
    }
}

// The check runs once per day per process, tracked in m_strCounterCheckedDay; raisePicNum gets the
// highest number found in the result folders or the journal. The loop has no cap: it ends only at
// a name free in every kind folder and unknown to the journal.
QString picOperate::newPictureName()
{
    const QString strDay = appToday().toString(QStringLiteral("yyyyMMdd"));
    const QString strPrefix = strDay + QLatin1Char('_') + machineId() + QLatin1Char('_');
    if (m_strCounterCheckedDay != strDay) {
        // A counter that was not saved (a crash), or came back from a backup, would hand out
        // today's names again: it starts past the highest number filed today, in the result
        // folders or, once they were collected, in the journal.
        qlonglong iHighest = highestCounter(strDay, strPrefix);
        if (gPictureListXml)
            iHighest = qMax(iHighest, gPictureListXml->highestCopyCounter(strPrefix));
        gSystemConfigXml->raisePicNum(iHighest);
        m_strCounterCheckedDay = strDay;
    }
    for (;;) {
        const QString strName = strPrefix + gSystemConfigXml->nextPicNum() + QStringLiteral(".jpg");
        if (!isNameTaken(strDay, strName) && !(gPictureListXml && gPictureListXml->holdsCopyName(strName)))
            return strName;
        qDebug().noquote() << QStringLiteral("picOperate::newPictureName skips the taken name ") + strName;
    }
}

// False when no copy is recorded, either file is missing, or both paths are one file; otherwise
// only byte sizes are compared.
bool picOperate::changedSinceFiled(const QString &strFolder, const QString &strName)
{
    QString strCopyFolder;
    QString strCopyName;
    gPictureListXml->findNewLocation(strFolder, strName, strCopyFolder, strCopyName);
    if (strCopyFolder.isEmpty() || strCopyName.isEmpty())
        return false;
    const QFileInfo copy(joined(strCopyFolder, strCopyName));
    const QFileInfo source(joined(strFolder, strName));
    if (!copy.isFile() || !source.isFile() || sameFile(copy.absoluteFilePath(), source.absoluteFilePath()))
        return false;
    return copy.size() != source.size();
}

// Each attempt takes a new name, begins a journal entry, copies with a flush into the staging path
// and places it without replacing. Exists abandons the entry and tries the next name; a journal
// failure returns JournalFailed; any copy or placement failure discards the staged file, abandons
// the entry and returns CopyFailed.
picOperate::Placement picOperate::placeNewCopy(const QString &strSource, PictureLogInfo &filing)
{
    // Each taken name costs one copy; a run of them means something else is wrong.
    const int kAttempts = 1000;
    for (int iAttempt = 0; iAttempt < kAttempts; ++iAttempt) {
        filing.newName = newPictureName();
        if (!gPictureListXml->beginFiling(filing))
            return Placement::JournalFailed;
        const QString strTarget = joined(filing.newNamePath, filing.newName);
        const QString strStaged = initPictureListXml::stagedCopyPath(strTarget);
        QString strError;
        if (!QDir().mkpath(QFileInfo(strStaged).path())
            || !replaceFile::copy(strSource, strStaged, replaceFile::Synced, &strError)) {
            qDebug() << "jpg file copy fail !!!!!!!!!!!!!!!!";
            qDebug() << "picOperate::placeNewCopy" << strSource << "->" << strStaged << strError;
            initPictureListXml::discardStaged(strTarget);
            gPictureListXml->abandonFiling();
            return Placement::CopyFailed;
        }
        switch (replaceFile::placeNoReplace(strStaged, strTarget, &strError)) {
        case replaceFile::Placed:
            return Placement::Placed;
        case replaceFile::Exists:
            qDebug().noquote() << QStringLiteral("picOperate::placeNewCopy ") + strTarget
                    + QStringLiteral(" was made meanwhile by another program; the next free name is taken");
            initPictureListXml::discardStaged(strTarget);
            gPictureListXml->abandonFiling();
            continue;
        case replaceFile::Failed:
            break;
        }
        qDebug() << "picOperate::placeNewCopy cannot put the copy in place" << strTarget << strError;
        initPictureListXml::discardStaged(strTarget);
        gPictureListXml->abandonFiling();
        return Placement::CopyFailed;
    }
    qDebug() << "picOperate::placeNewCopy found no free name for" << strSource;
    return Placement::CopyFailed;
}

// The five kind folders, in this order; highestCounter and isNameTaken search all of them.
QStringList picOperate::resultKinds()
{
    return {QStringLiteral("正确"), QStringLiteral("错标"), QStringLiteral("新增"), QStringLiteral("贴图"),
            QStringLiteral("移除")};
}

// The number sits between the prefix and the first dot after it: "<prefix>42.jpg" gives 42, while
// "<prefix>42_1.jpg" gives "42_1", not a number, and is ignored. Hidden files count; a missing
// folder lists nothing.
qlonglong picOperate::highestCounter(const QString &strDay, const QString &strPrefix)
{
    qlonglong iHighest = 0;
    for (const QString &strKind : resultKinds()) {
        const QDir folder(datedFolder(strKind, strDay));
        const QStringList names = folder.entryList({strPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
        for (const QString &strName : names) {
            const int iDot = strName.indexOf(QLatin1Char('.'), strPrefix.size());
            bool bNumber = false;
            const qlonglong iCount = strName.mid(strPrefix.size(), iDot < 0 ? -1 : iDot - strPrefix.size()).toLongLong(&bNumber, 10);
            if (bNumber && iCount > iHighest)
                iHighest = iCount;
        }
    }
    return iHighest;
}

// A name is taken when that day's kind folders hold the picture, its annotation or a partial copy
// of it.
bool picOperate::isNameTaken(const QString &strDay, const QString &strName)
{
    const QString strXml = commonFunc::annotationNameOf(strName);
    for (const QString &strKind : resultKinds()) {
        const QString strFolder = datedFolder(strKind, strDay) + QLatin1Char('/');
        if (QFileInfo::exists(strFolder + strName) || QFileInfo::exists(strFolder + strXml)
            || QFileInfo::exists(initPictureListXml::partialCopyPath(strFolder + strName)))
            return true;
    }
    return false;
}

// Candidates run name, stem_1, stem_2..., each needing both picture and annotation free: with stem
// "a", "a.jpg" then "a_1.jpg". A candidate that is strSource itself is returned, so a file moved
// onto itself keeps its name.
QString picOperate::freeNameIn(const QString &strFolder, const QString &strName, const QString &strSource)
{
    const QString strStem = commonFunc::pictureStem(strName);
    const QString strExtension = strName.mid(strStem.size());
    QString strCandidate = strName;
    for (int i = 1;; ++i) {
        const QString strPath = joined(strFolder, strCandidate);
        const bool bOwn = !strSource.isEmpty() && sameFile(strSource, strPath);
        if (bOwn || (!QFileInfo::exists(strPath) && !QFileInfo::exists(joined(strFolder, commonFunc::annotationNameOf(strCandidate)))))
            return strCandidate;
        strCandidate = strStem + QStringLiteral("_%1").arg(i) + strExtension;
    }
}

// No annotation file, unchanged boxes and changed boxes each pick a kind folder, which is created
// before it is returned.
QString picOperate::labelResultFolder(const QString &strAnnotationName)
{
    QString strKind;
    if (strAnnotationName.isEmpty())
        strKind = QStringLiteral("新增");
    else if (compareWithFile())
        strKind = QStringLiteral("正确");
    else
        strKind = QStringLiteral("错标");
    const QString strFolder = datedFolder(strKind);
    createFolder(strFolder);
    return strFolder;
}

QString picOperate::correctFolder()
{
    const QString strFolder = datedFolder(QStringLiteral("正确"));
    createFolder(strFolder);
    return strFolder;
}

QString picOperate::chartletRemoveFolder(bool bRemove)
{
    const QString strFolder = datedFolder(bRemove ? QStringLiteral("移除") : QStringLiteral("贴图"));
    createFolder(strFolder);
    return strFolder;
}

// Boxes must match in count and in order, so the same boxes reordered count as changed; names
// compare after tagOrName. With pointDValue 2, a file xmin of 100 against 102 still matches,
// against 103 it differs.
bool picOperate::compareWithFile() const
{
    const QList<ObjectInfo *> &dest = gSignPictureXml->destInfo.objects;
    const QList<ObjectInfo *> &raw = gSignPictureXml->rawInfo.objects;
    if (dest.size() != raw.size())
        return false;
    const qint64 iTolerance = gSystemConfigXml->pointDValue;
    auto differs = [iTolerance](const QString &strFile, const QString &strNew) {
        return qAbs(qint64(SceneGeometry::pixelValue(strFile)) - SceneGeometry::pixelValue(strNew)) > iTolerance;
    };
    for (int i = 0; i < dest.size(); ++i) {
        const ObjectInfo *pNew = dest.at(i);
        const ObjectInfo *pOld = raw.at(i);
        if (pOld->name != tagOrName(pNew->name))
            return false;
        if (differs(pOld->xmin, pNew->pixelXmin) || differs(pOld->ymin, pNew->pixelYmin)
            || differs(pOld->xmax, pNew->pixelXmax) || differs(pOld->ymax, pNew->pixelYmax)) {
            return false;
        }
    }
    return true;
}

// Backslashes become slashes and each prefix is made in turn; a path without any slash, such as
// "abc", returns false. The result comes from the final isDir check, not from mkpath.
bool picOperate::createFolder(const QString &strPath) const
{
    QString strSlashed = strPath;
    strSlashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = strSlashed.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return false;
    QString strPrefix = parts.at(0);
    for (int i = 1; i < parts.size(); ++i) {
        strPrefix += QLatin1Char('/') + parts.at(i);
        if (!QDir(strPrefix).exists())
            QDir().mkpath(strPrefix);
    }
    if (!QFileInfo(strSlashed).isDir()) {
        qDebug() << "picOperate::createFolder cannot create" << strSlashed;
        return false;
    }
    return true;
}

bool picOperate::copyPicture(const QString &strSource, const QString &strTarget) const
{
    return copyFile(strSource, strTarget, replaceFile::Synced);
}

// Same file means nothing to do and counts as success; iDurability is cast to
// replaceFile::Durability.
bool picOperate::copyFile(const QString &strSource, const QString &strTarget, int iDurability) const
{
    if (sameFile(strSource, strTarget))
        return true;
    // Written beside the target and renamed over it: an old target stays whole until the
    // new copy is complete.
    QString strError;
    if (replaceFile::copy(strSource, strTarget, replaceFile::Durability(iDurability), &strError))
        return true;
    qDebug() << "jpg file copy fail !!!!!!!!!!!!!!!!";
    qDebug() << "picOperate::copyPicture" << strSource << "->" << strTarget << strError;
    return false;
}

// A missing file also makes remove fail, so it returns false and logs.
bool picOperate::deletePicture(const QString &strPath) const
{
    QFile file(strPath);
    if (file.remove())
        return true;
    qDebug() << "jpg file remove fail !!!!!!!!!!!!!!!!";
    qDebug() << "picOperate::deletePicture" << strPath << file.errorString();
    return false;
}
