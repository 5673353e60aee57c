#include "batch/batchannotateengine.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QStringList>

#include <future>

#include "annotation/initsignpicturexml.h"
#include "core/replacefile.h"
#include "batch/picoperate.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/commonfunc.h"
#include "core/appclock.h"
#include "core/picturecheck.h"
#include "core/xmlfile.h"

batchAnnotateEngine::batchAnnotateEngine(picOperate *pOperate)
    : m_pOperate(pOperate ? pOperate : gPicOperate)
{
    if (!m_pOperate) {
        m_pOwnOperate = new picOperate;
        m_pOperate = m_pOwnOperate;
    }
}

batchAnnotateEngine::~batchAnnotateEngine()
{
    delete m_pOwnOperate;
}

namespace {
QString joined(const QString &strFolder, const QString &strName)
{
    return strFolder + QLatin1Char('/') + strName;
}

// A picture decoded, or why not.
struct DecodedPicture
{
    QSize size;
    bool bOk = false;
    QString strError;
};

DecodedPicture decode(const QString &strPath)
{
    DecodedPicture decoded;
    // Read once: the bytes prove the JPEG reaches its end marker (a file cut short still
    // decodes, its missing rows filled in), then the decoder reads them from memory.
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        decoded.strError = file.errorString();
        return decoded;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        decoded.strError = file.errorString();
        return decoded;
    }
    file.close();
    if (!pictureCheck::jpegComplete(data)) {
        decoded.strError = pictureCheck::truncatedText();
        return decoded;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header. Decoding at an eighth of it still proves that the
    // picture data reads (a JPEG decoder reads every coefficient at any scale), at a
    // fraction of the cost of the whole picture.
    const QSize headerSize = reader.size();
    const bool bHeaderSize = headerSize.isValid() && !headerSize.isEmpty();
    if (bHeaderSize)
        reader.setScaledSize(QSize((headerSize.width() + 7) / 8, (headerSize.height() + 7) / 8));
    QImage picture;
    decoded.bOk = reader.read(&picture);
    decoded.size = bHeaderSize ? headerSize : picture.size();
    decoded.strError = reader.errorString();
    return decoded;
}

bool isFileable(const PictureInfo &record)
{
    return !record.bJournaled && xmlCanHold(record.strPicPath) && xmlCanHold(record.strPicName)
        && xmlCanHold(record.strXmlName);
}

void removeQuietly(const QString &strPath)
{
    if (QFileInfo::exists(strPath) && !QFile::remove(strPath))
        qDebug().noquote() << QStringLiteral("signCreateAllThread cannot remove ") + strPath;
}
}

QString BatchAnnotateResult::unreadableNamesMessage() const
{
    return QStringLiteral("标定批处理未全部完成：有%1个图片的文件名不是本机编码，无法读取，未标定，请查看日志！")
        .arg(unreadableNames.size());
}

BatchAnnotateResult batchAnnotateEngine::run(const QList<PictureInfo> &pictures)
{
    BatchAnnotateResult result;
    // Every box would count as one of an unknown category, and the run is never repeated for
    // a journaled picture: nothing is filed before the categories are there.
    if (!gFeaturePropertyXml || !gFeaturePropertyXml->isValid()) {
        qDebug().noquote() << QStringLiteral("signCreateAllThread the feature category file is missing or invalid, "
                                             "nothing filed: ")
                + (gFeaturePropertyXml ? gFeaturePropertyXml->filePath() : QString());
        result.bFeatureFileInvalid = true;
        return result;
    }
    // The list holds only the names Qt could read: the others of its folders are counted.
    QStringList listFolders;
    for (const PictureInfo &record : pictures) {
        if (!listFolders.contains(record.strPicPath))
            listFolders.append(record.strPicPath);
    }
    for (const QString &strFolder : qAsConst(listFolders))
        result.unreadableNames += gCommonFunc->unreadableFileNames(strFolder, {QStringLiteral(".jpg")});
    for (const QString &strName : qAsConst(result.unreadableNames)) {
        qDebug().noquote() << QStringLiteral("signCreateAllThread the picture name is not valid in the locale's encoding, "
                                             "not filed: ")
                + strName;
    }
    // The run's own annotation document: the GUI's stays untouched.
    initSignPictureXml doc;
    const QString strToday = appToday().toString(QStringLiteral("yyyy-MM-dd"));
    // The next picture is decoded on another thread while this one waits for the disk.
    std::future<DecodedPicture> nextDecoded;
    int iNextDecoded = -1;
    const auto decodeAhead = [&](int iAfter) {
        for (int j = iAfter + 1; j < pictures.size(); ++j) {
            if (isFileable(pictures.at(j))) {
                iNextDecoded = j;
                nextDecoded = std::async(std::launch::async, decode,
                                         joined(pictures.at(j).strPicPath, pictures.at(j).strPicName));
                return;
            }
        }
        iNextDecoded = -1;
    };
    decodeAhead(-1);
    for (int i = 0; i < pictures.size(); ++i) {
        const PictureInfo &record = pictures.at(i);
        const QString strSource = joined(record.strPicPath, record.strPicName);
        auto reportProgress = [&]() {
            if (m_progress)
                m_progress(i + 1, pictures.size(), strSource);
        };
        const bool bChanged = record.bJournaled && picOperate::changedSinceFiled(record.strPicPath, record.strPicName);
        if (record.bJournaled && !bChanged) {
            ++result.iJournaled;
            reportProgress();
            continue;
        }
        if (!xmlCanHold(record.strPicPath) || !xmlCanHold(record.strPicName) || !xmlCanHold(record.strXmlName)) {
            // The journal would drop the entry, and the picture would be filed on every run.
            qDebug().noquote() << QStringLiteral("signCreateAllThread the folder or name holds a control character, not filed: ")
                    + strSource;
            ++result.iBadName;
            reportProgress();
            continue;
        }

        const DecodedPicture picture = iNextDecoded == i ? nextDecoded.get() : decode(strSource);
        decodeAhead(i);
        if (!picture.bOk) {
            qDebug() << "signCreateAllThread cannot read picture, not filed:" << strSource << picture.strError;
            ++result.iUnreadable;
            reportProgress();
            continue;
        }
        const QString strSourceXml =
            record.strXmlName.isEmpty() ? QString() : joined(record.strPicPath, record.strXmlName);
        if (!picOperate::readAnnotation(doc, strSourceXml)) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread annotation file cannot be read, not filed: ")
                    + strSourceXml;
            ++result.iBadAnnotation;
            reportProgress();
            continue;
        }

        PictureLogInfo filing;
        filing.dateTime = strToday;
        filing.path = record.strPicPath;
        filing.jpgName = record.strPicName;
        filing.xmlName = record.strXmlName;
        filing.newNamePath = m_pOperate->correctFolder();
        // The copy gets a name no one holds, by a step that never replaces a file; from then on
        // the name and its annotation file are this filing's, and only they are removed when
        // a later step fails.
        const picOperate::Placement placement = m_pOperate->placeNewCopy(strSource, filing);
        if (placement == picOperate::Placement::JournalFailed) {
            result.bJournalFailed = true;
            break;
        }
        if (placement != picOperate::Placement::Placed) {
            qDebug() << "signCreateAllThread copy failed, not journaled:" << strSource;
            ++result.iCopyFailed;
            reportProgress();
            continue;
        }
        const QString strNewPath = joined(filing.newNamePath, filing.newName);
        const QString strNewXml = commonFunc::annotationNameOf(strNewPath);
        const auto undo = [&]() {
            removeQuietly(strNewPath);
            removeQuietly(strNewXml);
            initPictureListXml::discardStaged(strNewPath);
            gPictureListXml->abandonFiling();
        };
        if (!picOperate::writeAnnotation(doc, strNewPath, picture.size)) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread annotation file not written, not filed: ") + strNewXml;
            undo();
            ++result.iWriteFailed;
            reportProgress();
            continue;
        }
        // The folder is forced to the disk before the entry counts: the names of the copy and
        // its annotation file must survive a power cut as their contents do.
        if (!replaceFile::syncFolder(filing.newNamePath)) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread copy cannot be put in place, not filed: ") + strNewPath;
            undo();
            ++result.iCopyFailed;
            reportProgress();
            continue;
        }
        if (!gPictureListXml->appendEntry(filing, bChanged)) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread journal not written, filing undone: ") + strSource;
            undo();
            result.bJournalFailed = true;
            break;
        }
        ++result.iFiled;
        result.iUnknownTagBoxes += doc.unknownCategoryCount();
        if (bChanged) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread filed again, changed since filed: ") + strSource
                    + QStringLiteral(" as ") + strNewPath;
            ++result.iChanged;
        }
        reportProgress();
    }
    if (!gSystemConfigXml->saveSystemConfig())
        result.bConfigFailed = true;
    if (!gPictureListXml->compact())
        result.bJournalFailed = true;
    return result;
}

namespace {
template<typename Records>
bool loadFolderInto(const QString &strPath, const QList<QStringList> &lists, Records &records,
                    const std::function<void()> &pulse = std::function<void()>())
{
    const QStringList &jpgs = lists.at(0);
    const QStringList &xmlList = lists.at(1);
    // A set: folders of tens of thousands of pictures must not cost a scan per picture.
    const QSet<QString> xmls(xmlList.cbegin(), xmlList.cend());
    if (jpgs.isEmpty())
        return false;
    records.clear();
    records.reserve(jpgs.size());
    const int kPulseEvery = 20000;
    for (const QString &strName : jpgs) {
        if (pulse && records.size() % kPulseEvery == kPulseEvery - 1)
            pulse();
        PictureInfo record;
        record.strPicPath = strPath;
        record.strPicName = strName;
        if (!xmls.isEmpty()) {
            const QString strXml = commonFunc::annotationNameOf(strName);
            if (xmls.contains(strXml))
                record.strXmlName = strXml;
        }
        record.bJournaled = gPictureListXml->containsPicture(strPath, strName);
        record.bErrorMarked = false;
        records.append(std::move(record));
    }
    return true;
}
}

QList<QStringList> batchAnnotateEngine::listFolder(const QString &strPath)
{
    return gCommonFunc->listFilesBySuffix(strPath, {QStringLiteral(".jpg"), QStringLiteral(".xml")});
}

bool batchAnnotateEngine::buildRecords(const QString &strPath, const QList<QStringList> &lists,
                                       QVector<PictureInfo> &records, const std::function<void()> &pulse)
{
    return loadFolderInto(strPath, lists, records, pulse);
}

bool batchAnnotateEngine::loadFolder(const QString &strPath, QList<PictureInfo> &records)
{
    return loadFolderInto(strPath, listFolder(strPath), records);
}

bool batchAnnotateEngine::loadFolder(const QString &strPath, QVector<PictureInfo> &records)
{
    return loadFolderInto(strPath, listFolder(strPath), records);
}

QString batchAnnotateEngine::noPictureNotice()
{
    return QStringLiteral(" 所选路径下不存在jpg文件，请重新选择！");
}
