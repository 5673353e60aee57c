#include "batch/batchannotateengine.h"

#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QStringList>

#include "batch/picoperate.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/commonfunc.h"
#include "core/initdata.h"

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

BatchAnnotateResult batchAnnotateEngine::run(const QList<PictureInfo> &pictures)
{
    BatchAnnotateResult result;
    gPictureListXml->beginDeferredSave();
    for (int i = 0; i < pictures.size(); ++i) {
        const PictureInfo &record = pictures.at(i);
        const QString strSource = record.strPicPath + QLatin1Char('/') + record.strPicName;
        auto reportProgress = [&]() {
            if (m_progress)
                m_progress(i + 1, pictures.size(), strSource);
        };
        if (record.bJournaled) {
            ++result.iJournaled;
            reportProgress();
            continue;
        }

        QImageReader reader(strSource);
        QImage picture;
        if (!reader.read(&picture)) {
            qDebug() << "signCreateAllThread cannot read picture, not filed:" << strSource << reader.errorString();
            ++result.iUnreadable;
            reportProgress();
            continue;
        }

        const QString strTarget = m_pOperate->correctFolder();
        const QString strNewName = m_pOperate->newPictureName();
        gInitData->bJournaled = true;
        gInitData->bErrorMarked = record.bErrorMarked;
        gInitData->strPicPath = record.strPicPath;
        gInitData->strPicName = record.strPicName;
        gInitData->strXmlName = record.strXmlName;
        gInitData->strResultPath = strTarget;
        gInitData->strResultName = strNewName;

        const QString strNewPath = strTarget + QLatin1Char('/') + strNewName;
        // Journaled only once the copy is on disk, so a failed copy is retried next run.
        if (!m_pOperate->copyPicture(strSource, strNewPath)) {
            qDebug() << "signCreateAllThread copy failed, not journaled:" << strSource;
            ++result.iCopyFailed;
            gSystemConfigXml->saveSystemConfig();
            reportProgress();
            continue;
        }
        gPictureListXml->appendCurrentPicture();

        const QString strSourceXml =
            record.strXmlName.isEmpty() ? QString() : record.strPicPath + QLatin1Char('/') + record.strXmlName;
        if (!m_pOperate->rewriteAnnotation(strSourceXml, strNewPath, picture.size()))
            ++result.iBadAnnotation;
        gSystemConfigXml->saveSystemConfig();
        ++result.iFiled;
        reportProgress();
    }
    gPictureListXml->endDeferredSave();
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
