/*
 * Tests for initPictureListXml, the record of pictures already filed. The store reads the journal
 * pictureConfig.xml and replays the line log pictureConfig.log when constructed;
 * appendCurrentPicture records the picture described in gInitData as one log line, compact folds
 * the log into the journal, and removePicture rewrites the journal. Lookups match a folder and a
 * name against either an entry's source or its copy location, and the first match in list order
 * wins. The helpers build journals in the layout the program writes, fill gInitData before each
 * append, and give a plain linear scan that the store's answers are compared with.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include "core/replacefile.h"
#include "config/initpicturelistxml.h"
#include "config/journallog.h"
#include "core/operatorreports.h"
#include "core/appclock.h"
#include "core/appfolder.h"
#include "core/initdata.h"
#include "tests/support/configfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
// Relative to the sandbox's application folder; the log, pictureConfig.log, sits beside it in
// data/log.
const QString kFile = QStringLiteral("data/log/pictureConfig.xml");
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// One pictureInfo element per line, with attributes in a fixed order. Values are inserted raw, so
// callers pass text that is already escaped, such as "a&amp;b.jpg"; xmlName defaults to empty and
// dateTime to a fixed day.
QByteArray entry(const QByteArray &path, const QByteArray &jpg, const QByteArray &newName, const QByteArray &newPath,
                 const QByteArray &xml = QByteArray(), const QByteArray &date = "2026-01-01")
{
    return "    <pictureInfo dateTime=\"" + date + "\" path=\"" + path + "\" jpgName=\"" + jpg + "\" xmlName=\"" + xml
        + "\" newName=\"" + newName + "\" newNamePath=\"" + newPath + "\"/>\n";
}

QByteArray journal(const QByteArray &entries)
{
    // Declaration, root and entries, with no indentation on the root;
    // ownLayoutReadsAsTheXmlReaderDoes depends on this exact layout.
    return kDeclaration + "<picturesData>\n" + entries + "</picturesData>\n";
}

// A journal of iCount entries in the layout the program writes; entry i is the picture
// p<i>.jpg of folder /src/f<i/100>, copied as n<i>.jpg into /res.
QByteArray bigJournal(int iCount)
{
    QByteArray entries;
    // Reserves roughly one entry's length each, so building 50,000 entries does not keep regrowing
    // the buffer.
    entries.reserve(iCount * 160);
    for (int i = 0; i < iCount; ++i) {
        const QByteArray number = QByteArray::number(i);
        // The folder number is i/100: entry 999 is in /src/f9 and entry 1000 in /src/f10, which
        // boundDropsOldestThousand uses to tell dropped entries from kept ones.
        entries += entry("/src/f" + QByteArray::number(i / 100), "p" + number + ".jpg", "n" + number + ".jpg", "/res",
                         "p" + number + ".xml");
    }
    return journal(entries);
}

void setCurrent(const QString &strFolder, const QString &strName, const QString &strXml, const QString &strNewFolder,
                const QString &strNewName)
{
    // appendCurrentPicture takes its picture from the global gInitData, so each append in these
    // tests is preceded by a call here: source folder and name, annotation name, result folder and
    // new name.
    gInitData->strPicPath = strFolder;
    gInitData->strPicName = strName;
    gInitData->strXmlName = strXml;
    gInitData->strResultPath = strNewFolder;
    gInitData->strResultName = strNewName;
}

// The matching rule, answered by scanning the list as it stands.
const PictureLogInfo *scan(const initPictureListXml &store, const QString &strFolder, const QString &strName)
{
    // A folder matches either path or newNamePath and a name matches either jpgName or newName,
    // independently, so mixed pairs count too, for example the source folder with the copy's name.
    for (const PictureLogInfo *pInfo : store.pictureList()) {
        if ((pInfo->path == strFolder || pInfo->newNamePath == strFolder)
            && (pInfo->jpgName == strName || pInfo->newName == strName))
            return pInfo;
    }
    return nullptr;
}
}

class tst_picturelistxml : public QObject
{
    Q_OBJECT
private slots:
    // Some tests pin the clock; cleanup runs after each test function, so later tests see the real
    // time.
    void cleanup() { unpinClock(); }

    void loadFailures_data()
    {
        QTest::addColumn<bool>("writeIt");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logText");
        QTest::newRow("missing") << false << QByteArray() << "initPictureListXml cannot open file %1";
        QTest::newRow("empty") << true << QByteArray() << "initPictureListXml cannot setContent file";
        QTest::newRow("malformed") << true << QByteArray("<picturesData><pictureInfo path=\"a\"></picturesData>")
                                   << "initPictureListXml cannot setContent file";
        // Deeper than any journal nests: as bad as a malformed file.
        QTest::newRow("nested 257 deep") << true << ConfigFixture::nestedText("picturesData", 257)
                                         << "initPictureListXml cannot setContent file";
        // The file parses but has the wrong root, which has its own message; entries under that
        // root are not taken.
        QTest::newRow("wrong root") << true << QByteArray("<pictures>" + entry("/a", "1.jpg", "n.jpg", "/r") + "</pictures>")
                                    << "initPictureListXml root element is not picturesData: %1";
    }
    void loadFailures()
    {
        QFETCH(bool, writeIt);
        QFETCH(QByteArray, content);
        QFETCH(QString, logText);
        TestSandbox sandbox;
        if (writeIt)
            QVERIFY(sandbox.writeFile(kFile, content));
        // Clears reports left by earlier tests, so the count below covers only this load.
        takeOperatorReports();
        LogCapture log;
        initPictureListXml store;
        QCOMPARE(store.filePath(), sandbox.filePath(kFile));
        QVERIFY(store.pictureList().isEmpty());
        QVERIFY(!store.containsPicture(QStringLiteral("/a"), QStringLiteral("1.jpg")));
        QVERIFY(log.contains(logText.replace(QStringLiteral("%1"), store.filePath())));
        // A file that is there but cannot be taken is kept aside whole and reported.
        const QStringList aside = QDir(sandbox.filePath(QStringLiteral("data/log"))).entryList({"pictureConfig.xml.bad-*"});
        // A missing file has nothing to set aside; a file that exists but cannot be read is moved
        // to pictureConfig.xml.bad-* with its bytes unchanged and produces one report.
        QCOMPARE(aside.size(), writeIt ? 1 : 0);
        QCOMPARE(takeOperatorReports().size(), writeIt ? 1 : 0);
        if (writeIt)
            QCOMPARE(sandbox.readFile(QStringLiteral("data/log/") + aside.first()), content);
        // The journal starts afresh and the first save writes it.
        setCurrent(QStringLiteral("/a"), QStringLiteral("1.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n.jpg"));
        store.appendCurrentPicture();
        // The store starts empty after a failed load, and compact writes a fresh journal that a
        // new store reads back with the one entry.
        QVERIFY(store.compact());
        initPictureListXml reread;
        QCOMPARE(reread.pictureList().size(), 1);
    }

    void loadTakesWhatIsThere()
    {
        TestSandbox sandbox;
        // Every child node of the root is one entry; blank text between entries is none.
        QVERIFY(sandbox.writeFile(kFile, "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
                                         "<picturesData>\n  <other jpgName=\"1.jpg\" path=\"/a\" extra=\"x\"/>\n"
                                         "  <!-- c --><pictureInfo dateTime=\"d\" path=\"p\" jpgName=\"j\" xmlName=\"x\""
                                         " newName=\"n\" newNamePath=\"np\">text<inner path=\"q\"/></pictureInfo>\n"
                                         "  loose &amp; text<?pi data?><![CDATA[ ]]>\n</picturesData>\n"));
        initPictureListXml store;
        // Six children: the other element, the comment, pictureInfo, the loose text, the
        // processing instruction and the CDATA section. The newlines and indentation between them
        // are not counted.
        QCOMPARE(store.pictureList().size(), 6);
        const PictureLogInfo *pFirst = store.pictureList().at(0);
        QCOMPARE(pFirst->path, QStringLiteral("/a"));
        QCOMPARE(pFirst->jpgName, QStringLiteral("1.jpg"));
        // Attributes are read from an element of any name; those absent are left empty and extra
        // is ignored.
        QVERIFY(pFirst->dateTime.isEmpty() && pFirst->xmlName.isEmpty() && pFirst->newName.isEmpty()
                && pFirst->newNamePath.isEmpty());
        QVERIFY(store.pictureList().at(1)->path.isEmpty());
        const PictureLogInfo *pLast = store.pictureList().at(2);
        // The attributes of the nested inner element are not read, so folder "q" is found nowhere.
        QVERIFY(!store.containsPicture(QStringLiteral("q"), QString()));
        for (int i = 3; i < 6; ++i)
            QVERIFY(store.pictureList().at(i)->path.isEmpty() && store.pictureList().at(i)->jpgName.isEmpty());
        QCOMPARE(QStringList({pLast->dateTime, pLast->path, pLast->jpgName, pLast->xmlName, pLast->newName,
                              pLast->newNamePath}),
                 QStringList({"d", "p", "j", "x", "n", "np"}));
        QVERIFY(store.containsPicture(QStringLiteral("/a"), QStringLiteral("1.jpg")));
        // Found through the copy folder "np" together with the source name "j", a mixed pair.
        QVERIFY(store.containsPicture(QStringLiteral("np"), QStringLiteral("j")));
    }

    // The program's own layout is read without the XML reader; both readings agree, and
    // anything off the layout (here one extra blank) goes through the reader.
    void ownLayoutReadsAsTheXmlReaderDoes_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Escaped markup characters and non-ASCII folders; "/é" and "/Ã©" are different strings
        // and must stay apart in both readings.
        const QByteArray entries = entry("/é", "a&amp;b.jpg", "n&lt;1&gt;.jpg", "/r", "&quot;x&apos;.xml")
            + entry("/Ã©", "c.jpg", "n2.jpg", "/r") + entry("/Ã©", "d.jpg", "n3.jpg", "/图片/新增")
            + entry("/é", "e.jpg", "n4.jpg", "/图片/新增");
        QTest::newRow("own layout") << journal(entries);
        // One blank inside the root tag takes the file off the program's own layout, yet it must
        // produce the same list as the first row.
        QTest::newRow("other layout") << journal(entries).replace("<picturesData>", "<picturesData >");
    }
    void ownLayoutReadsAsTheXmlReaderDoes()
    {
        QFETCH(QByteArray, content);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, content));
        initPictureListXml store;
        QStringList seen;
        for (const PictureLogInfo *pInfo : store.pictureList())
            seen << (QStringList{pInfo->dateTime, pInfo->path, pInfo->jpgName, pInfo->xmlName, pInfo->newName,
                                 pInfo->newNamePath}).join(QLatin1Char('|'));
        // Joined in the order dateTime, path, jpgName, xmlName, newName, newNamePath; the escapes
        // come back as a&b.jpg, "x'.xml and n<1>.jpg.
        QCOMPARE(seen, QStringList({"2026-01-01|/é|a&b.jpg|\"x'.xml|n<1>.jpg|/r", "2026-01-01|/Ã©|c.jpg||n2.jpg|/r",
                                    "2026-01-01|/Ã©|d.jpg||n3.jpg|/图片/新增", "2026-01-01|/é|e.jpg||n4.jpg|/图片/新增"}));
    }

    void appendRecordsCurrentPictureInLayout()
    {
        TestSandbox sandbox;
        // Pinning the clock makes the dateTime written for both entries a known day, so the
        // expected journal can be spelled out byte for byte.
        pinClock(QDateTime(QDate(2026, 12, 12), QTime(9, 7, 3)));
        initPictureListXml store;
        setCurrent(QStringLiteral("/pics/街道"), QStringLiteral("a&b.jpg"), QStringLiteral("a&b.xml"),
                   QStringLiteral("/app/results/20261212/新增"), QStringLiteral("PC1_20261212_00001.jpg"));
        store.appendCurrentPicture();
        setCurrent(QStringLiteral("/pics"), QStringLiteral("\"q\"<1>.jpg"), QString(), QStringLiteral("/r"),
                   QStringLiteral("n2.jpg"));
        // appendCurrentPicture returns true once the entry is recorded.
        QVERIFY(store.appendCurrentPicture());
        // The entries are in the log until the journal is compacted.
        QVERIFY(!QFileInfo::exists(store.filePath()));
        QVERIFY(store.compact());
        // After compaction the log is truncated to zero bytes rather than removed.
        QCOMPARE(sandbox.readFile(QStringLiteral("data/log/pictureConfig.log")), QByteArray());
        // Markup characters are escaped as &amp;, &quot;, &lt; and &gt;, and an empty annotation
        // name is still written as an empty xmlName attribute.
        QCOMPARE(QString::fromUtf8(sandbox.readFile(kFile)),
                 QString::fromUtf8(journal(
                     entry("/pics/街道", "a&amp;b.jpg", "PC1_20261212_00001.jpg", "/app/results/20261212/新增",
                           "a&amp;b.xml", "2026-12-12")
                     + entry("/pics", "&quot;q&quot;&lt;1&gt;.jpg", "n2.jpg", "/r", "", "2026-12-12"))));
        initPictureListXml reread;
        QCOMPARE(reread.pictureList().size(), 2);
        QCOMPARE(reread.pictureList().at(1)->jpgName, QStringLiteral("\"q\"<1>.jpg"));
        QCOMPARE(reread.pictureList().at(0)->xmlName, QStringLiteral("a&b.xml"));
    }

    void emptyJournalLayout()
    {
        TestSandbox sandbox;
        initPictureListXml store;
        // Even removing a picture that was never recorded writes the journal; with no entries the
        // root is written as a self-closing element after the declaration.
        store.removePicture(QStringLiteral("/a"), QStringLiteral("1.jpg"));
        QCOMPARE(sandbox.readFile(kFile), kDeclaration + "<picturesData/>\n");
    }

    // Each append is a line of the log, on the disk at once: a second program (or the next
    // start after a kill) finds every entry; compacting folds them into the journal.
    void appendsAreInTheLogUntilCompacted()
    {
        TestSandbox sandbox;
        initPictureListXml store;
        for (int i = 1; i <= 3; ++i) {
            const QString number = QString::number(i);
            setCurrent(QStringLiteral("/a"), number + QStringLiteral(".jpg"), QString(), QStringLiteral("/r"),
                       QStringLiteral("n") + number + QStringLiteral(".jpg"));
            QVERIFY(store.appendCurrentPicture());
        }
        // Three appends give three records in the log while the journal file does not yet exist.
        QCOMPARE(journalLog::parse(sandbox.readFile(QStringLiteral("data/log/pictureConfig.log"))).records.size(), 3);
        QVERIFY(!QFileInfo::exists(store.filePath()));
        // A second store sees all three by replaying the log alone.
        QCOMPARE(initPictureListXml().pictureList().size(), 3);
        QVERIFY(store.compact());
        QCOMPARE(initPictureListXml().pictureList().size(), 3);
        setCurrent(QStringLiteral("/a"), QStringLiteral("4.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n4.jpg"));
        store.appendCurrentPicture();
        // Appends after compaction go to the log again; a new store reads the journal plus the
        // log, giving four.
        QCOMPARE(initPictureListXml().pictureList().size(), 4);
    }

    void samePictureTwiceIsOneEntryAndNoSave()
    {
        TestSandbox sandbox;
        initPictureListXml store;
        setCurrent(QStringLiteral("/a"), QStringLiteral("1.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n1.jpg"));
        store.appendCurrentPicture();
        QVERIFY(!QFileInfo::exists(store.filePath()));
        // The same source pair with a different new name counts as already recorded.
        setCurrent(QStringLiteral("/a"), QStringLiteral("1.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n9.jpg"));
        store.appendCurrentPicture();
        // The copy recorded as current picture is found too: nothing new.
        setCurrent(QStringLiteral("/r"), QStringLiteral("n1.jpg"), QString(), QStringLiteral("/r2"), QStringLiteral("x.jpg"));
        store.appendCurrentPicture();
        QCOMPARE(store.pictureList().size(), 1);
        QVERIFY(!QFileInfo::exists(store.filePath()));
        // Only the first append reached the log, and since no compaction ran, no journal was
        // written.
        QCOMPARE(journalLog::parse(sandbox.readFile(QStringLiteral("data/log/pictureConfig.log"))).records.size(), 1);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("newFolder");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("xmlPath");
        // Rows run against the five entries written in lookups; newXmlPath joins the copy folder
        // and copy name, giving /res/n1.xml for n1.jpg.
        QTest::newRow("source") << "/src" << "a.jpg" << true << "/res" << "n1.jpg" << "/res/n1.xml";
        QTest::newRow("copy") << "/res" << "n1.jpg" << true << "/res" << "n1.jpg" << "/res/n1.xml";
        QTest::newRow("source folder, copy name") << "/src" << "n1.jpg" << true << "/res" << "n1.jpg" << "/res/n1.xml";
        QTest::newRow("copy folder, source name") << "/res" << "a.jpg" << true << "/res" << "n1.jpg" << "/res/n1.xml";
        // "/src" with "b.jpg" matches the second and fourth entries; the second, copied as n2.jpg,
        // comes first.
        QTest::newRow("first of two matches") << "/src" << "b.jpg" << true << "/res" << "n2.jpg" << "/res/n2.xml";
        // Only the third entry has /other as a folder, so it is found even though earlier entries
        // share the name b.jpg.
        QTest::newRow("match through a later entry only") << "/other" << "b.jpg" << true << "/res2" << "n3.jpg"
                                                          << "/res2/n3.xml";
        // For the two-character copy name "ab" the expected annotation path is "/t/xml".
        QTest::newRow("short copy name") << "/s" << "c.jpg" << true << "/t" << "ab" << "/t/xml";
        QTest::newRow("unknown name") << "/src" << "z.jpg" << false << "" << "" << "";
        QTest::newRow("unknown folder") << "/nowhere" << "a.jpg" << false << "" << "" << "";
        // Folders and names are compared as exact strings: no case folding and no path
        // normalisation.
        QTest::newRow("case-sensitive") << "/SRC" << "a.jpg" << false << "" << "" << "";
        QTest::newRow("trailing slash differs") << "/src/" << "a.jpg" << false << "" << "" << "";
    }
    void lookups()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(QString, newFolder);
        QFETCH(QString, newName);
        QFETCH(QString, xmlPath);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, journal(entry("/src", "a.jpg", "n1.jpg", "/res")
                                                 + entry("/src", "b.jpg", "n2.jpg", "/res")
                                                 + entry("/other", "b.jpg", "n3.jpg", "/res2")
                                                 + entry("/src", "b.jpg", "n4.jpg", "/res")
                                                 + entry("/s", "c.jpg", "ab", "/t"))));
        initPictureListXml store;
        QCOMPARE(store.containsPicture(folder, name), found);
        // Preset to "stale" so the test shows a failed lookup clears both outputs to empty
        // strings.
        QString strNewFolder = QStringLiteral("stale");
        QString strNewName = QStringLiteral("stale");
        store.findNewLocation(folder, name, strNewFolder, strNewName);
        QCOMPARE(strNewFolder, newFolder);
        QCOMPARE(strNewName, newName);
        QCOMPARE(store.newXmlPath(folder, name), xmlPath);
    }

    void findSourcePicture_data()
    {
        QTest::addColumn<QString>("newFolder");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("copy") << "/res" << "n1.jpg" << "/src" << "a.jpg";
        // "/res" with "x.jpg" is the second entry's source but the third entry's copy;
        // findSourcePicture looks at copy locations only, so the third entry answers.
        QTest::newRow("pair that is another entry's source is skipped") << "/res" << "x.jpg" << "/src2" << "y.jpg";
        // The first entry's source location is no entry's copy, so nothing is found.
        QTest::newRow("source location is not a copy") << "/src" << "a.jpg" << "" << "";
        // Two entries were copied to /res/d.jpg; the first one's source is returned.
        QTest::newRow("first of two copies with the same name") << "/res" << "d.jpg" << "/e" << "first.jpg";
        QTest::newRow("unknown") << "/res" << "none.jpg" << "" << "";
    }
    void findSourcePicture()
    {
        QFETCH(QString, newFolder);
        QFETCH(QString, newName);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, journal(entry("/src", "a.jpg", "n1.jpg", "/res")
                                                 + entry("/res", "x.jpg", "other.jpg", "/elsewhere")
                                                 + entry("/src2", "y.jpg", "x.jpg", "/res")
                                                 + entry("/e", "first.jpg", "d.jpg", "/res")
                                                 + entry("/e", "second.jpg", "d.jpg", "/res"))));
        initPictureListXml store;
        QString strFolder = QStringLiteral("stale");
        QString strName = QStringLiteral("stale");
        store.findSourcePicture(newFolder, newName, strFolder, strName);
        QCOMPARE(strFolder, folder);
        QCOMPARE(strName, name);
    }

    void removeTakesFirstMatchAndSaves()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, journal(entry("/src", "b.jpg", "n2.jpg", "/res")
                                                 + entry("/other", "b.jpg", "n3.jpg", "/res2")
                                                 + entry("/src", "b.jpg", "n4.jpg", "/res"))));
        initPictureListXml store;
        // The copy folder "/res" with the source name "b.jpg" is a mixed match for the first and
        // third entries; only the first, copied as n2.jpg, is removed.
        store.removePicture(QStringLiteral("/res"), QStringLiteral("b.jpg"));
        QCOMPARE(store.pictureList().size(), 2);
        QString strNewFolder;
        QString strNewName;
        store.findNewLocation(QStringLiteral("/src"), QStringLiteral("b.jpg"), strNewFolder, strNewName);
        // With the first match gone, the same source pair now resolves to the remaining entry,
        // n4.jpg.
        QCOMPARE(strNewName, QStringLiteral("n4.jpg"));
        QVERIFY(store.containsPicture(QStringLiteral("/res2"), QStringLiteral("n3.jpg")));
        QVERIFY(!store.containsPicture(QStringLiteral("/res"), QStringLiteral("n2.jpg")));
        initPictureListXml reread;
        QCOMPARE(reread.pictureList().size(), 2);
        // A fresh store sees the removal, so removePicture saved the journal itself.
        QCOMPARE(reread.pictureList().at(0)->newName, QStringLiteral("n3.jpg"));
    }

    void removeOfUnrecordedRewritesUnchanged()
    {
        TestSandbox sandbox;
        const QByteArray content = journal(entry("/src", "a.jpg", "n1.jpg", "/res", "a.xml"));
        QVERIFY(sandbox.writeFile(kFile, content));
        initPictureListXml store;
        // The journal is deleted after the load; removing an unrecorded picture writes the list
        // held in memory, which must reproduce the original bytes exactly.
        QVERIFY(QFile::remove(store.filePath()));
        store.removePicture(QStringLiteral("/src"), QStringLiteral("zzz.jpg"));
        QCOMPARE(sandbox.readFile(kFile), content);
    }

    void boundDropsOldestThousand()
    {
        TestSandbox sandbox;
        // 50,001 entries, one past kMaxEntries, are all kept at load.
        QVERIFY(sandbox.writeFile(kFile, bigJournal(50001)));
        initPictureListXml store;
        QCOMPARE(store.pictureList().size(), 50001);
        setCurrent(QStringLiteral("/new"), QStringLiteral("new.jpg"), QString(), QStringLiteral("/res"),
                   QStringLiteral("newcopy.jpg"));
        store.appendCurrentPicture();
        // The append brings the list to 50,002, past the bound, and the oldest thousand go: 50,002
        // − 1,000 = 49,002, now starting with p1000.jpg.
        QCOMPARE(store.pictureList().size(), 49002);
        QCOMPARE(store.pictureList().first()->jpgName, QStringLiteral("p1000.jpg"));
        QCOMPARE(store.pictureList().last()->jpgName, QStringLiteral("new.jpg"));
        // Dropped entries can be found neither by their source nor by their copy, so the lookup
        // index is trimmed with the list.
        QVERIFY(!store.containsPicture(QStringLiteral("/src/f9"), QStringLiteral("p999.jpg")));
        QVERIFY(!store.containsPicture(QStringLiteral("/res"), QStringLiteral("n0.jpg")));
        QVERIFY(store.containsPicture(QStringLiteral("/src/f10"), QStringLiteral("p1000.jpg")));
        QVERIFY(store.containsPicture(QStringLiteral("/res"), QStringLiteral("newcopy.jpg")));
        QVERIFY(store.containsPicture(QStringLiteral("/res"), QStringLiteral("n50000.jpg")));
        // Below the bound nothing more is dropped.
        setCurrent(QStringLiteral("/new"), QStringLiteral("new2.jpg"), QString(), QStringLiteral("/res"),
                   QStringLiteral("newcopy2.jpg"));
        store.appendCurrentPicture();
        // At 49,002 the list is below the bound, so the next append only adds.
        QCOMPARE(store.pictureList().size(), 49003);
        initPictureListXml reread;
        QCOMPARE(reread.pictureList().size(), 49003);
        QCOMPARE(reread.pictureList().first()->jpgName, QStringLiteral("p1000.jpg"));
    }

    // At exactly the bound nothing goes: the oldest entries are dropped only past it.
    void boundKeepsEverythingAtExactly50000()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, bigJournal(initPictureListXml::kMaxEntries)));
        initPictureListXml store;
        QCOMPARE(store.pictureList().size(), 50000);
        setCurrent(QStringLiteral("/new"), QStringLiteral("new.jpg"), QString(), QStringLiteral("/res"),
                   QStringLiteral("newcopy.jpg"));
        // The loaded list holds exactly kMaxEntries; one append makes 50,001 and nothing is
        // dropped, whereas the 50,001 loaded in boundDropsOldestThousand were cut on the next
        // append.
        QVERIFY(store.appendCurrentPicture());
        QCOMPARE(store.pictureList().size(), 50001);
        QCOMPARE(store.pictureList().first()->jpgName, QStringLiteral("p0.jpg"));
        QVERIFY(store.containsPicture(QStringLiteral("/src/f0"), QStringLiteral("p0.jpg")));
        QCOMPARE(initPictureListXml().pictureList().size(), 50001);
    }

    void indexAgreesWithScan()
    {
        // Random appends and removals over few folders and names, so entries share keys
        // and collide across source and copy; every answer is checked against a scan.
        TestSandbox sandbox;
        initPictureListXml store;
        // A fixed seed makes a failing sequence repeat on every run.
        QRandomGenerator random(20261212);
        // The empty strings are included so that empty folders and names are used as keys too.
        const QStringList folders = {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/r"), QString()};
        const QStringList names = {QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg"),
                                   QStringLiteral("c1.jpg"), QString()};
        const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(list.size())); };
        for (int iStep = 0; iStep < 400; ++iStep) {
            // About one step in three removes; the rest append a random source and copy.
            if (random.bounded(3) == 0) {
                store.removePicture(pick(folders), pick(names));
            } else {
                setCurrent(pick(folders), pick(names), QString(), pick(folders), pick(names));
                store.appendCurrentPicture();
            }
            // After every step all 4 × 5 folder and name pairs are checked, so the index is
            // compared with a scan 20 times per step.
            for (const QString &strFolder : folders) {
                for (const QString &strName : names) {
                    const PictureLogInfo *pExpected = scan(store, strFolder, strName);
                    QCOMPARE(store.containsPicture(strFolder, strName), pExpected != nullptr);
                    QString strNewFolder;
                    QString strNewName;
                    store.findNewLocation(strFolder, strName, strNewFolder, strNewName);
                    QCOMPARE(strNewFolder, pExpected ? pExpected->newNamePath : QString());
                    QCOMPARE(strNewName, pExpected ? pExpected->newName : QString());
                    QString strSourceFolder;
                    QString strSourceName;
                    store.findSourcePicture(strFolder, strName, strSourceFolder, strSourceName);
                    const PictureLogInfo *pSource = nullptr;
                    // Reference for findSourcePicture: the first entry whose copy folder and copy
                    // name both match.
                    for (const PictureLogInfo *pInfo : store.pictureList()) {
                        if (pInfo->newNamePath == strFolder && pInfo->newName == strName) {
                            pSource = pInfo;
                            break;
                        }
                    }
                    QCOMPARE(strSourceFolder, pSource ? pSource->path : QString());
                    QCOMPARE(strSourceName, pSource ? pSource->jpgName : QString());
                }
            }
        }
        // Guards against a run that removed everything and so checked only empty answers.
        QVERIFY(!store.pictureList().isEmpty());
    }

    void missingFoldersAreCreated_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::newRow("data/log missing") << "data/log";
        QTest::newRow("data missing") << "data";
    }
    void missingFoldersAreCreated()
    {
        QFETCH(QString, removed);
        TestSandbox sandbox;
        // Removes the log folder or the whole data folder; the append must create the log's
        // folders and compact the journal's.
        QVERIFY(QDir(sandbox.filePath(removed)).removeRecursively());
        initPictureListXml store;
        setCurrent(QStringLiteral("/a"), QStringLiteral("1.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n.jpg"));
        QVERIFY(store.appendCurrentPicture());
        QVERIFY(QFileInfo(store.logPath()).isFile());
        QVERIFY(store.compact());
        QVERIFY(QFileInfo(store.filePath()).isFile());
    }

    void failedSaveKeepsOldFileAndList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("data folder is a regular file") << "parent is a file";
        QTest::newRow("disk full while writing") << "file size limit";
        QTest::newRow("target is a folder") << "target is a folder";
    }
    void failedSaveKeepsOldFileAndList()
    {
        // Tests run as root, for whom read-only permissions do not stop a write; these
        // failures hold for root as well (ENOTDIR, EFBIG past the file-size limit, EISDIR).
        // A compaction that fails keeps the old journal and the log: nothing is lost.
        QFETCH(QString, how);
        TestSandbox sandbox;
        // Twenty entries; with the append below, the list holds 21.
        const QByteArray content = bigJournal(20);
        QVERIFY(sandbox.writeFile(kFile, content));
        initPictureListXml store;
        const QString strData = sandbox.filePath(QStringLiteral("data"));
        const QString strAside = sandbox.filePath(QStringLiteral("aside"));
        setCurrent(QStringLiteral("/a"), QStringLiteral("1.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n.jpg"));
        // The entry reaches the log before the failure is set up, so only the compaction fails.
        QVERIFY(store.appendCurrentPicture());
        LogCapture log;
        if (how == QLatin1String("parent is a file")) {
            // Moving data aside and putting a regular file in its place makes every path under
            // data unreachable; both are restored before the journal is checked.
            QVERIFY(QDir().rename(strData, strAside));
            QVERIFY(sandbox.writeFile(strData, "file"));
            QVERIFY(!store.compact());
            QVERIFY(QFile::remove(strData));
            QVERIFY(QDir().rename(strAside, strData));
        } else if (how == QLatin1String("file size limit")) {
            // Writes are capped at half the journal's size, so the new journal is cut partway
            // through.
            FileSizeLimit limit(content.size() / 2);
            QVERIFY(limit.isActive());
            QVERIFY(!store.compact());
        } else {
            // A folder in place of the journal cannot be written over.
            QVERIFY(QFile::remove(store.filePath()));
            QVERIFY(QDir().mkdir(store.filePath()));
            QVERIFY(!store.compact());
            QVERIFY(QDir().rmdir(store.filePath()));
            QVERIFY(sandbox.writeFile(kFile, content));
        }
        // The failure is logged with the journal's path followed by " file open fail ".
        QVERIFY(log.contains(store.filePath() + QStringLiteral(" file open fail ")));
        QCOMPARE(sandbox.readFile(kFile), content);
        // QDir::Hidden also lists hidden files, so no temporary or partial file may be left beside
        // the log and the journal.
        QCOMPARE(QDir(sandbox.filePath(QStringLiteral("data/log"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("pictureConfig.log"), QStringLiteral("pictureConfig.xml")}));
        QCOMPARE(store.pictureList().size(), 21);
        initPictureListXml reread;
        // The in-memory list and a reread of journal plus log both still hold all 21 entries.
        QCOMPARE(reread.pictureList().size(), 21);
        QVERIFY(reread.containsPicture(QStringLiteral("/a"), QStringLiteral("1.jpg")));
    }

    // A journal or log that exists but cannot be read (a folder in its place fails for root
    // too) is not taken as empty: the store says which file and why, refuses every write,
    // and leaves the file where it is; the other file is not written either.
    void unreadableFileIsNeverTakenAsEmpty_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("journal") << kFile;
        QTest::newRow("log") << QStringLiteral("data/log/pictureConfig.log");
    }
    void unreadableFileIsNeverTakenAsEmpty()
    {
        QFETCH(QString, file);
        TestSandbox sandbox;
        // Writing a file inside makes the journal or log path a folder.
        QVERIFY(sandbox.writeFile(file + QStringLiteral("/inside"), "kept"));
        if (file != kFile)
            QVERIFY(sandbox.writeFile(kFile, journal(entry("/a", "1.jpg", "n1.jpg", "/r"))));
        initPictureListXml store;
        // unreadableError starts with the full path of the unreadable file and ": ".
        QVERIFY2(store.unreadableError().startsWith(sandbox.filePath(file) + QStringLiteral(": ")),
                 qPrintable(store.unreadableError()));
        QCOMPARE(sandbox.readFile(file + QStringLiteral("/inside")), QByteArray("kept"));
        // The error passes (an I/O error that went away): what was read is still not the
        // whole journal, so nothing is written over the file now readable.
        QVERIFY(QDir(sandbox.filePath(file)).removeRecursively());
        // The journal becomes readable again with its entry; the log becomes an empty file.
        const QByteArray whole = file == kFile ? journal(entry("/a", "1.jpg", "n1.jpg", "/r")) : QByteArray();
        QVERIFY(sandbox.writeFile(file, whole));
        const QByteArray before = sandbox.readFile(kFile);
        setCurrent(QStringLiteral("/a"), QStringLiteral("2.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n2.jpg"));
        // Every write is refused, appending, beginning a filing, compacting and saving, and each
        // reports the same error as the failed read.
        QVERIFY(!store.appendCurrentPicture());
        PictureLogInfo info;
        info.path = QStringLiteral("/a");
        info.jpgName = QStringLiteral("3.jpg");
        info.newNamePath = QStringLiteral("/r");
        info.newName = QStringLiteral("n3.jpg");
        QVERIFY(!store.beginFiling(info));
        QVERIFY(!store.compact());
        QVERIFY(!store.saveXml());
        QCOMPARE(store.lastError(), store.unreadableError());
        QCOMPARE(sandbox.readFile(file), whole);
        QCOMPARE(sandbox.readFile(kFile), before);
        // Unlike an unparsable journal, nothing is set aside under a .bad- name.
        QCOMPARE(QDir(sandbox.filePath(QStringLiteral("data/log"))).entryList({QStringLiteral("*.bad-*")}, QDir::AllEntries),
                 QStringList());
    }

    // A log ending in a torn line is cut back to its last whole line, line end included,
    // so the next line starts clean. Here the journal cannot be written (a link into a
    // missing folder), so the log is never folded away: both entries must read back from it.
    void tornTailIsCutAfterTheLastLineEnd()
    {
        TestSandbox sandbox;
        JournalLogRecord first;
        // A Done record, the kind of line a completed filing leaves in the log.
        first.kind = JournalLogRecord::Done;
        first.info = {QStringLiteral("2026-12-12"), QStringLiteral("/a"), QStringLiteral("1.jpg"), QString(),
                      QStringLiteral("n1.jpg"), QStringLiteral("/r")};
        const QByteArray whole = journalLog::encode(first);
        // One whole line followed by the first half of the same line, a torn tail.
        QVERIFY(sandbox.writeFile(QStringLiteral("data/log/pictureConfig.log"), whole + whole.left(whole.size() / 2)));
        // The journal's path is a link into a folder that does not exist, so the journal reads as
        // absent and every attempt to write it fails.
        QVERIFY(QFile::link(sandbox.filePath(QStringLiteral("missing/journal.xml")), sandbox.filePath(kFile)));
        {
            initPictureListXml store;
            QVERIFY(store.containsPicture(QStringLiteral("/a"), QStringLiteral("1.jpg")));
            // The constructor cut the half line away on disk, and could not fold the log into the
            // unwritable journal.
            QCOMPARE(sandbox.readFile(QStringLiteral("data/log/pictureConfig.log")), whole);
            setCurrent(QStringLiteral("/a"), QStringLiteral("2.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n2.jpg"));
            QVERIFY(store.appendCurrentPicture());
            QVERIFY(!store.compact());
        }
        const JournalLogContent content = journalLog::parse(sandbox.readFile(QStringLiteral("data/log/pictureConfig.log")));
        // The line appended after the cut starts on a fresh line, so both records parse cleanly.
        QCOMPARE(content.iBadLines, 0);
        QVERIFY(!content.bTornTail);
        QCOMPARE(content.records.size(), 2);
        initPictureListXml reread;
        QVERIFY(reread.containsPicture(QStringLiteral("/a"), QStringLiteral("1.jpg")));
        QVERIFY(reread.containsPicture(QStringLiteral("/a"), QStringLiteral("2.jpg")));
    }

    // A log that cannot be written: the entry is not recorded, the caller hears it.
    void failedLogWriteRecordsNothing()
    {
        TestSandbox sandbox;
        initPictureListXml store;
        // A folder at the log's path makes the log write fail.
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("data/log/pictureConfig.log"))));
        setCurrent(QStringLiteral("/a"), QStringLiteral("1.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n.jpg"));
        LogCapture log;
        QVERIFY(!store.appendCurrentPicture());
        QVERIFY(!store.containsPicture(QStringLiteral("/a"), QStringLiteral("1.jpg")));
        // The caller sees the log's path at the start of lastError.
        QVERIFY(store.lastError().startsWith(store.logPath()));
        QVERIFY(log.contains(store.logPath() + QStringLiteral(" file open fail ")));
    }

    void logParsing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("badLines");
        QTest::addColumn<bool>("tornTail");
        JournalLogRecord record;
        // A folder with a space and Chinese characters and a name with "%1" and a space, so encode
        // must keep blanks and percent signs apart from its own field separators.
        record.info = {QStringLiteral("2026-12-12"), QStringLiteral("/图 片/a b"), QStringLiteral("x%1 y.jpg"),
                       QString(), QStringLiteral("n.jpg"), QStringLiteral("/r")};
        const QByteArray line = journalLog::encode(record);
        QByteArray flipped = line;
        // One byte of the first line is changed to another letter; that line is counted bad while
        // the following line still parses.
        flipped[10] = flipped.at(10) == 'a' ? 'b' : 'a';
        QTest::newRow("empty") << QByteArray() << 0 << 0 << false;
        QTest::newRow("two lines") << line + line << 2 << 0 << false;
        // A last line without its line end counts as torn, not bad.
        QTest::newRow("torn last line") << line + line.left(line.size() - 5) << 1 << 0 << true;
        QTest::newRow("no line end at all") << line.left(line.size() - 1) << 0 << 0 << true;
        QTest::newRow("changed byte") << flipped + line << 1 << 1 << false;
        // An empty line counts as a bad line.
        QTest::newRow("blank line") << QByteArray("\n") + line << 1 << 1 << false;
        QTest::newRow("unknown kind") << QByteArray("undo a b c d e f 00000000\n") << 0 << 1 << false;
        // A run of zero bytes ended by a line end is a bad line, not a torn tail.
        QTest::newRow("zero bytes of a power cut") << line + QByteArray(40, '\0') + "\n" << 1 << 1 << false;
    }
    void logParsing()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, records);
        QFETCH(int, badLines);
        QFETCH(bool, tornTail);
        const JournalLogContent content = journalLog::parse(data);
        QCOMPARE(content.records.size(), records);
        QCOMPARE(content.iBadLines, badLines);
        QCOMPARE(content.bTornTail, tornTail);
        for (const JournalLogRecord &record : content.records) {
            QCOMPARE(record.info.path, QStringLiteral("/图 片/a b"));
            QCOMPARE(record.info.jpgName, QStringLiteral("x%1 y.jpg"));
            QVERIFY(record.info.xmlName.isEmpty());
            // Every parsed record encodes back to the same bytes as the first, so encode and parse
            // round-trip.
            QCOMPARE(journalLog::encode(record), journalLog::encode(content.records.first()));
        }
    }

    // The log replayed at load: entries, removals, a torn last line; a log with lines that
    // cannot be read is kept aside (a copy) and reported before it is folded in.
    void logReplayedAtLoad()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, journal(entry("/src", "a.jpg", "n1.jpg", "/res"))));
        // Builds one encoded line of the given kind for a picture in /src copied into /res.
        const auto line = [](JournalLogRecord::Kind kind, const QString &strName, const QString &strNew) {
            JournalLogRecord record;
            record.kind = kind;
            record.info = {QStringLiteral("2026-12-12"), QStringLiteral("/src"), strName, QString(), strNew,
                           QStringLiteral("/res")};
            return journalLog::encode(record);
        };
        // Done b, Remove a, a garbage line, Done c, then the first 30 bytes of Done d: a is
        // removed, b and c are added, the garbage is a bad line and d is a torn tail that is
        // dropped.
        const QByteArray logText = line(JournalLogRecord::Done, QStringLiteral("b.jpg"), QStringLiteral("n2.jpg"))
            + line(JournalLogRecord::Remove, QStringLiteral("a.jpg"), QString()) + "garbage\n"
            + line(JournalLogRecord::Done, QStringLiteral("c.jpg"), QStringLiteral("n3.jpg"))
            + line(JournalLogRecord::Done, QStringLiteral("d.jpg"), QStringLiteral("n4.jpg")).left(30);
        QVERIFY(sandbox.writeFile(QStringLiteral("data/log/pictureConfig.log"), logText));
        takeOperatorReports();
        initPictureListXml store;
        QCOMPARE(store.pictureList().size(), 2);
        QCOMPARE(store.pictureList().at(0)->jpgName, QStringLiteral("b.jpg"));
        QCOMPARE(store.pictureList().at(1)->jpgName, QStringLiteral("c.jpg"));
        // Folded in at once: the journal holds the result, the log is empty.
        QCOMPARE(sandbox.readFile(QStringLiteral("data/log/pictureConfig.log")), QByteArray());
        QVERIFY(sandbox.readFile(kFile).contains("jpgName=\"c.jpg\""));
        // A copy of the original log text is kept under pictureConfig.log.bad-*, and the single
        // report names that copy.
        const QStringList aside = QDir(sandbox.filePath(QStringLiteral("data/log"))).entryList({"pictureConfig.log.bad-*"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(sandbox.readFile(QStringLiteral("data/log/") + aside.first()), logText);
        const QStringList reports = takeOperatorReports();
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first().contains(aside.first()));
    }

    // A filing begun but not done. Its copy is its own only while the staged name leads to
    // the same file: then it is completed when the annotation file is whole, else the copy,
    // the annotation file and the temporary files go (the picture is filed again by the
    // next run). A copy of that name without the link was made by someone else (another
    // application folder sharing the result folder) and stays, with its annotation file.
    // The staged name goes in every case.
    void begunFilingsAreSettledAtLoad_data()
    {
        QTest::addColumn<QString>("copy"); // "own" (linked to the staged name), "foreign" or "none"
        QTest::addColumn<bool>("staged");
        QTest::addColumn<QByteArray>("annotation");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QStringList>("left");
        const QStringList other = {QStringLiteral("other.jpg")};
        const QStringList all = {QStringLiteral("n1.jpg"), QStringLiteral("n1.xml"), QStringLiteral("other.jpg")};
        // Own copy and a whole annotation: the filing is completed and both files stay.
        QTest::newRow("own copy, annotation whole") << "own" << true << QByteArray("<annotation/>") << true << all;
        // Own copy with the annotation cut off or missing: the copy and the annotation are removed
        // and only other.jpg is left.
        QTest::newRow("own copy, annotation cut off") << "own" << true << QByteArray("<annotation><obj") << false << other;
        QTest::newRow("own copy, annotation missing") << "own" << true << QByteArray() << false << other;
        // Only the staged copy exists: nothing reached the result folder, so nothing is completed.
        QTest::newRow("only the staged copy") << "none" << true << QByteArray() << false << other;
        // A copy of that name not linked to the staged name stays with its annotation, whatever
        // the staged name holds.
        QTest::newRow("foreign copy, annotation whole") << "foreign" << false << QByteArray("<annotation/>") << false << all;
        QTest::newRow("foreign copy, own staged copy") << "foreign" << true << QByteArray("<annotation/>") << false << all;
        QTest::newRow("foreign copy, annotation cut off") << "foreign" << true << QByteArray("<annotation><obj") << false
                                                          << all;
    }
    void begunFilingsAreSettledAtLoad()
    {
        QFETCH(QString, copy);
        QFETCH(bool, staged);
        QFETCH(QByteArray, annotation);
        QFETCH(bool, completed);
        QFETCH(QStringList, left);
        TestSandbox sandbox;
        const QString strRes = sandbox.filePath(QStringLiteral("res"));
        const QString strCopy = strRes + QStringLiteral("/n1.jpg");
        // The staged name is outside the result folder, as asserted next.
        const QString strStaged = initPictureListXml::stagedCopyPath(strCopy);
        QVERIFY(QFileInfo(strStaged).path() != strRes);
        JournalLogRecord record;
        record.kind = JournalLogRecord::Begin;
        record.info = {QStringLiteral("2026-12-12"), QStringLiteral("/src"), QStringLiteral("a.jpg"), QString(),
                       QStringLiteral("n1.jpg"), strRes};
        // The log holds only a Begin record for /src/a.jpg copied as n1.jpg into res.
        QVERIFY(sandbox.writeFile(QStringLiteral("data/log/pictureConfig.log"), journalLog::encode(record)));
        // An unrelated file in the result folder that must survive every case.
        QVERIFY(sandbox.writeFile(QStringLiteral("res/other.jpg"), "someone else's"));
        if (staged) {
            QVERIFY(sandbox.writeFile(strStaged, "copy"));
            // A temporary file beside the staged name, which must go with it.
            QVERIFY(sandbox.writeFile(strStaged + QStringLiteral(".AbC123"), "temporary"));
        }
        if (copy == QLatin1String("own"))
            QCOMPARE(replaceFile::placeNoReplace(strStaged, strCopy, nullptr), replaceFile::Placed);
        else if (copy == QLatin1String("foreign"))
            QVERIFY(sandbox.writeFile(strCopy, "someone else's copy"));
        if (!annotation.isNull()) {
            QVERIFY(sandbox.writeFile(QStringLiteral("res/n1.xml"), annotation));
            // A temporary file beside the annotation, as an interrupted annotation write would
            // leave.
            QVERIFY(sandbox.writeFile(QStringLiteral("res/n1.xml.XyZ789"), "temporary"));
        }
        const bool bOwn = copy == QLatin1String("own");
        initPictureListXml store;
        QCOMPARE(store.containsPicture(QStringLiteral("/src"), QStringLiteral("a.jpg")), completed);
        QStringList present = QDir(strRes).entryList(QDir::Files | QDir::Hidden);
        // The temporary file of an annotation write goes with an own copy undone, and only then.
        const bool bTemporaryGone = bOwn && !completed;
        // The annotation's temporary file is removed only when an own copy is undone.
        QCOMPARE(present.removeAll(QStringLiteral("n1.xml.XyZ789")), !annotation.isNull() && !bTemporaryGone ? 1 : 0);
        QCOMPARE(present, left);
        if (copy == QLatin1String("foreign")) {
            QCOMPARE(sandbox.readFile(strCopy), QByteArray("someone else's copy"));
            QCOMPARE(sandbox.readFile(QStringLiteral("res/n1.xml")), annotation);
        }
        // The staged name, its temporary files and the staging folder are gone.
        QVERIFY(!QFileInfo::exists(QFileInfo(strStaged).path()));
        // A fresh store gives the same answer, so the settlement was written and not only held in
        // memory.
        QCOMPARE(initPictureListXml().containsPicture(QStringLiteral("/src"), QStringLiteral("a.jpg")), completed);
    }

    void chinesePathsAndNames()
    {
        TestSandbox sandbox;
        const QString strApp = sandbox.filePath(QStringLiteral("标注工具"));
        QVERIFY(QDir().mkpath(strApp));
        setAppFolderOverride(strApp);
        initPictureListXml store;
        // With the override, the journal sits under the Chinese application folder.
        QCOMPARE(store.filePath(), strApp + QStringLiteral("/data/log/pictureConfig.xml"));
        setCurrent(QStringLiteral("/图片/第一批"), QStringLiteral("路口 1.jpg"), QStringLiteral("路口 1.xml"),
                   strApp + QStringLiteral("/results/20261212/新增"), QStringLiteral("新名.jpg"));
        store.appendCurrentPicture();
        initPictureListXml reread;
        QVERIFY(reread.containsPicture(QStringLiteral("/图片/第一批"), QStringLiteral("路口 1.jpg")));
        // The annotation path takes the copy's folder and name with .jpg replaced by .xml.
        QCOMPARE(reread.newXmlPath(QStringLiteral("/图片/第一批"), QStringLiteral("路口 1.jpg")),
                 strApp + QStringLiteral("/results/20261212/新增/新名.xml"));
    }

    void randomTextsSurviveSaveAndLoad()
    {
        // Write, read back, compare: texts made of markup characters, blanks of every
        // kind, Chinese and characters outside the basic plane.
        TestSandbox sandbox;
        // The last character lies outside the basic plane and takes two UTF-16 units, a surrogate
        // pair.
        const QString strAlphabet = QStringLiteral("aZ09 ._-&<>\"'\t\n\r/\\;=中文路口") + QString::fromUcs4(U"\U0001F600");
        QRandomGenerator random(7);
        const auto text = [&]() {
            QString strText;
            const int iLength = random.bounded(12);
            for (int i = 0; i < iLength; ++i) {
                const int iIndex = random.bounded(strAlphabet.size());
                // Picking a high surrogate takes the whole pair and a lone low surrogate is
                // skipped, so no generated text holds a lone surrogate.
                if (strAlphabet.at(iIndex).isHighSurrogate() && iIndex + 1 < strAlphabet.size())
                    strText += strAlphabet.mid(iIndex, 2);
                else if (!strAlphabet.at(iIndex).isLowSurrogate())
                    strText += strAlphabet.at(iIndex);
            }
            return strText;
        };
        QList<QStringList> written;
        {
            initPictureListXml store;
            for (int i = 0; i < 200; ++i) {
                // The step number appended to the source folder keeps every source pair distinct,
                // so each of the 200 appends adds an entry.
                setCurrent(text() + QString::number(i), text(), text(), text(), text());
                store.appendCurrentPicture();
            }
            for (const PictureLogInfo *pInfo : store.pictureList())
                written << QStringList({pInfo->dateTime, pInfo->path, pInfo->jpgName, pInfo->xmlName, pInfo->newName,
                                        pInfo->newNamePath});
        }
        QCOMPARE(written.size(), 200);
        initPictureListXml reread;
        QCOMPARE(reread.pictureList().size(), written.size());
        for (int i = 0; i < written.size(); ++i) {
            const PictureLogInfo *pInfo = reread.pictureList().at(i);
            QCOMPARE(QStringList({pInfo->dateTime, pInfo->path, pInfo->jpgName, pInfo->xmlName, pInfo->newName,
                                  pInfo->newNamePath}),
                     written.at(i));
        }
    }

    void charactersXmlCannotHoldKeepTheJournalReadable_data()
    {
        QTest::addColumn<QString>("badName");
        QTest::addColumn<QString>("savedName");
        // The control character cannot appear in XML; it is dropped and the name is saved as
        // badname.jpg.
        QTest::newRow("control character") << QStringLiteral("bad\x01name.jpg") << QStringLiteral("badname.jpg");
        // At a lone surrogate the stream writer stopped: a cut journal that no start could read.
        QTest::newRow("lone high surrogate") << QStringLiteral("bad") + QChar(0xD800) + QStringLiteral("name.jpg")
                                             << QStringLiteral("badname.jpg");
        // A lone low surrogate is dropped the same way.
        QTest::newRow("lone low surrogate") << QStringLiteral("bad") + QChar(0xDC00) + QStringLiteral("name.jpg")
                                            << QStringLiteral("badname.jpg");
    }
    void charactersXmlCannotHoldKeepTheJournalReadable()
    {
        QFETCH(QString, badName);
        QFETCH(QString, savedName);
        TestSandbox sandbox;
        initPictureListXml store;
        setCurrent(QStringLiteral("/a"), QStringLiteral("ok.jpg"), QString(), QStringLiteral("/r"), QStringLiteral("n1.jpg"));
        store.appendCurrentPicture();
        setCurrent(QStringLiteral("/a"), badName, QString(), QStringLiteral("/r"), QStringLiteral("n2.jpg"));
        store.appendCurrentPicture();
        setCurrent(QStringLiteral("/a"), QStringLiteral("later.jpg"), QString(), QStringLiteral("/r"),
                   QStringLiteral("n3.jpg"));
        store.appendCurrentPicture();
        // Folded into pictureConfig.xml: the next start reads the XML, not the log.
        QVERIFY(store.compact());
        initPictureListXml reread;
        // The entry after the bad name is still there, so saving went on past the dropped
        // character.
        QCOMPARE(reread.pictureList().size(), 3);
        QVERIFY(reread.containsPicture(QStringLiteral("/a"), QStringLiteral("ok.jpg")));
        QVERIFY(reread.containsPicture(QStringLiteral("/a"), savedName));
        // The copy location of the cleaned entry is unchanged.
        QVERIFY(reread.containsPicture(QStringLiteral("/r"), QStringLiteral("n2.jpg")));
        QVERIFY(reread.containsPicture(QStringLiteral("/a"), QStringLiteral("later.jpg")));
    }

    // A journal declared in another encoding can decode to lone surrogates; they are dropped
    // when read, so the entries are what the next save writes and the next start reads.
    void otherEncodingDecodingToLoneSurrogatesStaysReadable()
    {
        TestSandbox sandbox;
        // In UTF-7 a '+' begins an encoded sequence, so this xmlName decodes to characters other
        // than its bytes.
        QVERIFY(sandbox.writeFile(kFile, "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<picturesData>\n"
                                         + entry("/p", "a.jpg", "n1.jpg", "/r", "+street_01.xml")
                                         + entry("/p", "b.jpg", "n2.jpg", "/r") + "</picturesData>\n"));
        initPictureListXml store;
        QCOMPARE(store.pictureList().size(), 2);
        // None of the decoded characters is a surrogate, paired or lone.
        for (const QChar c : store.pictureList().at(0)->xmlName)
            QVERIFY(!c.isSurrogate());
        // Saving writes the cleaned text, which a fresh store reads back unchanged.
        QVERIFY(store.saveXml());
        initPictureListXml reread;
        QCOMPARE(reread.pictureList().size(), 2);
        QCOMPARE(reread.pictureList().at(0)->xmlName, store.pictureList().at(0)->xmlName);
        QVERIFY(reread.containsPicture(QStringLiteral("/p"), QStringLiteral("b.jpg")));
    }
};

QTEST_GUILESS_MAIN(tst_picturelistxml)
#include "tst_picturelistxml.moc"
