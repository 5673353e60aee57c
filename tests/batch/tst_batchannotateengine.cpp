#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QSignalSpy>
#include <QStringList>
#include <QVector>
#include <QtTest>

#include "annotation/initsignpicturexml.h"
#include "core/replacefile.h"
#include "batch/batchannotateengine.h"
#include "batch/picoperate.h"
#include "batch/signcreateallthread.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "config/journallog.h"
#include "core/appclock.h"
#include "core/picturecheck.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
QString childText(const QByteArray &xml, const QString &strPath)
{
    QDomDocument doc;
    doc.setContent(xml);
    QDomElement element = doc.documentElement();
    for (const QString &strTag : strPath.split(QLatin1Char('/')))
        element = element.firstChildElement(strTag);
    return element.text();
}
}

// Batch annotation: filing every picture of a folder that is not journaled, the picture
// list's folder rule, the header and decoding mends, and the worker thread.
class tst_batchannotateengine : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<TestSandbox> m_sandbox;
    QString m_strMachine;

    void setUp(const QString &strCounter = QStringLiteral("0"), const QString &strDate = QStringLiteral("2000-01-01"))
    {
        m_sandbox.reset();
        m_sandbox.reset(new TestSandbox);
        ConfigFixture::write(*m_sandbox, 1);
        ConfigFixture::writeSystemConfig(*m_sandbox, 1, 5, strCounter, strDate);
        resetStoresForTest();
        m_strMachine = picOperate().machineId();
    }

    QString path(const QString &strRelative) const { return m_sandbox->filePath(strRelative); }
    QString correct() const { return path(QStringLiteral("results/20260305/正确")); }
    QString newName(int iNumber) const
    {
        return QStringLiteral("20260305_%1_%2.jpg").arg(m_strMachine).arg(iNumber, 5, 10, QLatin1Char('0'));
    }

    QList<PictureInfo> load(const QString &strFolder)
    {
        QList<PictureInfo> records;
        if (!batchAnnotateEngine::loadFolder(path(strFolder), records))
            return {};
        return records;
    }

    BatchAnnotateResult run(const QString &strFolder)
    {
        batchAnnotateEngine engine;
        return engine.run(load(strFolder));
    }

private slots:
    void initTestCase() { pinClock(QDateTime(QDate(2026, 3, 5), QTime(12, 0))); }
    void cleanupTestCase() { unpinClock(); }
    void init() { setUp(); }
    void cleanup() { m_sandbox.reset(); }

    void loadFolderFollowsThePictureListRule()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/b.jpg"), 8, 8);
        m_sandbox->writeJpeg(QStringLiteral("f/A.JPG"), 8, 8);
        m_sandbox->writeJpeg(QStringLiteral("f/c.jpg"), 8, 8);
        m_sandbox->writeFile(QStringLiteral("f/b.xml"), "<annotation/>");
        m_sandbox->writeFile(QStringLiteral("f/C.xml"), "<annotation/>");
        m_sandbox->writeJpeg(QStringLiteral("f/sub/d.jpg"), 8, 8);
        QList<PictureInfo> records;
        QVERIFY(batchAnnotateEngine::loadFolder(path(QStringLiteral("f")), records));
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(0).strPicName, QStringLiteral("A.JPG"));
        QCOMPARE(records.at(1).strPicName, QStringLiteral("b.jpg"));
        QCOMPARE(records.at(1).strXmlName, QStringLiteral("b.xml"));
        QCOMPARE(records.at(2).strXmlName, QString()); // C.xml is not c.xml
        QCOMPARE(records.at(2).strPicPath, path(QStringLiteral("f")));
        QVERIFY(!records.at(0).bJournaled);
        QVERIFY(!records.at(0).bErrorMarked);

        QVERIFY(!batchAnnotateEngine::loadFolder(path(QStringLiteral("f/sub/none")), records));
        QCOMPARE(records.size(), 3);
        QCOMPARE(batchAnnotateEngine::noPictureNotice(), QStringLiteral(" 所选路径下不存在jpg文件，请重新选择！"));
    }

    // The two steps of loadFolder give what it gives, and a long list pauses for the caller
    // every 20,000 records.
    void listThenBuildInSteps()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/b.jpg"), 8, 8);
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 8, 8);
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), "<annotation/>");
        const QList<QStringList> lists = batchAnnotateEngine::listFolder(path(QStringLiteral("f")));
        QCOMPARE(lists, QList<QStringList>({{"a.jpg", "b.jpg"}, {"a.xml"}}));
        QVector<PictureInfo> records;
        int iPulses = 0;
        QVERIFY(batchAnnotateEngine::buildRecords(path(QStringLiteral("f")), lists, records, [&iPulses] { ++iPulses; }));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).strXmlName, QStringLiteral("a.xml"));
        QCOMPARE(iPulses, 0);

        QStringList many;
        for (int i = 0; i < 45000; ++i)
            many << QStringLiteral("p%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
        QVERIFY(batchAnnotateEngine::buildRecords(path(QStringLiteral("f")), {many, {}}, records, [&iPulses] { ++iPulses; }));
        QCOMPARE(records.size(), 45000);
        QCOMPARE(records.last().strPicName, many.last());
        QCOMPARE(iPulses, 2);
        QVERIFY(!batchAnnotateEngine::buildRecords(path(QStringLiteral("f")), {{}, {"a.xml"}}, records));
        QCOMPARE(records.size(), 45000);
    }

    void filesEveryPictureNotJournaled()
    {
        setUp(QStringLiteral("6"), QStringLiteral("2026-03-05"));
        const QByteArray boxes = ConfigFixture::objectText(QStringLiteral("car"), 0, 10, 40, 50)
            + ConfigFixture::objectText(QStringLiteral("person"), 10, 10, 12, 60)
            + ConfigFixture::objectText(QStringLiteral("nosuch"), 10, 10, 50, 60)
            + ConfigFixture::objectText(QStringLiteral("bus"), 20, 20, 25, 25, QStringLiteral("Left"));
        for (const QString &strName : {"a", "b", "c"}) {
            m_sandbox->writeJpeg(QStringLiteral("中文 f/%1.jpg").arg(strName), 80, 60);
            m_sandbox->writeFile(QStringLiteral("中文 f/%1.xml").arg(strName),
                                 ConfigFixture::annotationText(strName + QStringLiteral(".jpg"), 80, 60, boxes));
        }
        // b is journaled already.
        QList<PictureInfo> records = load(QStringLiteral("中文 f"));
        records[1].bJournaled = true;
        records[2].bErrorMarked = true;
        batchAnnotateEngine engine;
        const BatchAnnotateResult result = engine.run(records);
        QCOMPARE(result.iFiled, 2);
        QCOMPARE(result.iJournaled, 1);

        QCOMPARE(QDir(correct()).entryList(QDir::Files, QDir::Name),
                 QStringList({newName(7), newName(7).replace(".jpg", ".xml"), newName(8), newName(8).replace(".jpg", ".xml")}));
        QCOMPARE(m_sandbox->readFile(correct() + QLatin1Char('/') + newName(7)), m_sandbox->readFile(QStringLiteral("中文 f/a.jpg")));
        const QByteArray xml = m_sandbox->readFile(correct() + QLatin1Char('/') + newName(7).replace(".jpg", ".xml"));
        QCOMPARE(childText(xml, QStringLiteral("filename")), newName(7));
        // Mode 0: the 2-pixel box is lost, a tag no category has is kept, no filter applies
        // (the pose filter and AIUseParm 1 are for post-processing only), the left edge is clamped.
        QCOMPARE(xml.count("<object>"), 3);
        QVERIFY(xml.contains("<name>car</name>"));
        QVERIFY(xml.contains("<name>nosuch</name>"));
        QVERIFY(xml.contains("<name>bus</name>"));
        QVERIFY(xml.contains("<xmin>1</xmin>"));
        QCOMPARE(result.iUnknownTagBoxes, 2);

        const QList<PictureLogInfo *> &journal = gPictureListXml->pictureList();
        QCOMPARE(journal.size(), 2);
        QCOMPARE(journal.at(0)->path, path(QStringLiteral("中文 f")));
        QCOMPARE(journal.at(0)->jpgName, QStringLiteral("a.jpg"));
        QCOMPARE(journal.at(0)->xmlName, QStringLiteral("a.xml"));
        QCOMPARE(journal.at(0)->newName, newName(7));
        QCOMPARE(journal.at(0)->newNamePath, correct());
        QCOMPARE(journal.at(0)->dateTime, QStringLiteral("2026-03-05"));
        QCOMPARE(journal.at(1)->jpgName, QStringLiteral("c.jpg"));
        QVERIFY(m_sandbox->readFile(QStringLiteral("data/systemConfig/systemConfig.xml")).contains("value=\"8\""));

        // Reloaded from the journal: b was only flagged, so it is filed now; then nothing is left.
        const BatchAnnotateResult again = run(QStringLiteral("中文 f"));
        QCOMPARE(again.iFiled, 1);
        QCOMPARE(again.iJournaled, 2);
        const BatchAnnotateResult third = run(QStringLiteral("中文 f"));
        QCOMPARE(third.iFiled, 0);
        QCOMPARE(third.iJournaled, 3);
        QCOMPARE(gPictureListXml->pictureList().size(), 3);
    }

    // A truck + person file whose truck the feature category file lacks is filed with both
    // boxes, and the kept unknown tag is counted and logged.
    void unknownTagsAreFiledAsRead()
    {
        m_sandbox->writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"),
                             "<feature><c name=\"行人\" tag=\"person\"/><c name=\"汽车\" tag=\"car\"/></feature>");
        resetStoresForTest();
        m_sandbox->writeJpeg(QStringLiteral("f/t.jpg"), 80, 60);
        m_sandbox->writeFile(QStringLiteral("f/t.xml"), ConfigFixture::annotationText(
            QStringLiteral("t.jpg"), 80, 60, ConfigFixture::objectText(QStringLiteral("truck"), 2, 3, 40, 30)
                + ConfigFixture::objectText(QStringLiteral("person"), 10, 12, 20, 40)));
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QCOMPARE(result.iFiled, 1);
        QCOMPARE(result.iUnknownTagBoxes, 1);
        const QByteArray xml = m_sandbox->readFile(correct() + QLatin1Char('/') + newName(1).replace(".jpg", ".xml"));
        QCOMPARE(xml.count("<object>"), 2);
        QVERIFY(xml.contains("<name>truck</name>\n        <pose>Unspecified</pose>"));
        QVERIFY(xml.contains("<xmin>2</xmin>\n            <ymin>3</ymin>\n            <xmax>40</xmax>\n            <ymax>30</ymax>"));
        QVERIFY(xml.contains("<name>person</name>"));
        QVERIFY(log.containsPart(QStringLiteral("1 box(es) keep a tag that the feature category file lacks")));
    }

    // Without a valid feature category file nothing is filed or journaled: every box would
    // count as unknown, and a journaled picture is never tried again.
    void refusedWithoutAValidFeatureFile_data()
    {
        QTest::addColumn<QByteArray>("features"); // null: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("malformed") << QByteArray("<feature><c name=\"a\"");
        QTest::newRow("no category") << QByteArray("<feature/>");
    }
    void refusedWithoutAValidFeatureFile()
    {
        QFETCH(QByteArray, features);
        const QString strFeatures = QStringLiteral("data/featureConfig/featureCategory.xml");
        if (features.isNull())
            QVERIFY(QFile::remove(path(strFeatures)));
        else
            QVERIFY(m_sandbox->writeFile(strFeatures, features));
        resetStoresForTest();
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 20, 20);
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), ConfigFixture::annotationText(
            QStringLiteral("a.jpg"), 20, 20, ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 15, 15)));
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QVERIFY(result.bFeatureFileInvalid);
        QCOMPARE(result.iFiled, 0);
        QVERIFY(log.containsPart(QStringLiteral("the feature category file is missing or invalid, nothing filed")));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("results"))));
        QVERIFY(gPictureListXml->pictureList().isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/log/pictureConfig.log")))
                || m_sandbox->readFile(QStringLiteral("data/log/pictureConfig.log")).isEmpty());
    }

    void sizeComesFromThePictureNeverFromThePreviousOne()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 80, 60);
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), ConfigFixture::annotationText(QStringLiteral("a.jpg"), 800, 600, QByteArray()));
        m_sandbox->writeJpeg(QStringLiteral("f/b.jpg"), 33, 22);
        m_sandbox->writeFile(QStringLiteral("f/b.xml"), "<annotation><object><name>car</name><bndbox><xmin>1</xmin>"
                                                         "<ymin>1</ymin><xmax>30</xmax><ymax>40</ymax></bndbox></object></annotation>");
        m_sandbox->writeJpeg(QStringLiteral("f/c.jpg"), 45, 35);
        QCOMPARE(run(QStringLiteral("f")).iFiled, 3);
        const QByteArray a = m_sandbox->readFile(correct() + QLatin1Char('/') + newName(1).replace(".jpg", ".xml"));
        const QByteArray b = m_sandbox->readFile(correct() + QLatin1Char('/') + newName(2).replace(".jpg", ".xml"));
        const QByteArray c = m_sandbox->readFile(correct() + QLatin1Char('/') + newName(3).replace(".jpg", ".xml"));
        QCOMPARE(childText(a, QStringLiteral("size/width")), QStringLiteral("800"));
        QCOMPARE(childText(b, QStringLiteral("size/width")), QStringLiteral("33"));
        QCOMPARE(childText(b, QStringLiteral("size/height")), QStringLiteral("22"));
        QCOMPARE(childText(b, QStringLiteral("size/depth")), QStringLiteral("3"));
        QVERIFY(b.contains("<xmax>30</xmax>\n            <ymax>21</ymax>"));
        QCOMPARE(childText(c, QStringLiteral("size/width")), QStringLiteral("45"));
        QCOMPARE(childText(c, QStringLiteral("size/depth")), QStringLiteral("3"));
        QCOMPARE(c.count("<object>"), 0);
        QCOMPARE(gPictureListXml->pictureList().at(2)->xmlName, QString());
    }

    void undecodablePicturesAreNotFiled()
    {
        m_sandbox->writeFile(QStringLiteral("f/a.jpg"), "not a jpeg");
        m_sandbox->writeFile(QStringLiteral("f/b.jpg"), QByteArray());
        m_sandbox->writeJpeg(QStringLiteral("f/c.jpg"), 1, 1);
        m_sandbox->writeFile(QStringLiteral("f/c.xml"), ConfigFixture::annotationText(
            QStringLiteral("c.jpg"), 1, 1, ConfigFixture::objectText(QStringLiteral("car"), 0, 0, 1, 1)));
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QCOMPARE(result.iUnreadable, 2);
        QCOMPARE(result.iFiled, 1);
        QVERIFY(log.containsPart(QStringLiteral("cannot read picture, not filed")));
        QCOMPARE(gPictureListXml->pictureList().size(), 1);
        QCOMPARE(gPictureListXml->pictureList().at(0)->jpgName, QStringLiteral("c.jpg"));
        QCOMPARE(gPictureListXml->pictureList().at(0)->newName, newName(1));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("f/a.jpg"))));
    }

    // A picture whose name the locale's encoding cannot decode is left out of the list by Qt:
    // the run counts and names it (bytes escaped) and says it did not do everything.
    void picturesWithUnreadableNamesAreCounted()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 8, 8);
        const QByteArray jpeg = m_sandbox->readFile(QStringLiteral("f/a.jpg"));
        QVERIFY(!m_sandbox->makeRawNamed(path(QStringLiteral("f")), "\xc4\xe3.jpg", jpeg).isEmpty());
        QVERIFY(!m_sandbox->makeRawNamed(path(QStringLiteral("f")), "\xc4\xe3.xml", "<annotation/>").isEmpty());
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QCOMPARE(result.iFiled, 1);
        QCOMPARE(result.iUnreadable, 0);
        const QString strName = path(QStringLiteral("f/\\xc4\\xe3.jpg"));
        QCOMPARE(result.unreadableNames, QStringList(strName));
        QVERIFY(log.containsPart(QStringLiteral("not valid in the locale's encoding, not filed: ") + strName));
        QVERIFY(result.allWritten());
        QCOMPARE(result.unreadableNamesMessage(),
                 QStringLiteral("标定批处理未全部完成：有1个图片的文件名不是本机编码，无法读取，未标定，请查看日志！"));
    }

    // A picture whose annotation file cannot be parsed is not filed (an empty annotation
    // would be journaled as correct and never tried again): counted, and filed once mended.
    void unreadableAnnotationIsNotFiledAndRetried()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 50, 50);
        m_sandbox->writeJpeg(QStringLiteral("f/b.jpg"), 50, 50);
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), "<annotation><object>");
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QCOMPARE(result.iFiled, 1);
        QCOMPARE(result.iBadAnnotation, 1);
        QVERIFY(result.allWritten());
        QVERIFY(log.contains(QStringLiteral("signCreateAllThread annotation file cannot be read, not filed: ")
                             + path(QStringLiteral("f/a.xml"))));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("f/a.xml")), QByteArray("<annotation><object>"));
        QVERIFY(!gPictureListXml->containsPicture(path(QStringLiteral("f")), QStringLiteral("a.jpg")));
        QCOMPARE(QDir(correct()).entryList(QDir::Files).size(), 2);
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), ConfigFixture::annotationText(QStringLiteral("a.jpg"), 50, 50, QByteArray()));
        const BatchAnnotateResult again = run(QStringLiteral("f"));
        QCOMPARE(again.iFiled, 1);
        QCOMPARE(again.iBadAnnotation, 0);
        QVERIFY(gPictureListXml->containsPicture(path(QStringLiteral("f")), QStringLiteral("a.jpg")));
    }

    void failedCopyIsNotJournaled()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 600, 400);
        QVERIFY(QFileInfo(path(QStringLiteral("f/a.jpg"))).size() > 1500);
        BatchAnnotateResult result;
        {
            // The disk fills up during the copy (the journal's lines still fit).
            FileSizeLimit limit(1000);
            QVERIFY(limit.isActive());
            result = run(QStringLiteral("f"));
        }
        QCOMPARE(result.iCopyFailed, 1);
        QCOMPARE(result.iFiled, 0);
        QVERIFY(!result.allWritten());
        QVERIFY(gPictureListXml->pictureList().isEmpty());
        QCOMPARE(QDir(correct()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The next run files it under the next number.
        QCOMPARE(run(QStringLiteral("f")).iFiled, 1);
        QVERIFY(QFileInfo(correct() + QLatin1Char('/') + newName(2)).isFile());
    }

    // The annotation file cannot be written: the copy goes again, nothing is journaled.
    void failedAnnotationWriteUndoesTheCopy()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 20, 20);
        QByteArray objects;
        for (int i = 0; i < 12; ++i)
            objects += ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 15, 15);
        m_sandbox->writeFile(QStringLiteral("f/a.xml"), ConfigFixture::annotationText(QStringLiteral("a.jpg"), 20, 20, objects));
        const qint64 iPicture = QFileInfo(path(QStringLiteral("f/a.jpg"))).size();
        QVERIFY(iPicture < 1000 && QFileInfo(path(QStringLiteral("f/a.xml"))).size() > 2000);
        BatchAnnotateResult result;
        {
            // Room for the picture and the journal's lines, not for the annotation file.
            FileSizeLimit limit(1500);
            QVERIFY(limit.isActive());
            result = run(QStringLiteral("f"));
        }
        QCOMPARE(result.iWriteFailed, 1);
        QCOMPARE(result.iFiled, 0);
        QVERIFY(!result.allWritten());
        QVERIFY(gPictureListXml->pictureList().isEmpty());
        QCOMPARE(QDir(correct()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(run(QStringLiteral("f")).iFiled, 1);
    }

    // The journal cannot be written: the run stops, nothing is filed, the caller hears it.
    void failedJournalWriteFilesNothing()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 50, 50);
        m_sandbox->writeJpeg(QStringLiteral("f/b.jpg"), 50, 50);
        QVERIFY(QDir().mkpath(path(QStringLiteral("data/log/pictureConfig.log"))));
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QVERIFY(result.bJournalFailed);
        QVERIFY(!result.allWritten());
        QCOMPARE(result.iFiled, 0);
        QCOMPARE(QDir(correct()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A folder or name that XML cannot hold would be dropped from the journal and filed
    // again on every run: such a picture is skipped.
    void controlCharactersAreNotFiled()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a\x01_b.jpg"), 20, 20);
        m_sandbox->writeJpeg(QStringLiteral("f/c\nd.jpg"), 20, 20);
        m_sandbox->writeJpeg(QStringLiteral("f/ok.jpg"), 20, 20);
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QCOMPARE(result.iBadName, 2);
        QCOMPARE(result.iFiled, 1);
        QVERIFY(log.containsPart(QStringLiteral("holds a control character, not filed: ")));
        QCOMPARE(gPictureListXml->pictureList().size(), 1);
        QCOMPARE(QDir(correct()).entryList(QDir::Files).size(), 2);
    }

    // A picture cut short (an interrupted copy) still decodes with its missing rows filled
    // in: the end marker is checked, so it is not filed, counted, and filed once whole. Data
    // after the end marker (a trailer) and progressive pictures are whole.
    void pictureCheckFindsTheEndMarker_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("complete");
        QTest::newRow("whole") << "" << false << true;
        QTest::newRow("whole, progressive") << "" << true << true;
        QTest::newRow("cut at half") << "half" << false << false;
        QTest::newRow("cut at half, progressive") << "half" << true << false;
        QTest::newRow("end marker missing") << "marker" << false << false;
        QTest::newRow("zero bytes after the cut") << "zeros" << false << false;
        QTest::newRow("trailer after the end marker") << "trailer" << false << true;
    }
    void pictureCheckFindsTheEndMarker()
    {
        QFETCH(QString, cut);
        QFETCH(bool, progressive);
        QFETCH(bool, complete);
        QImage image(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 256, (y * 5) % 256));
        }
        QByteArray data;
        {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setProgressiveScanWrite(progressive);
            QVERIFY(writer.write(image));
        }
        QVERIFY(data.endsWith("\xff\xd9"));
        if (cut == QLatin1String("half"))
            data.truncate(data.size() / 2);
        else if (cut == QLatin1String("marker"))
            data.chop(2);
        else if (cut == QLatin1String("zeros"))
            data = data.left(data.size() / 2) + QByteArray(data.size() / 2, '\0');
        else if (cut == QLatin1String("trailer"))
            data += QByteArray("TRAILER\xff\xd8 more bytes");
        // The decoder alone takes every one of them.
        QImage decoded;
        QVERIFY(decoded.loadFromData(data, "JPEG"));
        QCOMPARE(pictureCheck::jpegComplete(data), complete);

        QVERIFY(m_sandbox->writeFile(QStringLiteral("f/a.jpg"), data));
        m_sandbox->writeJpeg(QStringLiteral("f/b.jpg"), 40, 30);
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        QCOMPARE(result.iUnreadable, complete ? 0 : 1);
        QCOMPARE(result.iFiled, complete ? 2 : 1);
        QCOMPARE(gPictureListXml->containsPicture(path(QStringLiteral("f")), QStringLiteral("a.jpg")), complete);
        if (complete)
            return;
        QVERIFY(log.containsPart(pictureCheck::truncatedText()));
        // Copied again whole: filed by the next run.
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 300, 200);
        const BatchAnnotateResult again = run(QStringLiteral("f"));
        QCOMPARE(again.iFiled, 1);
        QCOMPARE(again.iUnreadable, 0);
    }

    // A new picture under a journaled name (a refilled drop folder): while the filed copy is
    // there with another size it is filed again, counted, and its entry replaced; the old
    // copy stays. Once the copy was collected, the journal entry alone counts.
    void changedPictureIsFiledAgain()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 50, 50, Qt::red);
        m_sandbox->writeJpeg(QStringLiteral("f/b.jpg"), 50, 50, Qt::blue);
        QCOMPARE(run(QStringLiteral("f")).iFiled, 2);
        const QString strFirstCopy = correct() + QLatin1Char('/') + newName(1);
        const QByteArray first = m_sandbox->readFile(strFirstCopy);

        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 90, 70, Qt::green);
        QVERIFY(QFileInfo(path(QStringLiteral("f/a.jpg"))).size() != first.size());
        LogCapture log;
        BatchAnnotateResult result = run(QStringLiteral("f"));
        QCOMPARE(result.iChanged, 1);
        QCOMPARE(result.iFiled, 1);
        QCOMPARE(result.iJournaled, 1);
        QVERIFY(log.containsPart(QStringLiteral("changed since filed: ") + path(QStringLiteral("f/a.jpg"))));
        QCOMPARE(m_sandbox->readFile(strFirstCopy), first);
        QString strFolder;
        QString strName;
        gPictureListXml->findNewLocation(path(QStringLiteral("f")), QStringLiteral("a.jpg"), strFolder, strName);
        QCOMPARE(strName, newName(3));
        QCOMPARE(m_sandbox->readFile(correct() + QLatin1Char('/') + strName), m_sandbox->readFile(QStringLiteral("f/a.jpg")));
        QCOMPARE(gPictureListXml->pictureList().size(), 2);

        // Nothing changed since: nothing filed. The entry survives a restart.
        resetStoresForTest();
        result = run(QStringLiteral("f"));
        QCOMPARE(result.iFiled, 0);
        QCOMPARE(result.iJournaled, 2);
        gPictureListXml->findNewLocation(path(QStringLiteral("f")), QStringLiteral("a.jpg"), strFolder, strName);
        QCOMPARE(strName, newName(3));

        // The results were collected: a journaled name counts as filed, whatever the picture.
        QVERIFY(QDir(path(QStringLiteral("results"))).removeRecursively());
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 30, 20, Qt::yellow);
        result = run(QStringLiteral("f"));
        QCOMPARE(result.iFiled, 0);
        QCOMPARE(result.iChanged, 0);
        QCOMPARE(result.iJournaled, 2);
    }

    // A name another program took between the choice and the placing (a result folder shared
    // by two application folders) is never written over: the next free name is taken.
    void aNameTakenMeanwhileIsNeverReplaced()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 50, 50);
        // The first filing's "begin" line makes the log, whose folder is then forced to the
        // disk: the name is chosen by then, the copy not yet placed.
        bool bPlanted = false;
        replaceFile::setSyncObserver([&](const QString &strFolder) {
            if (bPlanted || strFolder != path(QStringLiteral("data/log")))
                return;
            bPlanted = true;
            QVERIFY(m_sandbox->writeFile(correct() + QLatin1Char('/') + newName(1), "another program's copy"));
            QVERIFY(m_sandbox->writeFile(correct() + QLatin1Char('/') + newName(1).replace(QStringLiteral(".jpg"), QStringLiteral(".xml")),
                                         "another program's annotation"));
        });
        LogCapture log;
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        replaceFile::setSyncObserver(nullptr);
        QVERIFY(bPlanted);
        QCOMPARE(result.iFiled, 1);
        QCOMPARE(m_sandbox->readFile(correct() + QLatin1Char('/') + newName(1)), QByteArray("another program's copy"));
        QCOMPARE(m_sandbox->readFile(correct() + QLatin1Char('/') + newName(1).replace(QStringLiteral(".jpg"), QStringLiteral(".xml"))),
                 QByteArray("another program's annotation"));
        QVERIFY(log.containsPart(QStringLiteral("was made meanwhile by another program")));
        QCOMPARE(gPictureListXml->pictureList().size(), 1);
        QCOMPARE(gPictureListXml->pictureList().at(0)->newName, newName(2));
        QCOMPARE(m_sandbox->readFile(correct() + QLatin1Char('/') + newName(2)), m_sandbox->readFile(QStringLiteral("f/a.jpg")));
        QCOMPARE(QDir(correct()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 4);
        // The name is never handed out again, also after a restart.
        resetStoresForTest();
        QVERIFY(gPictureListXml->holdsCopyName(newName(2)));
    }

    // The names of a filing reach the disk in order: the result folder is forced to the disk
    // once the copy and its annotation file have their names and before the entry is
    // journaled; data/log once the journal was rewritten and before its log is emptied.
    void renamesAreForcedToTheDiskBeforeTheyCount()
    {
        m_sandbox->writeJpeg(QStringLiteral("f/a.jpg"), 50, 50);
        const QString strLog = path(QStringLiteral("data/log/pictureConfig.log"));
        const QString strJournal = path(QStringLiteral("data/log/pictureConfig.xml"));
        QStringList events;
        replaceFile::setSyncObserver([&](const QString &strFolder) {
            const QByteArray log = m_sandbox->readFile(strLog);
            const JournalLogContent content = journalLog::parse(log);
            bool bDone = false;
            for (const JournalLogRecord &record : content.records)
                bDone = bDone || record.kind == JournalLogRecord::Done;
            if (strFolder == correct()) {
                const bool bNamed = QFileInfo(correct() + QLatin1Char('/') + newName(1)).isFile()
                    && QFileInfo(correct() + QLatin1Char('/') + newName(1).replace(QStringLiteral(".jpg"), QStringLiteral(".xml"))).isFile();
                events << QStringLiteral("results %1 %2").arg(bNamed ? "named" : "unnamed", bDone ? "journaled" : "not journaled");
            } else if (strFolder == path(QStringLiteral("data/log")) && QFileInfo::exists(strJournal)) {
                const bool bHeld = m_sandbox->readFile(strJournal).contains(newName(1).toUtf8());
                events << QStringLiteral("data/log %1 %2").arg(bHeld ? "rewritten" : "old", bDone ? "log kept" : "log emptied");
            }
        });
        const BatchAnnotateResult result = run(QStringLiteral("f"));
        replaceFile::setSyncObserver(nullptr);
        QCOMPARE(result.iFiled, 1);
        QCOMPARE(events, QStringList({QStringLiteral("results named not journaled"), QStringLiteral("data/log rewritten log kept")}));
        QCOMPARE(m_sandbox->readFile(strLog), QByteArray());
    }

    // The desktop's compaction timer fires on the GUI thread while its worker files: the log
    // is never emptied between a filing's "begin" and its entry, so a crash there leaves the
    // line that lets the next start settle the copy.
    void compactionWaitsForAnOpenFiling()
    {
        for (const QString &strName : {"a", "b"})
            m_sandbox->writeJpeg(QStringLiteral("f/%1.jpg").arg(strName), 20, 20);
        QTimer *pTimer = gPictureListXml->findChild<QTimer *>();
        QVERIFY(pTimer);
        QSemaphore reachedMiddle;
        QSemaphore goOn;
        replaceFile::setSyncObserver([&](const QString &strFolder) {
            // The worker, between the copy's placing and its entry, waits for the timer.
            if (strFolder != correct() || QThread::currentThread() == QCoreApplication::instance()->thread())
                return;
            reachedMiddle.release();
            goOn.acquire();
        });
        QList<PictureInfo> records = load(QStringLiteral("f"));
        QList<PictureInfo *> pointers;
        for (PictureInfo &record : records)
            pointers << &record;
        signCreateAllThread worker(pointers);
        // However the test ends, the worker goes on to its end before it is destroyed.
        struct WorkerRelease
        {
            QSemaphore &goOn;
            QThread &worker;
            ~WorkerRelease()
            {
                goOn.release(100);
                worker.wait(30000);
                replaceFile::setSyncObserver(nullptr);
            }
        } release{goOn, worker};
        worker.start();
        const QString strLog = path(QStringLiteral("data/log/pictureConfig.log"));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(reachedMiddle.tryAcquire(1, 30000));
            QSignalSpy fired(pTimer, &QTimer::timeout);
            pTimer->setInterval(0);
            pTimer->start();
            QTRY_VERIFY(fired.count() > 0);
            pTimer->setInterval(initPictureListXml::kCompactIntervalMs);
            const JournalLogContent content = journalLog::parse(m_sandbox->readFile(strLog));
            QVERIFY2(!content.records.isEmpty() && content.records.last().kind == JournalLogRecord::Begin,
                     qPrintable(QStringLiteral("filing %1: the begin line is gone").arg(i + 1)));
            QCOMPARE(content.records.last().info.newName, newName(i + 1));
            goOn.release();
        }
        QVERIFY(worker.wait(30000));
        replaceFile::setSyncObserver(nullptr);
        QCOMPARE(worker.result().iFiled, 2);
        // Once no filing is open, compaction goes ahead.
        QVERIFY(gPictureListXml->compact());
        QCOMPARE(m_sandbox->readFile(strLog), QByteArray());
        QCOMPARE(initPictureListXml().pictureList().size(), 2);
    }

    void workerThreadSignals()
    {
        for (const QString &strName : {"a", "b"})
            m_sandbox->writeJpeg(QStringLiteral("f/%1.jpg").arg(strName), 20, 20);
        QList<PictureInfo> records = load(QStringLiteral("f"));
        QList<PictureInfo *> pointers;
        for (PictureInfo &record : records)
            pointers << &record;
        signCreateAllThread worker(pointers);
        QSignalSpy finished(&worker, &signCreateAllThread::signCreateAllFinish);
        QSignalSpy progress(&worker, &signCreateAllThread::progressMsg);
        worker.start();
        QVERIFY(worker.wait(30000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(progress.count(), 2);
        QCOMPARE(progress.at(1).at(0).toInt(), 2);
        QCOMPARE(progress.at(1).at(1).toInt(), 2);
        QCOMPARE(worker.result().iFiled, 2);
        QCOMPARE(gPictureListXml->pictureList().size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_batchannotateengine)
#include "tst_batchannotateengine.moc"
