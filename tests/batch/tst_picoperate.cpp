/*
 * Qt Test suite that runs picOperate inside a temporary sandbox, with freshly written config
 * files, a pinned clock and the shared global stores gInitData, gSignPictureXml, gPictureListXml
 * and gSystemConfigXml. Every test starts from setUp, which rebuilds the sandbox, the configs and
 * a new picOperate, then clears the error-marked and journaled flags. Helpers make a picture
 * current and file it into 正确 the way labelling does. The tests cover machine identifiers, picture
 * naming with its daily counter, the dated result folders and the box agreement check, the copy,
 * delete and folder primitives, saveLabelledPicture, and the chartlet and remove commands under
 * each flag combination, including failures caused by a file size limit. Expected paths come from
 * results(), which builds them from kDay, so the pinned clock has to stay on that day.
 */
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QtTest>

#include "annotation/initsignpicturexml.h"
#include "batch/picoperate.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/appclock.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
// Day stamp used in result folder paths and picture names; it matches the day initTestCase pins
// the clock to, so results() and the names picOperate builds refer to the same folder.
const QString kDay = QStringLiteral("20260305");

// Builds a box with both coordinate sets filled. Raw edges get 20 decimals, so an edge of 7
// becomes "7.00000000000000000000", which createObjectListAppends expects. Pixel edges are plain
// integers and are marked valid.
ObjectInfo record(const QString &strName, int iXmin, int iYmin, int iXmax, int iYmax)
{
    ObjectInfo info = ObjectInfo::defaultObject();
    info.name = strName;
    info.xmin = QString::number(double(iXmin), 'f', 20);
    info.xmax = QString::number(double(iXmax), 'f', 20);
    info.ymin = QString::number(double(iYmin), 'f', 20);
    info.ymax = QString::number(double(iYmax), 'f', 20);
    info.pixelXmin = QString::number(iXmin);
    info.pixelXmax = QString::number(iXmax);
    info.pixelYmin = QString::number(iYmin);
    info.pixelYmax = QString::number(iYmax);
    info.pixelCoordsValid = true;
    return info;
}

// Returns the text of the first child element of the root with the given tag. Unparsable XML or a
// missing tag gives an empty string, because QDom hands back null nodes.
QString elementText(const QByteArray &xml, const QString &strTag)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc.documentElement().firstChildElement(strTag).text();
}
}

// Folder operations: machine identifier, picture names and the daily counter, the dated
// result folders and the agreement check, the file primitives, labelling, and the four
// cases of the chartlet and remove commands.
class tst_picoperate : public QObject
{
    Q_OBJECT

private:
    // Temporary folder tree for one test; the configs, pictures and result folders all live in it.
    QScopedPointer<TestSandbox> m_sandbox;
    // The object under test. setUp and cleanup always reset it before the sandbox, so the old
    // picOperate is gone before the folder it worked in is removed.
    QScopedPointer<picOperate> m_operate;

    // Rebuilds the whole environment in order: drop the old operate and sandbox, write the feature
    // and system configs (AI flag, point tolerance, picture counter and its date), reset the
    // stores, then construct picOperate. Tests that need a different tolerance or counter call it
    // again over the state init() left.
    void setUp(int iAIUse, int iPointDValue = 5, const QString &strCounter = QStringLiteral("0"),
               const QString &strCounterDate = QStringLiteral("2000-01-01"))
    {
        m_operate.reset();
        m_sandbox.reset();
        m_sandbox.reset(new TestSandbox);
        ConfigFixture::write(*m_sandbox, iAIUse, iPointDValue);
        ConfigFixture::writeSystemConfig(*m_sandbox, iAIUse, iPointDValue, strCounter, strCounterDate);
        resetStoresForTest();
        m_operate.reset(new picOperate);
        // gInitData is global and outlives each test, so both flags are cleared here; otherwise a
        // flag set by the previous test would steer the next filing.
        gInitData->bErrorMarked = false;
        gInitData->bJournaled = false;
    }

    // Expected path of today's result folder of one kind, such as 新增 or 贴图, under results/kDay in
    // the sandbox.
    QString results(const QString &strKind) const
    {
        return m_sandbox->filePath(QStringLiteral("results/") + kDay + QLatin1Char('/') + strKind);
    }

    // Makes folder/name.jpg (and its annotation file when boxes are given) the current picture.
    void makeCurrent(const QString &strFolder, const QString &strName, const QByteArray &objects = QByteArray())
    {
        // Writes a 64x48 JPEG and points gInitData at it. With a non-null objects array it also
        // writes an annotation file named after the picture with ".jpg" replaced by ".xml", so
        // "e.jpg" pairs with "e.xml". A null array leaves strXmlName empty.
        const QString strPath = m_sandbox->filePath(strFolder);
        QVERIFY(m_sandbox->writeJpeg(strPath + QLatin1Char('/') + strName, 64, 48));
        gInitData->strPicPath = strPath;
        gInitData->strPicName = strName;
        gInitData->strXmlName.clear();
        if (!objects.isNull()) {
            // left(size - 4) assumes a four-character extension such as ".jpg"; every name passed
            // in here ends that way.
            gInitData->strXmlName = strName.left(strName.size() - 4) + QStringLiteral(".xml");
            QVERIFY(m_sandbox->writeFile(strPath + QLatin1Char('/') + gInitData->strXmlName,
                                         ConfigFixture::annotationText(strName, 64, 48, objects)));
        }
    }

    // Files the current picture into 正确 under a new name and journals it, as labelling does.
    void labelCurrent()
    {
        // Asks picOperate for the 正确 folder and a fresh counter name, copies the current picture
        // there, records it as the result, journals it in gPictureListXml, and writes a marker
        // annotation beside it. The fileAway tests later check whether that marker moved or
        // stayed.
        const QString strTarget = m_operate->correctFolder();
        const QString strName = m_operate->newPictureName();
        QVERIFY(m_operate->copyPicture(gInitData->currentPicturePath(), strTarget + QLatin1Char('/') + strName));
        gInitData->strResultPath = strTarget;
        gInitData->strResultName = strName;
        gPictureListXml->appendCurrentPicture();
        QVERIFY(m_sandbox->writeFile(strTarget + QLatin1Char('/') + strName.left(strName.size() - 4) + ".xml",
                                     "<annotation>labelled</annotation>"));
    }

    // Shared data rows for the fileAway tests. The chartlet row files into 贴图 and the remove row
    // files into 移除; each test picks the command and the expected folder from this one flag.
    static void fileAwayKinds()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("chartlet") << false;
        QTest::newRow("remove") << true;
    }

private slots:
    // The clock is pinned for the whole run so every name and folder uses kDay.
    // saveLabelledPicture moves it for a moment and then pins it back.
    void initTestCase() { pinClock(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); }
    void cleanupTestCase() { unpinClock(); }
    // Each test function, and each data row, starts with the AI flag off, tolerance 5 and a
    // counter of 0 dated long before today.
    void init() { setUp(0); }
    void cleanup()
    {
        m_operate.reset();
        m_sandbox.reset();
    }

    // Cases for turning the host's addresses into a digit string. Each IPv4 octet is padded to
    // three digits and the four are joined, so octets 10, 2, 30 and 4 give 010002030004. Loopback
    // and plain IPv6 entries are skipped, and the first remaining IPv4 wins over later ones. With
    // none left the result is loopback's digits. An IPv4-mapped IPv6 entry counts as its IPv4
    // address.
    void ipDigits_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("digits");
        QTest::newRow("first usable IPv4") << QStringList{"127.0.0.1", "::1", "192.0.2.7", "10.0.0.1"} << "192000002007";
        QTest::newRow("three-digit octets") << QStringList{"10.2.30.4"} << "010002030004";
        QTest::newRow("nothing: loopback") << QStringList{} << "127000000001";
        QTest::newRow("only loopback and IPv6") << QStringList{"127.0.0.1", "2001:db8::1"} << "127000000001";
        QTest::newRow("IPv4-mapped IPv6") << QStringList{"::ffff:192.0.2.8"} << "192000002008";
    }

    // Builds QHostAddress values from the row's strings and calls the static ipDigitsFor directly,
    // so the result does not depend on the machine's real interfaces.
    void ipDigits()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QString, digits);
        QList<QHostAddress> hostAddresses;
        for (const QString &strAddress : addresses)
            hostAddresses << QHostAddress(strAddress);
        QCOMPARE(picOperate::ipDigitsFor(hostAddresses), digits);
    }

    // macAddressFor picks the first interface that is up, running and not loopback, and strips the
    // colons from its hardware address. The loopback entry and the up-but-not-running entry are
    // both passed over, so the third entry wins and the fourth is never reached. With only the
    // first two entries nothing qualifies and the result is empty.
    void macAddress()
    {
        using Facts = picOperate::InterfaceFacts;
        const QNetworkInterface::InterfaceFlags upRunning = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
        const QList<Facts> interfaces = {
            {upRunning | QNetworkInterface::IsLoopBack, QStringLiteral("00:00:00:00:00:00")},
            {QNetworkInterface::IsUp, QStringLiteral("AA:BB:CC:DD:EE:FF")},
            {upRunning, QStringLiteral("00:E0:4C:68:0A:1B")},
            {upRunning, QStringLiteral("11:22:33:44:55:66")},
        };
        QCOMPARE(picOperate::macAddressFor(interfaces), QStringLiteral("00E04C680A1B"));
        QCOMPARE(picOperate::macAddressFor(interfaces.mid(0, 2)), QString());
        // machineId on the real host prefers the MAC string and falls back to the IP digits when
        // it is empty; either way it is never empty, since ipDigits itself falls back to loopback.
        const QString strId = m_operate->machineId();
        QCOMPARE(strId, m_operate->macAddress().isEmpty() ? m_operate->ipDigits() : m_operate->macAddress());
        QVERIFY(!strId.isEmpty());
    }

    // Counter cases. The stored counter increments when its date is today and restarts at 1 when
    // the date is older. The number is zero-padded to five digits but grows past that, so 99999
    // becomes 100000.
    void newPictureNames_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("counterDate");
        QTest::addColumn<QString>("number");
        QTest::newRow("first ever") << "0" << "2000-01-01" << "00001";
        QTest::newRow("same day") << "41" << "2026-03-05" << "00042";
        QTest::newRow("yesterday's counter") << "42" << "2026-03-04" << "00001";
        QTest::newRow("six digits") << "99999" << "2026-03-05" << "100000";
    }

    void newPictureNames()
    {
        QFETCH(QString, counter);
        QFETCH(QString, counterDate);
        QFETCH(QString, number);
        // The counter and its date must be in the system config before picOperate is built, hence
        // a fresh setUp per row.
        setUp(0, 5, counter, counterDate);
        const QString strName = m_operate->newPictureName();
        // Names take the form day_machineId_number.jpg.
        QCOMPARE(strName, kDay + QLatin1Char('_') + m_operate->machineId() + QLatin1Char('_') + number + ".jpg");
        // The stored counter is kept unpadded ("00042" is stored as "42"), and its date is moved
        // to today even when the counter was reset.
        QCOMPARE(gSystemConfigXml->picNumParm, QString::number(number.toInt()));
        QCOMPARE(gSystemConfigXml->picNumDateTime, QStringLiteral("2026-03-05"));
        // A second call continues from the stored value. After "00042" the next name ends in
        // "00043.jpg"; after 100000 the pad width of 5 does not shorten 100001.
        QVERIFY(m_operate->newPictureName().endsWith(QStringLiteral("%1.jpg").arg(number.toInt() + 1, 5, 10, QLatin1Char('0'))));
    }

    // A name whose picture, annotation file or partial copy lies in one of today's result
    // folders is never handed out again; a counter behind today's results starts past them.
    void newPictureNamesSkipTakenNames()
    {
        // Prefix of names this machine hands out today; a file counts as taken only if it starts
        // with this prefix.
        const QString strPrefix = kDay + QLatin1Char('_') + m_operate->machineId() + QLatin1Char('_');
        // Trace with the counter at 0: this machine's 00005 picture in 新增 and 00007 annotation in
        // 错标 are taken, and the 00099 file belongs to another machine id, so it is ignored. The
        // highest taken number is 7, so the next name is 00008.
        QVERIFY(m_sandbox->writeFile(results(QStringLiteral("新增")) + QLatin1Char('/') + strPrefix + "00005.jpg", "x"));
        QVERIFY(m_sandbox->writeFile(results(QStringLiteral("错标")) + QLatin1Char('/') + strPrefix + "00007.xml", "x"));
        QVERIFY(m_sandbox->writeFile(results(QStringLiteral("正确")) + QStringLiteral("/20260305_other_00099.jpg"), "x"));
        QCOMPARE(m_operate->newPictureName(), strPrefix + "00008.jpg");
        // Second round: 00009.jpg in 贴图, 00010.xml in 正确 and a partial 00011.jpg.part in 移除 all
        // block their numbers, so the result skips to 00012 and the stored counter becomes 12.
        QVERIFY(m_sandbox->writeFile(results(QStringLiteral("贴图")) + QLatin1Char('/') + strPrefix + "00009.jpg", "x"));
        QVERIFY(m_sandbox->writeFile(results(QStringLiteral("正确")) + QLatin1Char('/') + strPrefix + "00010.xml", "x"));
        QVERIFY(m_sandbox->writeFile(results(QStringLiteral("移除")) + QLatin1Char('/') + strPrefix + "00011.jpg.part", "x"));
        QCOMPARE(m_operate->newPictureName(), strPrefix + "00012.jpg");
        QCOMPARE(gSystemConfigXml->picNumParm, QStringLiteral("12"));
    }

    void datedResultFolders()
    {
        // With no annotation file name there is nothing to compare, so labelling goes to 新增. Each
        // folder getter creates its dated folder, as the isDir checks that follow confirm.
        QCOMPARE(m_operate->labelResultFolder(QString()), results(QStringLiteral("新增")));
        QCOMPARE(m_operate->correctFolder(), results(QStringLiteral("正确")));
        QCOMPARE(m_operate->chartletRemoveFolder(false), results(QStringLiteral("贴图")));
        QCOMPARE(m_operate->chartletRemoveFolder(true), results(QStringLiteral("移除")));
        for (const QString &strKind : {"新增", "正确", "贴图", "移除"})
            QVERIFY(QFileInfo(results(strKind)).isDir());
        // Both lists empty agree: 正确; one box more: 错标.
        QCOMPARE(m_operate->labelResultFolder(QStringLiteral("a.xml")), results(QStringLiteral("正确")));
        gSignPictureXml->destInfo.objects << new ObjectInfo(record(QStringLiteral("汽车"), 1, 1, 9, 9));
        QCOMPARE(m_operate->labelResultFolder(QStringLiteral("a.xml")), results(QStringLiteral("错标")));
        QVERIFY(QFileInfo(results(QStringLiteral("错标"))).isDir());
    }

    // Agreement cases. File boxes carry tags and raw edges, and scene boxes carry category names
    // and pixel edges. The test data pairs the tag car with 汽车 and bus with 公交车. The lists agree
    // only with equal counts, matching categories at the same positions, and every edge within
    // pointDValue. For example 10,20,30,40 against 15,15,35,45 differs by at most 5 and agrees,
    // while 40 against 46 is 6 off and fails at tolerance 5.
    void compareWithFile_data()
    {
        QTest::addColumn<int>("pointDValue");
        QTest::addColumn<QString>("fileBoxes");  // "tag:xmin,ymin,xmax,ymax;..."
        QTest::addColumn<QString>("sceneBoxes"); // "name:xmin,ymin,xmax,ymax;..." (pixel texts)
        QTest::addColumn<bool>("agree");
        QTest::newRow("both empty") << 5 << "" << "" << true;
        QTest::newRow("same boxes") << 5 << "car:10,20,30,40;bus:1,2,3,4" << "汽车:10,20,30,40;公交车:1,2,3,4" << true;
        QTest::newRow("within 5") << 5 << "car:10,20,30,40" << "汽车:15,15,35,45" << true;
        QTest::newRow("6 off") << 5 << "car:10,20,30,40" << "汽车:10,20,30,46" << false;
        QTest::newRow("6 off, tolerance 6") << 6 << "car:10,20,30,40" << "汽车:16,20,30,40" << true;
        QTest::newRow("one box more") << 5 << "car:10,20,30,40" << "汽车:10,20,30,40;汽车:10,20,30,40" << false;
        QTest::newRow("one box less") << 5 << "car:10,20,30,40;bus:1,2,3,4" << "汽车:10,20,30,40" << false;
        QTest::newRow("other category") << 5 << "car:10,20,30,40" << "公交车:10,20,30,40" << false;
        QTest::newRow("other order") << 5 << "car:10,20,30,40;bus:1,2,3,4" << "公交车:1,2,3,4;汽车:10,20,30,40" << false;
        // A tag no category has is the box's name: it agrees with itself only.
        QTest::newRow("unknown tag against its own name") << 5 << "飞机:10,20,30,40" << "飞机:10,20,30,40" << true;
        QTest::newRow("unknown tag against another") << 5 << "飞机:10,20,30,40" << "船:10,20,30,40" << false;
        QTest::newRow("no tag against an unknown name") << 5 << ":10,20,30,40" << "飞机:10,20,30,40" << false;
        // A fractional file edge is accepted: 10.9 against 15 stays inside tolerance 5.
        QTest::newRow("fraction in file") << 5 << "car:10.9,20,30,40" << "汽车:15,20,30,40" << true;
    }

    void compareWithFile()
    {
        QFETCH(int, pointDValue);
        QFETCH(QString, fileBoxes);
        QFETCH(QString, sceneBoxes);
        QFETCH(bool, agree);
        // The tolerance comes from the system config, so it must be written before picOperate is
        // built.
        setUp(0, pointDValue);
        // Parses "name:a,b,c,d;..." into boxes. The part before ':' is the name and may be empty.
        // An empty string yields no boxes because of SkipEmptyParts. File boxes fill the raw
        // edges; scene boxes fill the pixel edges and mark them valid, as the canvas does.
        auto parse = [](const QString &strBoxes, QList<ObjectInfo *> &list, bool bRaw) {
            for (const QString &strBox : strBoxes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString strName = strBox.section(QLatin1Char(':'), 0, 0);
                const QStringList edges = strBox.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
                ObjectInfo *pInfo = new ObjectInfo(ObjectInfo::defaultObject());
                pInfo->name = strName;
                if (bRaw) {
                    pInfo->xmin = edges.at(0);
                    pInfo->ymin = edges.at(1);
                    pInfo->xmax = edges.at(2);
                    pInfo->ymax = edges.at(3);
                } else {
                    pInfo->pixelXmin = edges.at(0);
                    pInfo->pixelYmin = edges.at(1);
                    pInfo->pixelXmax = edges.at(2);
                    pInfo->pixelYmax = edges.at(3);
                    pInfo->pixelCoordsValid = true;
                }
                list << pInfo;
            }
        };
        // The file side goes to rawInfo and the scene side to destInfo; compareWithFile reads both
        // lists from gSignPictureXml.
        parse(fileBoxes, gSignPictureXml->rawInfo.objects, true);
        parse(sceneBoxes, gSignPictureXml->destInfo.objects, false);
        QCOMPARE(m_operate->compareWithFile(), agree);
    }

    void createFolderMakesEveryLevel()
    {
        // The path uses backslashes, a space and non-ASCII characters; it is accepted and every
        // missing level is created, as the check against the forward-slash spelling shows.
        const QString strBackslashed = m_sandbox->path() + QStringLiteral("\\a b\\中文\\c");
        QVERIFY(m_operate->createFolder(strBackslashed));
        QVERIFY(QFileInfo(m_sandbox->filePath(QStringLiteral("a b/中文/c"))).isDir());
        // A folder that already exists still counts as success.
        QVERIFY(m_operate->createFolder(m_sandbox->filePath(QStringLiteral("a b/中文/c"))));
        // A path with no separator is rejected, and nothing is created in the working directory.
        QVERIFY(!m_operate->createFolder(QStringLiteral("noslash")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("noslash")));
        // A file in the way: logged, false.
        m_sandbox->writeFile(QStringLiteral("file"), "x");
        LogCapture log;
        QVERIFY(!m_operate->createFolder(m_sandbox->filePath(QStringLiteral("file/sub"))));
        QVERIFY(log.containsPart(QStringLiteral("createFolder cannot create")));
    }

    void copyPictureReplacesAndVerifies()
    {
        // The target already exists with other content: the copy replaces it, and afterwards the
        // target folder holds only a.jpg, with no leftover temporary file.
        m_sandbox->writeFile(QStringLiteral("s/a.jpg"), "new content");
        m_sandbox->writeFile(QStringLiteral("t/a.jpg"), "old");
        QVERIFY(m_operate->copyPicture(m_sandbox->filePath(QStringLiteral("s/a.jpg")), m_sandbox->filePath(QStringLiteral("t/a.jpg"))));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("t/a.jpg")), QByteArray("new content"));
        QCOMPARE(QDir(m_sandbox->filePath(QStringLiteral("t"))).entryList(QDir::Files), QStringList(QStringLiteral("a.jpg")));
        // Zero bytes copy as zero bytes.
        m_sandbox->writeFile(QStringLiteral("s/zero.jpg"), QByteArray());
        QVERIFY(m_operate->copyPicture(m_sandbox->filePath(QStringLiteral("s/zero.jpg")), m_sandbox->filePath(QStringLiteral("t/zero.jpg"))));
        QCOMPARE(QFileInfo(m_sandbox->filePath(QStringLiteral("t/zero.jpg"))).size(), 0);
    }

    // Copying a file onto itself, whether the path is spelled with "./", a doubled slash or "../",
    // returns true and leaves the content intact.
    void copyPictureOntoItselfSpelledTwoWays()
    {
        m_sandbox->writeFile(QStringLiteral("s/self.jpg"), "keep me");
        const QString strPlain = m_sandbox->filePath(QStringLiteral("s/self.jpg"));
        const QStringList spellings = {strPlain, m_sandbox->filePath(QStringLiteral("s/./self.jpg")),
                                       m_sandbox->filePath(QStringLiteral("s//self.jpg")),
                                       m_sandbox->filePath(QStringLiteral("s/../s/self.jpg"))};
        for (const QString &strOther : spellings) {
            QVERIFY(m_operate->copyPicture(strPlain, strOther));
            QCOMPARE(m_sandbox->readFile(QStringLiteral("s/self.jpg")), QByteArray("keep me"));
        }
        // The same holds when the source is a symbolic link to the target.
        QVERIFY(QFile::link(strPlain, m_sandbox->filePath(QStringLiteral("s/link.jpg"))));
        QVERIFY(m_operate->copyPicture(m_sandbox->filePath(QStringLiteral("s/link.jpg")), strPlain));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("s/self.jpg")), QByteArray("keep me"));
    }

    // Three failures, each logged with a fixed message: a missing source leaves the existing
    // target untouched, a target folder that does not exist is not created by copyPicture, and
    // deleting a missing file returns false.
    void failedCopyKeepsTheTarget()
    {
        m_sandbox->writeFile(QStringLiteral("t/a.jpg"), "old");
        LogCapture log;
        QVERIFY(!m_operate->copyPicture(m_sandbox->filePath(QStringLiteral("s/missing.jpg")),
                                        m_sandbox->filePath(QStringLiteral("t/a.jpg"))));
        QVERIFY(log.contains(QStringLiteral("jpg file copy fail !!!!!!!!!!!!!!!!")));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("t/a.jpg")), QByteArray("old"));
        log.clear();
        m_sandbox->writeFile(QStringLiteral("s/b.jpg"), "b");
        QVERIFY(!m_operate->copyPicture(m_sandbox->filePath(QStringLiteral("s/b.jpg")),
                                        m_sandbox->filePath(QStringLiteral("no/such/folder/b.jpg"))));
        QVERIFY(log.contains(QStringLiteral("jpg file copy fail !!!!!!!!!!!!!!!!")));
        log.clear();
        QVERIFY(!m_operate->deletePicture(m_sandbox->filePath(QStringLiteral("s/missing.jpg"))));
        QVERIFY(log.contains(QStringLiteral("jpg file remove fail !!!!!!!!!!!!!!!!")));
    }

    // One box is already in destInfo; createObjectList appends its two boxes after it instead of
    // replacing the list, so the count is 3 and the first new box sits at index 1.
    void createObjectListAppends()
    {
        gSignPictureXml->destInfo.objects << new ObjectInfo(record(QStringLiteral("公交车"), 1, 1, 5, 5));
        m_operate->createObjectList({record(QStringLiteral("汽车"), 1, 2, 3, 4), record(QStringLiteral("标志"), 5, 6, 7, 8)},
                                    1920, 1080);
        // Width and height are stored as strings, and depth is set to "3".
        QCOMPARE(gSignPictureXml->destInfo.width, QStringLiteral("1920"));
        QCOMPARE(gSignPictureXml->destInfo.height, QStringLiteral("1080"));
        QCOMPARE(gSignPictureXml->destInfo.depth, QStringLiteral("3"));
        QCOMPARE(gSignPictureXml->destObjectCount(), 3);
        QCOMPARE(gSignPictureXml->destInfo.objects.at(1)->name, QStringLiteral("汽车"));
        QCOMPARE(gSignPictureXml->destInfo.objects.at(2)->xmax, QStringLiteral("7.00000000000000000000"));
    }

    void saveLabelledPicture()
    {
        // No annotation is written, so labelResultFolder has nothing to compare and the first
        // labelling goes to 新增 under counter name 00001. destInfo.filePath is set to the written
        // copy.
        makeCurrent(QStringLiteral("in"), QStringLiteral("p.jpg"));
        m_operate->saveLabelledPicture();
        const QString strFirstName = kDay + QLatin1Char('_') + m_operate->machineId() + QStringLiteral("_00001.jpg");
        QCOMPARE(gInitData->strResultPath, results(QStringLiteral("新增")));
        QCOMPARE(gInitData->strResultName, strFirstName);
        QCOMPARE(gSignPictureXml->destInfo.filePath, results(QStringLiteral("新增")) + QLatin1Char('/') + strFirstName);
        QVERIFY(QFileInfo::exists(gSignPictureXml->destInfo.filePath));
        // The picture is journaled, so relabelling it is recognised as the same entry.
        gPictureListXml->appendCurrentPicture();

        // Labelled again: the same result name and folder, even on another day.
        pinClock(QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
        // The source is rewritten at 32x32 and labelled again with the clock a day later. It keeps
        // its first name and its first day's 新增 folder, and the copy is overwritten, as the image
        // size shows. The clock is pinned back before the checks so later calls use kDay again.
        m_sandbox->writeJpeg(gInitData->currentPicturePath(), 32, 32, Qt::red);
        m_operate->saveLabelledPicture();
        pinClock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        QCOMPARE(gInitData->strResultName, strFirstName);
        QCOMPARE(gInitData->strResultPath, results(QStringLiteral("新增")));
        QCOMPARE(QImage(gSignPictureXml->destInfo.filePath).size(), QSize(32, 32));

        // Sent back by the crop check, not recorded: rewritten in place.
        makeCurrent(QStringLiteral("in"), QStringLiteral("q.jpg"));
        // Error-marked and not journaled: the result is the source file itself, so its own folder
        // and name become the result and nothing is copied.
        gInitData->bErrorMarked = true;
        m_operate->saveLabelledPicture();
        QCOMPARE(gInitData->strResultPath, m_sandbox->filePath(QStringLiteral("in")));
        QCOMPARE(gInitData->strResultName, QStringLiteral("q.jpg"));
        QCOMPARE(gSignPictureXml->destInfo.filePath, gInitData->currentPicturePath());
    }


    // Error-marked, journaled flag clear: picture and annotation file move under their own names.
    void fileAwayErrorMarkedNotJournaled_data() { fileAwayKinds(); }
    // Without a journal entry there is no labelled copy, so the operator's own picture and
    // annotation file move into the target folder under their own names; the annotation bytes
    // arrive unchanged and the sources are deleted.
    void fileAwayErrorMarkedNotJournaled()
    {
        QFETCH(bool, remove);
        makeCurrent(QStringLiteral("in"), QStringLiteral("e.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 9, 9));
        gInitData->bErrorMarked = true;
        gInitData->bJournaled = false;
        const QByteArray xml = m_sandbox->readFile(QStringLiteral("in/e.xml"));
        remove ? m_operate->removeOperate() : m_operate->chartletOperate();
        const QString strTarget = results(remove ? QStringLiteral("移除") : QStringLiteral("贴图"));
        QVERIFY(QFileInfo::exists(strTarget + QStringLiteral("/e.jpg")));
        QCOMPARE(m_sandbox->readFile(strTarget + QStringLiteral("/e.xml")), xml);
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/e.jpg"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/e.xml"))));
    }

    // Error-marked, journaled: the labelled copy moves; the source pair goes; the entry goes.
    void fileAwayErrorMarkedJournaled_data() { fileAwayKinds(); }
    // After labelCurrent there is a copy in 正确 with a marker annotation. Filing moves that copy
    // and its marker into the target folder, removes both from 正确, deletes the source picture and
    // annotation, and drops the journal entry for the source.
    void fileAwayErrorMarkedJournaled()
    {
        QFETCH(bool, remove);
        makeCurrent(QStringLiteral("in"), QStringLiteral("j.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 9, 9));
        labelCurrent();
        const QString strCopy = gInitData->strResultName;
        const QString strCopyXml = strCopy.left(strCopy.size() - 4) + QStringLiteral(".xml");
        gInitData->bErrorMarked = true;
        gInitData->bJournaled = true;
        remove ? m_operate->removeOperate() : m_operate->chartletOperate();
        const QString strTarget = results(remove ? QStringLiteral("移除") : QStringLiteral("贴图"));
        QVERIFY(QFileInfo::exists(strTarget + QLatin1Char('/') + strCopy));
        QCOMPARE(m_sandbox->readFile(strTarget + QLatin1Char('/') + strCopyXml), QByteArray("<annotation>labelled</annotation>"));
        QVERIFY(!QFileInfo::exists(results(QStringLiteral("正确")) + QLatin1Char('/') + strCopy));
        QVERIFY(!QFileInfo::exists(results(QStringLiteral("正确")) + QLatin1Char('/') + strCopyXml));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/j.jpg"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/j.xml"))));
        QVERIFY(!gPictureListXml->containsPicture(m_sandbox->filePath(QStringLiteral("in")), QStringLiteral("j.jpg")));
    }

    // Error-marked, journaled, but the labelled copy has no annotation file: the operator's
    // own source annotation file is all there is and stays.
    void fileAwayErrorMarkedJournaledWithoutLabelledAnnotation_data() { fileAwayKinds(); }
    // The marker annotation beside the labelled copy is deleted first. The copy still moves, but
    // the source annotation file remains with its bytes unchanged.
    void fileAwayErrorMarkedJournaledWithoutLabelledAnnotation()
    {
        QFETCH(bool, remove);
        makeCurrent(QStringLiteral("in"), QStringLiteral("j.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 9, 9));
        const QByteArray sourceXml = m_sandbox->readFile(QStringLiteral("in/j.xml"));
        labelCurrent();
        const QString strCopy = gInitData->strResultName;
        QVERIFY(QFile::remove(results(QStringLiteral("正确")) + QLatin1Char('/') + strCopy.left(strCopy.size() - 4) + ".xml"));
        gInitData->bErrorMarked = true;
        gInitData->bJournaled = true;
        remove ? m_operate->removeOperate() : m_operate->chartletOperate();
        const QString strTarget = results(remove ? QStringLiteral("移除") : QStringLiteral("贴图"));
        QVERIFY(QFileInfo::exists(strTarget + QLatin1Char('/') + strCopy));
        QCOMPARE(m_sandbox->readFile(QStringLiteral("in/j.xml")), sourceXml);
    }

    // Two error-marked pictures of one name from two folders on one day: the second
    // takes a free name beside the first, each keeps its own annotation file.
    void fileAwaySameNameFromTwoFoldersKeepsBoth_data() { fileAwayKinds(); }
    // Two folders each hold an e.jpg. Each picture is rewritten with its own width and each
    // annotation has its own xmax, so the contents can be told apart. The second filing finds
    // e.jpg taken and uses e_1 for both files, so neither pair overwrites the other.
    void fileAwaySameNameFromTwoFoldersKeepsBoth()
    {
        QFETCH(bool, remove);
        const QString strTarget = results(remove ? QStringLiteral("移除") : QStringLiteral("贴图"));
        QByteArray pictures[2];
        QByteArray annotations[2];
        for (int i = 0; i < 2; ++i) {
            const QString strFolder = QStringLiteral("in%1").arg(i);
            makeCurrent(strFolder, QStringLiteral("e.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 9 + i, 9));
            QVERIFY(m_sandbox->writeJpeg(strFolder + QStringLiteral("/e.jpg"), 30 + i, 20));
            pictures[i] = m_sandbox->readFile(strFolder + QStringLiteral("/e.jpg"));
            annotations[i] = m_sandbox->readFile(strFolder + QStringLiteral("/e.xml"));
            gInitData->bErrorMarked = true;
            gInitData->bJournaled = false;
            remove ? m_operate->removeOperate() : m_operate->chartletOperate();
        }
        QCOMPARE(m_sandbox->readFile(strTarget + QStringLiteral("/e.jpg")), pictures[0]);
        QCOMPARE(m_sandbox->readFile(strTarget + QStringLiteral("/e.xml")), annotations[0]);
        QCOMPARE(m_sandbox->readFile(strTarget + QStringLiteral("/e_1.jpg")), pictures[1]);
        QCOMPARE(m_sandbox->readFile(strTarget + QStringLiteral("/e_1.xml")), annotations[1]);
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in1/e.jpg"))));
    }

    // Not error-marked, journaled: as above, the operator's pair is deleted.
    void fileAwayJournaled_data() { fileAwayKinds(); }
    // Not error-marked, with the picture labelled into 正确: the labelled copy and its annotation
    // move to the target folder, the 正确 copy and the source pair are removed, and the journal ends
    // up empty.
    void fileAwayJournaled()
    {
        QFETCH(bool, remove);
        makeCurrent(QStringLiteral("in"), QStringLiteral("k.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 9, 9));
        labelCurrent();
        const QString strCopy = gInitData->strResultName;
        gInitData->bErrorMarked = false;
        remove ? m_operate->removeOperate() : m_operate->chartletOperate();
        const QString strTarget = results(remove ? QStringLiteral("移除") : QStringLiteral("贴图"));
        QVERIFY(QFileInfo::exists(strTarget + QLatin1Char('/') + strCopy));
        QVERIFY(QFileInfo::exists(strTarget + QLatin1Char('/') + strCopy.left(strCopy.size() - 4) + ".xml"));
        QVERIFY(!QFileInfo::exists(results(QStringLiteral("正确")) + QLatin1Char('/') + strCopy));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/k.jpg"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/k.xml"))));
        QVERIFY(gPictureListXml->pictureList().isEmpty());
    }

    // Neither: a new name; the annotation file is rewritten under the matching name.
    void fileAwayNew_data() { fileAwayKinds(); }
    // A counter of 6 dated today means this filing takes number 00007. The folder and picture
    // names contain spaces and non-ASCII text.
    void fileAwayNew()
    {
        QFETCH(bool, remove);
        setUp(0, 5, QStringLiteral("6"), QStringLiteral("2026-03-05"));
        // The source boxes are car at 0,2,30,40 and an unknown tag "nosuch"; both appear in the
        // rewritten file.
        makeCurrent(QStringLiteral("中文 in"), QStringLiteral("n 1.jpg"),
                    ConfigFixture::objectText(QStringLiteral("car"), 0, 2, 30, 40) + ConfigFixture::objectText(QStringLiteral("nosuch"), 3, 3, 20, 20));
        remove ? m_operate->removeOperate() : m_operate->chartletOperate();
        const QString strTarget = results(remove ? QStringLiteral("移除") : QStringLiteral("贴图"));
        const QString strBase = kDay + QLatin1Char('_') + m_operate->machineId() + QStringLiteral("_00007");
        QVERIFY(QFileInfo::exists(strTarget + QLatin1Char('/') + strBase + ".jpg"));
        const QByteArray xml = m_sandbox->readFile(strTarget + QLatin1Char('/') + strBase + ".xml");
        // The rewritten annotation names the new picture file rather than "n 1.jpg". The car box
        // comes out with xmin 1 although its source xmin was 0.
        QCOMPARE(elementText(xml, QStringLiteral("filename")), strBase + ".jpg");
        QVERIFY(xml.contains("<name>car</name>"));
        QVERIFY(xml.contains("<xmin>1</xmin>"));
        QVERIFY(xml.contains("<name>nosuch</name>"));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("中文 in/n 1.jpg"))));
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("中文 in/n 1.xml"))));
        // The counter advances both in memory and in the saved system config file, so a restart
        // would continue from 7.
        QCOMPARE(gSystemConfigXml->picNumParm, QStringLiteral("7"));
        QVERIFY(m_sandbox->readFile(QStringLiteral("data/systemConfig/systemConfig.xml")).contains("value=\"7\""));
    }

    // The desktop filing of a truck + person file whose truck the feature category file
    // lacks, as the main window files: the file read into the document, its boxes as the
    // canvas hands them back, the copy, then the annotation file. Both boxes are filed with
    // their tags, and unchanged boxes count as correct.
    void desktopFilingKeepsUnknownTags()
    {
        // The category file defines person and car but not truck, and the stores are reset so they
        // read this file.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"),
                                     "<feature><c name=\"行人\" tag=\"person\"/><c name=\"汽车\" tag=\"car\"/></feature>"));
        resetStoresForTest();
        makeCurrent(QStringLiteral("in"), QStringLiteral("t.jpg"),
                    ConfigFixture::objectText(QStringLiteral("truck"), 2, 3, 40, 30)
                        + ConfigFixture::objectText(QStringLiteral("person"), 10, 12, 20, 40));
        // Picture and view are the same 64x48 size.
        gInitData->setPictureSize(64, 48);
        gInitData->setViewSize(64, 48);
        // The annotation is read into the raw slot and copied to dest, which mirrors what the
        // canvas shows; the snapshot shows the unknown truck box kept under its own tag.
        QVERIFY(gSignPictureXml->loadSignXml(m_sandbox->filePath(QStringLiteral("in/t.xml")), initSignPictureXml::RawSlot));
        gSignPictureXml->copyRawToDest();
        QList<ObjectInfo> shown;
        for (const ObjectInfo *pInfo : qAsConst(gSignPictureXml->destInfo.objects))
            shown << *pInfo;
        QCOMPARE(shown.first().name, QStringLiteral("truck"));

        // Dest is cleared and rebuilt from the snapshot, as when the canvas hands its boxes back.
        // The boxes are unchanged from the file, so they agree with it and labelling goes to 正确.
        gSignPictureXml->clearDestObject();
        m_operate->createObjectList(shown, 64, 48);
        m_operate->saveLabelledPicture();
        QCOMPARE(gInitData->strResultPath, results(QStringLiteral("正确")));
        // Writing the annotation file must succeed and keep both boxes, with the truck's edges
        // exactly as in the source file.
        gSignPictureXml->createSignXml(0);
        QVERIFY(gSignPictureXml->lastSaveOk());
        const QByteArray xml = m_sandbox->readFile(gSignPictureXml->signXmlPath(0));
        QCOMPARE(xml.count("<object>"), 2);
        QVERIFY(xml.contains("<name>truck</name>"));
        QVERIFY(xml.contains("<xmin>2</xmin>\n            <ymin>3</ymin>\n            <xmax>40</xmax>\n            <ymax>30</ymax>"));
        QVERIFY(xml.contains("<name>person</name>"));
    }

    // A truck + person file whose truck the feature category file lacks: the rewritten file
    // beside the moved picture keeps both boxes before the operator's own file is deleted.
    void fileAwayKeepsUnknownTags_data() { fileAwayKinds(); }
    void fileAwayKeepsUnknownTags()
    {
        QFETCH(bool, remove);
        // Same category file as the desktop test: truck has no category.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"),
                                     "<feature><c name=\"行人\" tag=\"person\"/><c name=\"汽车\" tag=\"car\"/></feature>"));
        resetStoresForTest();
        makeCurrent(QStringLiteral("in"), QStringLiteral("t.jpg"),
                    ConfigFixture::objectText(QStringLiteral("truck"), 2, 3, 40, 30)
                        + ConfigFixture::objectText(QStringLiteral("person"), 10, 12, 20, 40));
        LogCapture log;
        remove ? m_operate->removeOperate() : m_operate->chartletOperate();
        // With the counter at 0 this is the first name handed out today, 00001.
        const QString strXml = results(remove ? QStringLiteral("移除") : QStringLiteral("贴图")) + QLatin1Char('/') + kDay
            + QLatin1Char('_') + m_operate->machineId() + QStringLiteral("_00001.xml");
        QDomDocument doc;
        QVERIFY(doc.setContent(m_sandbox->readFile(strXml)));
        QStringList boxes;
        // Collects name:xmin,ymax for each object in document order, which is enough to show that
        // both boxes kept their tag, order and edges.
        for (QDomElement object = doc.documentElement().firstChildElement(QStringLiteral("object")); !object.isNull();
             object = object.nextSiblingElement(QStringLiteral("object"))) {
            const QDomElement box = object.firstChildElement(QStringLiteral("bndbox"));
            boxes << object.firstChildElement(QStringLiteral("name")).text() + QLatin1Char(':')
                    + box.firstChildElement(QStringLiteral("xmin")).text() + QLatin1Char(',')
                    + box.firstChildElement(QStringLiteral("ymax")).text();
        }
        QCOMPARE(boxes, QStringList({"truck:2,30", "person:10,40"}));
        // The source annotation is deleted only after the rewritten file with both boxes exists,
        // and one box is logged as keeping an unknown tag.
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/t.xml"))));
        QVERIFY(log.containsPart(QStringLiteral("1 box(es) keep a tag that the feature category file lacks")));
    }

    void fileAwayNewWithUnreadableAnnotationCarriesItOver()
    {
        // A null objects array writes no annotation; a truncated XML file is then written by hand
        // and attached by name.
        makeCurrent(QStringLiteral("in"), QStringLiteral("m.jpg"), QByteArray());
        const QByteArray broken = "<annotation><object><name>car</name>";
        m_sandbox->writeFile(QStringLiteral("in/m.xml"), broken);
        gInitData->strXmlName = QStringLiteral("m.xml");
        m_operate->chartletOperate();
        const QString strBase = results(QStringLiteral("贴图")) + QLatin1Char('/') + kDay + QLatin1Char('_')
            + m_operate->machineId() + QStringLiteral("_00001");
        QVERIFY(QFileInfo::exists(strBase + ".jpg"));
        // An annotation that cannot be parsed is carried over byte for byte under the new name,
        // and the source copy is removed.
        QCOMPARE(m_sandbox->readFile(strBase + ".xml"), broken);
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("in/m.xml"))));
    }

    void failedMoveKeepsTheSource()
    {
        makeCurrent(QStringLiteral("in"), QStringLiteral("f.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 9, 9));
        gInitData->bErrorMarked = true;
        // Creates the 贴图 folder before the size limit applies, so the failure comes from writing
        // the copy.
        m_operate->chartletRemoveFolder(false);
        LogCapture log;
        {
            // The disk fills up while the copy is written.
            FileSizeLimit limit(40);
            QVERIFY(limit.isActive());
            m_operate->chartletOperate();
        }
        QVERIFY(log.contains(QStringLiteral("jpg file copy fail !!!!!!!!!!!!!!!!")));
        // After the failed copy both source files stay and no annotation reaches 贴图.
        QVERIFY(QFileInfo(m_sandbox->filePath(QStringLiteral("in/f.jpg"))).isFile());
        QVERIFY(QFileInfo(m_sandbox->filePath(QStringLiteral("in/f.xml"))).isFile());
        QVERIFY(!QFileInfo::exists(results(QStringLiteral("贴图")) + QStringLiteral("/f.xml")));
    }

    void failedMoveOfALabelledCopyKeepsEverything()
    {
        makeCurrent(QStringLiteral("in"), QStringLiteral("g.jpg"), ConfigFixture::objectText(QStringLiteral("car"), 1, 1, 9, 9));
        labelCurrent();
        const QString strCopy = gInitData->strResultName;
        // Creates the 移除 folder before the limit applies.
        m_operate->chartletRemoveFolder(true);
        {
            FileSizeLimit limit(40);
            QVERIFY(limit.isActive());
            m_operate->removeOperate();
        }
        // A failed move of a labelled copy changes nothing: the copy stays in 正确, the source pair
        // stays, and the journal entry remains.
        QVERIFY(QFileInfo(results(QStringLiteral("正确")) + QLatin1Char('/') + strCopy).isFile());
        QVERIFY(QFileInfo(m_sandbox->filePath(QStringLiteral("in/g.jpg"))).isFile());
        QVERIFY(QFileInfo(m_sandbox->filePath(QStringLiteral("in/g.xml"))).isFile());
        QVERIFY(gPictureListXml->containsPicture(m_sandbox->filePath(QStringLiteral("in")), QStringLiteral("g.jpg")));
    }
};

// Runs the suite without a GUI application object; the tests write JPEGs and read images but show
// no windows.
QTEST_GUILESS_MAIN(tst_picoperate)
#include "tst_picoperate.moc"
