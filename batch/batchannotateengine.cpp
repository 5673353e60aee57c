#include "batch/batchannotateengine.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QStringList>

#include <future>

#include "annotation/initsignpicturexml.h"
#include "annotation/replacefile.h"
#include "batch/picoperate.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/commonfunc.h"
#include "core/appclock.h"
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
    QImageReader reader(strPath);
    // The size comes from the header. Decoding at an eighth of it still proves that the
    // picture data reads (a JPEG decoder reads every coefficient at any scale), at a
    // fraction of the cost of the whole picture.
    const QSize headerSize = reader.size();
    const bool bHeaderSize = headerSize.isValid() && !headerSize.isEmpty();
    if (bHeaderSize)
        reader.setScaledSize(QSize((headerSize.width() + 7) / 8, (headerSize.height() + 7) / 8));
    QImage picture;
    DecodedPicture decoded;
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
        if (record.bJournaled) {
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
        filing.newName = m_pOperate->newPictureName();
        const QString strNewPath = joined(filing.newNamePath, filing.newName);
        const QString strPartial = initPictureListXml::partialCopyPath(strNewPath);
        const QString strNewXml = strNewPath.left(strNewPath.size() - 3) + QStringLiteral("xml");

        if (!gPictureListXml->beginFiling(filing)) {
            result.bJournalFailed = true;
            break;
        }
        if (!m_pOperate->copyPicture(strSource, strPartial)) {
            qDebug() << "signCreateAllThread copy failed, not journaled:" << strSource;
            removeQuietly(strPartial);
            ++result.iCopyFailed;
            reportProgress();
            continue;
        }
        if (!picOperate::writeAnnotation(doc, strNewPath, picture.size)) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread annotation file not written, not filed: ") + strNewXml;
            removeQuietly(strPartial);
            removeQuietly(strNewXml);
            ++result.iWriteFailed;
            reportProgress();
            continue;
        }
        // The folder is forced to the disk before the entry counts: the names of the copy and
        // its annotation file must survive a power cut as their contents do.
        if (!QFile::rename(strPartial, strNewPath) || !replaceFile::syncFolder(filing.newNamePath)) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread copy cannot be put in place, not filed: ") + strNewPath;
            removeQuietly(strPartial);
            removeQuietly(strNewPath);
            removeQuietly(strNewXml);
            ++result.iCopyFailed;
            reportProgress();
            continue;
        }
        if (!gPictureListXml->appendEntry(filing)) {
            qDebug().noquote() << QStringLiteral("signCreateAllThread journal not written, filing undone: ") + strSource;
            removeQuietly(strNewPath);
            removeQuietly(strNewXml);
            result.bJournalFailed = true;
            break;
        }
        ++result.iFiled;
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
            const QString strXml = strName.left(qMax(0, strName.size() - 4)) + QStringLiteral(".xml");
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
