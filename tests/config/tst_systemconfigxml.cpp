/*
 * Exercises initSystemConfigXml, a store that reads systemConfig.xml from the application folder
 * when constructed, keeps its twelve parameters in public fields, hands out daily picture numbers
 * and writes everything back on saveSystemConfig. Each test builds a TestSandbox that the store's
 * filePath resolves into, optionally writes a file there, then constructs the store and compares
 * ConfigFixture::systemParameters against an expected list. pinClock fixes the time nextPicNum
 * sees, and cleanup unpins it after every run. LogCapture collects the messages logged while it
 * lives, so it is created before the store or save whose log is checked.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "config/initsystemconfigxml.h"
#include "core/appclock.h"
#include "core/appfolder.h"
#include "tests/support/configfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
// Path relative to the sandbox root; the same relative path sits under the application folder
// given by setAppFolderOverride.
const QString kFile = QStringLiteral("data/systemConfig/systemConfig.xml");

// Wraps a body of elements in the XML declaration and a systemConfig root, with no indentation, so
// rows only spell out the elements they test.
QByteArray configFile(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n" + body + "</systemConfig>\n";
}

// Values a store reports when nothing was read, in systemParameters order: ip, picture count,
// count date, featShowPos, AIUse, textShow, pointD, the four button flags and keepAspect, as the
// "all set" row lays out.
const QStringList kDefaults = {QStringLiteral("192.168.1.100"), QStringLiteral("0"), QStringLiteral("2000-01-01"),
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5"),
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("0")};
}

class tst_systemconfigxml : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every test function and data row, so a clock pinned by one case
    // never reaches the next.
    void cleanup() { unpinClock(); }

    void load_data()
    {
        QTest::addColumn<bool>("writeIt");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("logText");

        // No file is written, so the constructor fails to open it and logs the path in place of
        // %1.
        QTest::newRow("missing") << false << QByteArray() << kDefaults << "initSystemConfigXml cannot open file %1";
        QTest::newRow("empty") << true << QByteArray() << kDefaults << "initSystemConfigXml cannot setContent file";
        QTest::newRow("malformed") << true << QByteArray("<systemConfig><AIUseParm value=\"1\">") << kDefaults
                                   << "initSystemConfigXml cannot setContent file";
        // A document nested 60,000 levels deep must be rejected as content and yield defaults
        // rather than exhaust the stack.
        QTest::newRow("nested 60,000 deep") << true << ConfigFixture::nestedText("systemConfig", 60000) << kDefaults
                                            << "initSystemConfigXml cannot setContent file";
        // Well-formed XML under another root is refused as a whole; the AIUseParm inside it is not
        // read.
        QTest::newRow("wrong root") << true << QByteArray("<config><AIUseParm value=\"1\"/></config>") << kDefaults
                                    << "initSystemConfigXml root element is not systemConfig: %1";
        QTest::newRow("all set") << true
                                 << configFile("<ipParm value=\"10.0.0.7\"/><picNumParm dateTime=\"2026-05-01\" value=\"41\"/>"
                                               "<featShowPosParm value=\"1\"/><AIUseParm value=\"1\"/>"
                                               "<textShowParm value=\"0\"/><pointDValue value=\"8\"/>"
                                               "<batchBtnShow value=\"1\"/><paintBtnShow value=\"1\"/>"
                                               "<removeBtnShow value=\"1\"/><configBtnShow value=\"1\"/>"
                                               "<keepAspectParm value=\"1\"/>")
                                 << QStringList({"10.0.0.7", "41", "2026-05-01", "1", "1", "0", "8", "1", "1", "1", "1",
                                                 "1"})
                                 << QString();
        // Only AIUseParm is read (2); every other element is absent, so its default stays, as does
        // textShow at 2.
        QTest::newRow("absent elements keep defaults") << true << configFile("<AIUseParm value=\"2\"/>")
                                                       << QStringList({"192.168.1.100", "0", "2000-01-01", "0", "2", "2",
                                                                       "5", "0", "0", "0", "0", "0"})
                                                       << QString();
        // Integer parameters given text, a decimal, an empty value or a hex literal become 0
        // instead of keeping their default; pointD drops from 5 to 0, and textShow, not in the
        // file, stays 2.
        QTest::newRow("non-numeric reads 0") << true
                                             << configFile("<pointDValue value=\"five\"/><featShowPosParm value=\"1.5\"/>"
                                                           "<batchBtnShow value=\"\"/><AIUseParm value=\"0x1\"/>"
                                                           "<keepAspectParm value=\"yes\"/>")
                                             << QStringList({"192.168.1.100", "0", "2000-01-01", "0", "0", "2", "0", "0",
                                                             "0", "0", "0", "0"})
                                             << QString();
        // String parameters whose element carries no value attribute become empty rather than keep
        // their default: ip and textShow read "".
        QTest::newRow("attribute of another name, none at all") << true
                                             << configFile("<pointDValue v=\"9\"/><textShowParm/><ipParm/>")
                                             << QStringList({"", "0", "2000-01-01", "0", "0", "", "9", "0", "0", "0", "0", "0"})
                                             << QString();
        // picNumParm without dateTime sets the count to 7 and leaves the date at its default; the
        // second AIUseParm (3) overrides the first (1); unknown elements and comments are skipped
        // without a log.
        QTest::newRow("counter half given, repeats take the last, strangers ignored") << true
                                             << configFile("<picNumParm value=\"7\"/><AIUseParm value=\"1\"/>"
                                                           "<AIUseParm value=\"3\"/><colour value=\"red\"/><!-- x -->")
                                             << QStringList({"192.168.1.100", "7", "2000-01-01", "0", "3", "2", "5", "0",
                                                             "0", "0", "0", "0"})
                                             << QString();
    }
    void load()
    {
        QFETCH(bool, writeIt);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QFETCH(QString, logText);
        TestSandbox sandbox;
        if (writeIt)
            QVERIFY(sandbox.writeFile(kFile, content));
        LogCapture log;
        initSystemConfigXml store;
        // The sandbox must redirect the store's file to its own copy, or the test would read a
        // real installation.
        QCOMPARE(store.filePath(), sandbox.filePath(kFile));
        QCOMPARE(ConfigFixture::systemParameters(store), expected);
        if (!logText.isEmpty())
            QVERIFY(log.contains(logText.replace(QStringLiteral("%1"), store.filePath())));
        else
            QVERIFY(log.messages().isEmpty());
    }

    void nextPicNum_data()
    {
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedCount");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("countAfter");
        // Stored date equals the pinned day: 41 goes to 42 and is shown padded to five digits,
        // 00042.
        QTest::newRow("same day") << "2026-12-12" << "41" << "00042" << "42";
        // Any other stored date, earlier by a day or by a year, restarts the count at 1.
        QTest::newRow("yesterday") << "2026-12-11" << "41" << "00001" << "1";
        QTest::newRow("a year ago same day") << "2025-12-12" << "41" << "00001" << "1";
        QTest::newRow("not a number") << "2026-12-12" << "abc" << "00001" << "1";
        // Padding is a minimum width: 99999 plus one shows all six digits, 100000.
        QTest::newRow("six digits") << "2026-12-12" << "99999" << "100000" << "100000";
        QTest::newRow("negative counter restarts") << "2026-12-12" << "-5" << "00001" << "1";
        // The largest 64-bit value cannot be incremented, so the count restarts at 1 instead of
        // wrapping.
        QTest::newRow("end of range restarts") << "2026-12-12" << "9223372036854775807" << "00001" << "1";
        // The date is compared as text in yyyy-MM-dd form; the same day written with slashes
        // counts as a different day.
        QTest::newRow("date in another form") << "2026/12/12" << "41" << "00001" << "1";
    }
    void nextPicNum()
    {
        QFETCH(QString, storedDate);
        QFETCH(QString, storedCount);
        QFETCH(QString, number);
        QFETCH(QString, countAfter);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, configFile("<picNumParm value=\"" + storedCount.toUtf8() + "\" dateTime=\""
                                                    + storedDate.toUtf8() + "\"/>")));
        // The clock is pinned before the store is built so every row sees 2026-12-12 as today.
        pinClock(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        initSystemConfigXml store;
        QCOMPARE(store.nextPicNum(), number);
        QCOMPARE(store.picNumParm, countAfter);
        // Taking a number also stamps today's date into memory, even when the count restarts.
        QCOMPARE(store.picNumDateTime, QStringLiteral("2026-12-12"));
        // Counting does not save.
        QVERIFY(sandbox.readFile(kFile).contains(storedCount.toUtf8()));
    }

    // Numbers continue across a save and a fresh store on the same day, and restart once the clock
    // passes midnight.
    void counterRollsOverAtMidnightAndSurvivesRestart()
    {
        TestSandbox sandbox(TestSandbox::ShippedData);
        // One millisecond before midnight; the shipped file's date differs from this day, so the
        // first number is 00001.
        pinClock(QDateTime(QDate(2026, 12, 11), QTime(23, 59, 59, 999)));
        {
            initSystemConfigXml store;
            QCOMPARE(store.nextPicNum(), QStringLiteral("00001"));
            QCOMPARE(store.nextPicNum(), QStringLiteral("00002"));
            QVERIFY(store.saveSystemConfig());
        }
        {
            initSystemConfigXml store;
            // The second store reads count 2 back from the saved file and continues at 3.
            QCOMPARE(store.nextPicNum(), QStringLiteral("00003"));
            // Exactly midnight belongs to the new day, so the count restarts within the same store
            // without a reload.
            pinClock(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
            QCOMPARE(store.nextPicNum(), QStringLiteral("00001"));
            QVERIFY(store.saveSystemConfig());
        }
        initSystemConfigXml store;
        // The reread holds only what the last save wrote, count 1 on the new date.
        QCOMPARE(store.picNumParm, QStringLiteral("1"));
        QCOMPARE(store.picNumDateTime, QStringLiteral("2026-12-12"));
    }

    // A save rewrites the whole file in a fixed layout: every known element in one order,
    // four-space indent, picNumParm with value before dateTime, unknown elements dropped.
    void saveWritesAllParametersInLayout()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, configFile("<AIUseParm value=\"1\"/><other value=\"dropped\"/>")));
        pinClock(QDateTime(QDate(2026, 3, 4), QTime(8, 0)));
        initSystemConfigXml store;
        // Taking a number first gives picNumParm a count and today's date, so the save shows both.
        store.nextPicNum();
        QVERIFY(store.saveSystemConfig());
        QCOMPARE(sandbox.readFile(kFile),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<systemConfig>\n"
                            "    <ipParm value=\"192.168.1.100\"/>\n"
                            "    <picNumParm value=\"1\" dateTime=\"2026-03-04\"/>\n"
                            "    <featShowPosParm value=\"0\"/>\n"
                            "    <AIUseParm value=\"1\"/>\n"
                            "    <textShowParm value=\"2\"/>\n"
                            "    <pointDValue value=\"5\"/>\n"
                            "    <batchBtnShow value=\"0\"/>\n"
                            "    <paintBtnShow value=\"0\"/>\n"
                            "    <removeBtnShow value=\"0\"/>\n"
                            "    <configBtnShow value=\"0\"/>\n"
                            "    <keepAspectParm value=\"0\"/>\n"
                            "</systemConfig>\n"));
        initSystemConfigXml reread;
        // Whatever was saved must read back to the same twelve values.
        QCOMPARE(ConfigFixture::systemParameters(reread), ConfigFixture::systemParameters(store));
    }

    // The shipped file must already be byte-identical to what a save writes, so saving an
    // untouched store changes nothing on disk.
    void shippedFileHoldsTheDefaultsInSaveLayout()
    {
        TestSandbox sandbox(TestSandbox::ShippedData);
        const QByteArray shipped = sandbox.readFile(kFile);
        initSystemConfigXml store;
        // A new installation keeps the pictures' proportions; a file without the element
        // (an older installation) keeps the stretched canvas.
        QStringList shippedValues = kDefaults;
        shippedValues.last() = QStringLiteral("1");
        QCOMPARE(ConfigFixture::systemParameters(store), shippedValues);
        QVERIFY(store.saveSystemConfig());
        QCOMPARE(sandbox.readFile(kFile), shipped);
    }

    // Saving never creates the data/systemConfig folder; it fails and logs until the folder
    // exists.
    void missingFolderIsNotCreated()
    {
        TestSandbox sandbox;
        initSystemConfigXml store;
        LogCapture log;
        QVERIFY(!store.saveSystemConfig());
        QVERIFY(log.contains(store.filePath() + QStringLiteral(" file open fail ")));
        QVERIFY(!QFileInfo::exists(sandbox.filePath(QStringLiteral("data/systemConfig"))));
        // Once the folder exists the same store saves without being rebuilt.
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("data/systemConfig"))));
        QVERIFY(store.saveSystemConfig());
        QVERIFY(QFileInfo::exists(store.filePath()));
    }

    // Three ways a write fails that still hold when tests run as root.
    void failedSaveKeepsOldFileAndCounter_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("data folder is a regular file") << "parent is a file";
        QTest::newRow("disk full while writing") << "file size limit";
        QTest::newRow("target is a folder") << "target is a folder";
    }
    void failedSaveKeepsOldFileAndCounter()
    {
        // Tests run as root, for whom read-only permissions do not stop a write; these
        // failures hold for root as well (ENOTDIR, EFBIG past the file-size limit, EISDIR).
        QFETCH(QString, how);
        TestSandbox sandbox(TestSandbox::ShippedData);
        const QByteArray shipped = sandbox.readFile(kFile);
        pinClock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        initSystemConfigXml store;
        // The count taken before the failed save must survive in memory.
        QCOMPARE(store.nextPicNum(), QStringLiteral("00001"));
        const QString strData = sandbox.filePath(QStringLiteral("data"));
        const QString strAside = sandbox.filePath(QStringLiteral("aside"));
        LogCapture log;
        bool bSaved = true;
        // The data folder is moved aside and replaced by a plain file, then restored right after
        // the save so the checks see the original tree.
        if (how == QLatin1String("parent is a file")) {
            QVERIFY(QDir().rename(strData, strAside));
            QVERIFY(sandbox.writeFile(strData, "file"));
            bSaved = store.saveSystemConfig();
            QVERIFY(QFile::remove(strData));
            QVERIFY(QDir().rename(strAside, strData));
        } else if (how == QLatin1String("file size limit")) {
            // Caps the size of files this process may write at 100, below the saved document's
            // length, so writing stops partway.
            FileSizeLimit limit(100);
            QVERIFY(limit.isActive());
            bSaved = store.saveSystemConfig();
        } else {
            // A folder takes the file's place for the save; afterwards the shipped file is put
            // back so the byte comparison below still applies.
            QVERIFY(QFile::remove(store.filePath()));
            QVERIFY(QDir().mkdir(store.filePath()));
            bSaved = store.saveSystemConfig();
            QVERIFY(QDir().rmdir(store.filePath()));
            QVERIFY(sandbox.writeFile(kFile, shipped));
        }
        QVERIFY(!bSaved);
        QVERIFY(log.contains(store.filePath() + QStringLiteral(" file open fail ")));
        // A failed save leaves the original file byte for byte.
        QCOMPARE(sandbox.readFile(kFile), shipped);
        // Hidden files are included so a leftover temporary or backup file from the failed attempt
        // would show.
        QCOMPARE(QDir(sandbox.filePath(QStringLiteral("data/systemConfig"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("systemConfig.xml")));
        // The in-memory count continues at 2, and the next successful save stores it.
        QCOMPARE(store.nextPicNum(), QStringLiteral("00002"));
        QVERIFY(store.saveSystemConfig());
        initSystemConfigXml reread;
        QCOMPARE(reread.picNumParm, QStringLiteral("2"));
    }

    // A file that exists but cannot be read (a folder in its place fails for root too) is
    // neither kept aside nor taken as the defaults: the store names it with the reason and
    // never saves over it, also once it can be read again.
    void unreadableFileIsNeverSavedOver()
    {
        // With a folder where the file should be, construction records an unreadable error that
        // starts with the path and a colon.
        TestSandbox sandbox(TestSandbox::ShippedData);
        const QByteArray shipped = sandbox.readFile(kFile);
        QVERIFY(QFile::remove(sandbox.filePath(kFile)));
        QVERIFY(sandbox.writeFile(kFile + QStringLiteral("/inside"), "kept"));
        initSystemConfigXml store;
        QVERIFY2(store.unreadableError().startsWith(store.filePath() + QStringLiteral(": ")), qPrintable(store.unreadableError()));
        QCOMPARE(sandbox.readFile(kFile + QStringLiteral("/inside")), QByteArray("kept"));
        QCOMPARE(QDir(sandbox.filePath(QStringLiteral("data/systemConfig"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral("systemConfig.xml")));
        // The file is made readable again, yet the store built while it was unreadable still
        // refuses to save.
        QVERIFY(QDir(sandbox.filePath(kFile)).removeRecursively());
        QVERIFY(sandbox.writeFile(kFile, shipped));
        store.nextPicNum();
        LogCapture log;
        QVERIFY(!store.saveSystemConfig());
        QVERIFY(log.contains(store.filePath() + QStringLiteral(" file open fail ")));
        QCOMPARE(sandbox.readFile(kFile), shipped);
    }

    // The parser takes references and bytes that XML cannot hold as values; they are dropped
    // when read, so a save keeps the file, and every other parameter, readable.
    void valuesXmlCannotHoldAreLeftOutOnSave_data()
    {
        // Raw bytes for the ipParm attribute, including character references the parser accepts.
        QTest::addColumn<QByteArray>("ipValue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lone high surrogate") << QByteArray("10.0&#xD800;.0.7") << "10.0.0.7";
        QTest::newRow("lone low surrogate") << QByteArray("&#xDC00;10.0.0.7") << "10.0.0.7";
        // Ten bytes are given explicitly so the embedded NUL is kept in the value.
        QTest::newRow("raw control bytes") << QByteArray("10.0\x01\x00.0.7", 10) << "10.0.0.7";
        // A four-byte UTF-8 character forms a valid surrogate pair and must survive save and
        // reread.
        QTest::newRow("paired surrogates kept") << QByteArray("10.0.0.7\xF0\x9F\x98\x80") << QStringLiteral("10.0.0.7\U0001F600");
        // A tab may appear in XML, so it is kept.
        QTest::newRow("tab kept") << QByteArray("10.0.0.7&#9;") << "10.0.0.7\t";
    }
    void valuesXmlCannotHoldAreLeftOutOnSave()
    {
        QFETCH(QByteArray, ipValue);
        QFETCH(QString, expected);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, configFile("<ipParm value=\"" + ipValue + "\"/><AIUseParm value=\"1\"/>"
                                                    "<picNumParm value=\"41\" dateTime=\"2026-05-01\"/>")));
        initSystemConfigXml store;
        // Reading the file must not be stopped by the bad ip value; the elements after it still
        // load.
        QCOMPARE(store.AIUseParm, 1);
        QVERIFY(store.saveSystemConfig());
        initSystemConfigXml reread;
        QCOMPARE(reread.ipParm, expected);
        QCOMPARE(reread.AIUseParm, 1);
        QCOMPARE(reread.picNumParm, QStringLiteral("41"));
        // An element absent from the file reads back as its default after the save.
        QCOMPARE(reread.removeBtnShow, 0);
    }

    // A value given in memory (the settings) with a lone surrogate: the stream writer would
    // stop there and leave a cut file, which the next start could not read at all.
    void valueSetInMemoryIsSavedReadable()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, configFile("<AIUseParm value=\"1\"/>")));
        initSystemConfigXml store;
        // A lone high surrogate in the middle of the ip string must be dropped on save.
        store.ipParm = QStringLiteral("10.0") + QChar(0xD800) + QStringLiteral(".0.7");
        // A lone low surrogate and a control character around the text leave only "1" once saved
        // and reread.
        store.textShowParm = QString(QChar(0xDC00)) + QStringLiteral("1") + QChar(0x1);
        QVERIFY(store.saveSystemConfig());
        initSystemConfigXml reread;
        QCOMPARE(reread.ipParm, QStringLiteral("10.0.0.7"));
        QCOMPARE(reread.textShowParm, QStringLiteral("1"));
        QCOMPARE(reread.AIUseParm, 1);
        QCOMPARE(reread.removeBtnShow, 0);
    }

    // The application folder holds non-ASCII characters; the store must both read and save there.
    void chinesePath()
    {
        TestSandbox sandbox;
        const QString strApp = sandbox.filePath(QStringLiteral("工作站/程序"));
        QVERIFY(sandbox.writeFile(strApp + QLatin1Char('/') + kFile, configFile("<textShowParm value=\"1\"/>")));
        // Points the store at the non-ASCII folder instead of the sandbox root.
        setAppFolderOverride(strApp);
        initSystemConfigXml store;
        QCOMPARE(store.textShowParm, QStringLiteral("1"));
        store.AIUseParm = 1;
        QVERIFY(store.saveSystemConfig());
        initSystemConfigXml reread;
        QCOMPARE(reread.AIUseParm, 1);
    }
};

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(tst_systemconfigxml)
#include "tst_systemconfigxml.moc"
