/*
 * Checks the store that reads categoryProperty.xml, whose root must be system, into records with
 * name, value, isFilter and description. Each element, comment and non-blank text under the root
 * becomes a record, so comments and text count too, with an empty name. valueByName and
 * setValueByName act on the first record of a name, while isFilterFor matches name and value over
 * all records. saveXml writes the records back with a double-quoted declaration and LF line ends,
 * keeping other attributes and comments, and a failed save must leave the old file in place and no
 * other file beside it.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "config/initcategorypropertyxml.h"
#include "core/appfolder.h"
#include "tests/support/configfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
const QString kFile = QStringLiteral("data/featureConfig/categoryProperty.xml");

// Five records: four property elements and the comment inside system; the comment before the root
// is kept on save but is no record. The owner attribute must survive a save, though no test reads
// it through a record.
const QByteArray kSample =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<!-- 过滤设置 -->\n"
    "<system>\n"
    "    <property name=\"pose\" value=\"Rear\" isFilter=\"true\" description=\"姿态\" owner=\"qa\"/>\n"
    "    <property name=\"truncated\" value=\"1\" isFilter=\"false\" description=\"截断\"/>\n"
    "    <!-- second pose record is never used -->\n"
    "    <property name=\"pose\" value=\"Left\" isFilter=\"true\"/>\n"
    "    <property name=\"difficult\" value=\"1\"/>\n"
    "</system>\n";
}

class tst_categorypropertyxml : public QObject
{
    Q_OBJECT
private slots:
    void loadFailures_data()
    {
        QTest::addColumn<bool>("writeIt");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("logText");
        // count is the number of records expected; every failure row loads none and logs its
        // message, with %1 standing for the resolved file path.
        QTest::newRow("missing") << false << QByteArray() << 0 << "initCategoryPropertyXml cannot open file %1";
        QTest::newRow("empty") << true << QByteArray() << 0 << "initCategoryPropertyXml cannot setContent file";
        QTest::newRow("malformed") << true << QByteArray("<system><property name=\"pose\"></system>") << 0
                                   << "initCategoryPropertyXml cannot setContent file";
        QTest::newRow("nested 60,000 deep") << true << ConfigFixture::nestedText("system", 60000) << 0
                                            << "initCategoryPropertyXml cannot setContent file";
        QTest::newRow("wrong root") << true << QByteArray("<feature><property name=\"pose\"/></feature>") << 0
                                    << "initCategoryPropertyXml root element is not system: %1";
        // The good row expects all five records and no log message at all.
        QTest::newRow("good") << true << kSample << 5 << QString();
    }
    void loadFailures()
    {
        QFETCH(bool, writeIt);
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        QFETCH(QString, logText);
        TestSandbox sandbox;
        if (writeIt)
            QVERIFY(sandbox.writeFile(kFile, content));
        // Created before the store so that messages logged while loading are captured.
        LogCapture log;
        initCategoryPropertyXml store;
        QCOMPARE(store.filePath(), sandbox.filePath(kFile));
        QCOMPARE(store.propertyList().size(), count);
        if (!logText.isEmpty())
            QVERIFY(log.contains(logText.replace(QStringLiteral("%1"), store.filePath())));
        else
            QVERIFY(log.messages().isEmpty());
        // With nothing loaded, both lookups return empty strings.
        if (count == 0) {
            QCOMPARE(store.isFilterFor(QStringLiteral("pose"), QStringLiteral("Rear")), QString());
            QCOMPARE(store.valueByName(QStringLiteral("pose")), QString());
        }
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("isFilter");
        QTest::newRow("first pose record") << "pose" << "Rear" << "true";
        // isFilterFor searches every record, so the second pose record, which valueByName never
        // reaches, still answers for Left.
        QTest::newRow("second pose record still answers its value") << "pose" << "Left" << "true";
        // No pose record holds Frontal, so the name alone does not match.
        QTest::newRow("not the filtered value") << "pose" << "Frontal" << "";
        QTest::newRow("false flag") << "truncated" << "1" << "false";
        // A record without the attribute gives an empty string, just as a missing record does.
        QTest::newRow("missing isFilter attribute") << "difficult" << "1" << "";
        QTest::newRow("no occluded record") << "occluded" << "1" << "";
        QTest::newRow("case-sensitive") << "Pose" << "Rear" << "";
    }
    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, isFilter);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, kSample));
        initCategoryPropertyXml store;
        QCOMPARE(store.isFilterFor(name, value), isFilter);
        // Whatever the row, valueByName returns the first pose record's value, Rear, never the
        // second's.
        QCOMPARE(store.valueByName(QStringLiteral("pose")), QStringLiteral("Rear"));
        QCOMPARE(store.valueByName(QStringLiteral("occluded")), QString());
        // at(0) is the first property element, because the comment before the root is not a
        // record.
        QCOMPARE(store.propertyList().at(0)->description, QStringLiteral("姿态"));
    }

    void setAndSaveChangesOnlyTheFirstRecordOfTheName()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, kSample));
        initCategoryPropertyXml store;
        // Changes only the first pose record, from Rear to Left; the second already holds Left.
        store.setValueByName(QStringLiteral("pose"), QStringLiteral("Left"));
        store.setValueByName(QStringLiteral("difficult"), QStringLiteral("0"));
        // No record is named occluded, so nothing is added: the list stays at five and the file
        // never mentions it.
        store.setValueByName(QStringLiteral("occluded"), QStringLiteral("1"));
        QCOMPARE(store.propertyList().size(), 5);
        QCOMPARE(store.valueByName(QStringLiteral("pose")), QStringLiteral("Left"));
        QVERIFY(store.saveXml());

        // Everything the file held is written back; only the two values changed.
        QByteArray expected = kSample;
        // saveXml writes the declaration with double quotes, so the sample's single-quoted one is
        // swapped before the line count is compared.
        expected.replace("<?xml version='1.0' encoding='UTF-8'?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        expected.replace("value=\"Rear\"", "value=\"Left\"");
        expected.replace("name=\"difficult\" value=\"1\"", "name=\"difficult\" value=\"0\"");
        const QByteArray written = sandbox.readFile(kFile);
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
        QVERIFY(!written.contains('\r'));
        // Attribute order inside an element is the DOM's own; compare the records reread.
        initCategoryPropertyXml reread;
        QCOMPARE(reread.propertyList().size(), 5);
        const QList<CategoryPropertyInfo *> &list = reread.propertyList();
        QCOMPARE(list.at(0)->value, QStringLiteral("Left"));
        QCOMPARE(list.at(0)->description, QStringLiteral("姿态"));
        // Index 2 is the comment inside system, a record with no name.
        QCOMPARE(list.at(2)->name, QString());
        // The second pose record is untouched and keeps its own Left.
        QCOMPARE(list.at(3)->name, QStringLiteral("pose"));
        QCOMPARE(list.at(3)->value, QStringLiteral("Left"));
        QCOMPARE(list.at(4)->value, QStringLiteral("0"));
        QVERIFY(written.contains("owner=\"qa\""));
        QVERIFY(written.contains("<!-- 过滤设置 -->"));
        QVERIFY(written.contains("<!-- second pose record is never used -->"));
        QVERIFY(!written.contains("occluded"));
        // Equal line counts show that the line breaks survive the rewrite, with no lines added or
        // lost.
        QCOMPARE(written.count('\n'), expected.count('\n'));
    }

    // The parser takes a reference to a lone surrogate or a raw control byte as part of a
    // value; such characters are dropped when the file is read, so a save writes back what
    // the store holds and the next start reads the same records (not "?" in their place).
    void charactersXmlCannotHoldAreDroppedOnRead_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lone high surrogate") << QByteArray("Re&#xD800;ar") << "Rear";
        QTest::newRow("lone low surrogate") << QByteArray("&#xDC00;Rear") << "Rear";
        QTest::newRow("raw control byte") << QByteArray("Re\x01" "ar") << "Rear";
        QTest::newRow("paired surrogates kept") << QByteArray("Rear\xF0\x9F\x98\x80") << QStringLiteral("Rear\U0001F600");
    }
    void charactersXmlCannotHoldAreDroppedOnRead()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        TestSandbox sandbox;
        // The comment inside system makes a second record, so a reread count of two shows the save
        // wrote back exactly the comment and the one property.
        QVERIFY(sandbox.writeFile(kFile, "<system><!-- c --><property name=\"pose\" value=\"" + value
                                             + "\" isFilter=\"true\" description=\"d\"/></system>\n"));
        initCategoryPropertyXml store;
        QCOMPARE(store.valueByName(QStringLiteral("pose")), expected);
        QVERIFY(store.saveXml());
        initCategoryPropertyXml reread;
        QCOMPARE(reread.propertyList().size(), 2);
        QCOMPARE(reread.valueByName(QStringLiteral("pose")), expected);
        QCOMPARE(reread.isFilterFor(QStringLiteral("pose"), expected), QStringLiteral("true"));
    }

    // A text of nothing but such characters is no record once they are dropped, as it is
    // none in the file the next save writes.
    void textOfDroppedCharactersIsNoRecord()
    {
        TestSandbox sandbox;
        // The text between the two properties is spaces around a control byte; with the byte
        // dropped it is blank and no record, while kept is a text record, for three in all.
        QVERIFY(sandbox.writeFile(kFile, "<system><property name=\"pose\" value=\"Rear\"/> \x04 "
                                         "<property name=\"truncated\" value=\"1\"/>kept</system>\n"));
        initCategoryPropertyXml store;
        QCOMPARE(store.propertyList().size(), 3);
        QVERIFY(store.saveXml());
        initCategoryPropertyXml reread;
        // The saved file reads back to the same three records, so the blank text did not come back
        // as a record.
        QCOMPARE(reread.propertyList().size(), 3);
        QCOMPARE(reread.valueByName(QStringLiteral("truncated")), QStringLiteral("1"));
    }

    void missingFileSavesDeclarationOnly()
    {
        TestSandbox sandbox;
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("data/featureConfig"))));
        initCategoryPropertyXml store;
        // The missing file gives no records, so setting a value adds nothing to write.
        store.setValueByName(QStringLiteral("pose"), QStringLiteral("Left"));
        QVERIFY(store.saveXml());
        // With no records and no root, the save still succeeds and writes only the declaration
        // line.
        QCOMPARE(sandbox.readFile(kFile), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    }

    void addRecordCreatesOnlyWhatIsMissing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("count");
        // An empty content means the file is not written at all; added is what addRecord must
        // return and count the list size after it.
        QTest::newRow("file missing") << QByteArray() << true << 1;
        QTest::newRow("file without occluded record") << kSample << true << 6;
        // A wrong root or an unparseable file takes no new record, and the list stays empty.
        QTest::newRow("other root") << QByteArray("<feature><property name=\"pose\"/></feature>\n") << false << 0;
        QTest::newRow("unreadable") << QByteArray("<system><property name=\"pose\"></system>") << false << 0;
    }
    void addRecordCreatesOnlyWhatIsMissing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, added);
        QFETCH(int, count);
        TestSandbox sandbox;
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("data/featureConfig"))));
        if (!content.isEmpty())
            QVERIFY(sandbox.writeFile(kFile, content));
        initCategoryPropertyXml store;
        QVERIFY(!store.hasRecord(QStringLiteral("occluded")));
        QCOMPARE(store.addRecord(QStringLiteral("occluded"), QStringLiteral("1"), QStringLiteral("true")), added);
        QCOMPARE(store.hasRecord(QStringLiteral("occluded")), added);
        QCOMPARE(store.propertyList().size(), count);
        // The result is checked only when the record was added; for a file the store could not
        // take records into, only the file's content matters.
        const bool bSaved = store.saveXml();
        if (!added) {
            // A file the store cannot take records into keeps its content and gets no record.
            const QByteArray kept = sandbox.readFile(kFile);
            QVERIFY(!kept.contains("occluded"));
            QVERIFY(kept.contains("<property name=\"pose\""));
            return;
        }
        QVERIFY(bSaved);
        const QByteArray written = sandbox.readFile(kFile);
        // A written file starts with the declaration and then the root element on the next line.
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<"));
        initCategoryPropertyXml reread;
        QCOMPARE(reread.propertyList().size(), count);
        const CategoryPropertyInfo *pLast = reread.propertyList().last();
        QCOMPARE(pLast->name, QStringLiteral("occluded"));
        QCOMPARE(pLast->value, QStringLiteral("1"));
        QCOMPARE(pLast->isFilter, QStringLiteral("true"));
        // addRecord is given no description, so the reread record has an empty one.
        QCOMPARE(pLast->description, QString());
        QVERIFY(written.contains("<property "));
        QCOMPARE(reread.isFilterFor(QStringLiteral("occluded"), QStringLiteral("1")), QStringLiteral("true"));
        if (count > 1) {
            // Every other record, attribute and comment is written back as it was.
            QCOMPARE(reread.valueByName(QStringLiteral("pose")), QStringLiteral("Rear"));
            QCOMPARE(reread.propertyList().at(0)->description, QStringLiteral("姿态"));
            QVERIFY(written.contains("owner=\"qa\""));
            QVERIFY(written.contains("<!-- 过滤设置 -->"));
            QVERIFY(written.contains("<!-- second pose record is never used -->"));
        } else {
            // From a missing file the store creates the system root to hold the new record.
            QVERIFY(written.contains("<system>"));
        }
    }

    void unreadableFileIsNotOverwritten()
    {
        TestSandbox sandbox;
        const QByteArray broken = "<system><property name=\"pose\" value=\"Rear\" isFilter=\"true\"></system>";
        QVERIFY(sandbox.writeFile(kFile, broken));
        initCategoryPropertyXml store;
        // Started after loading, so the capture holds the save's messages rather than those of the
        // failed load.
        LogCapture log;
        // saveXml returns false and logs the open failure instead of replacing content it could
        // not read.
        QVERIFY(!store.saveXml());
        QVERIFY(log.contains(QStringLiteral("initCategoryPropertyXml::saveXml cannot open file ") + store.filePath()));
        QCOMPARE(sandbox.readFile(kFile), broken);
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("folder replaced by a regular file") << "parent is a file";
        QTest::newRow("disk full while writing") << "file size limit";
        QTest::newRow("target is a folder") << "target is a folder";
    }
    void failedSaveKeepsOldFile()
    {
        // Tests run as root, for whom read-only permissions do not stop a write. These
        // failures hold for root too: a path through a regular file (ENOTDIR), a write
        // past the process's file-size limit (EFBIG, a full disk), a target that is a folder.
        QFETCH(QString, how);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, kSample));
        initCategoryPropertyXml store;
        // A change held only in memory, to be written by the save after the failure.
        store.setValueByName(QStringLiteral("pose"), QStringLiteral("Frontal"));
        const QString strFolder = sandbox.filePath(QStringLiteral("data/featureConfig"));
        const QString strAside = sandbox.filePath(QStringLiteral("aside"));
        LogCapture log;
        bool bSaved = true;
        if (how == QLatin1String("parent is a file")) {
            // The folder is moved aside and a regular file put at its path, so the path to the
            // target runs through a file; both are put back before the checks.
            QVERIFY(QDir().rename(strFolder, strAside));
            QVERIFY(sandbox.writeFile(strFolder, "not a folder"));
            bSaved = store.saveXml();
            QVERIFY(QFile::remove(strFolder));
            QVERIFY(QDir().rename(strAside, strFolder));
        } else if (how == QLatin1String("file size limit")) {
            // The limit object lives only in this block, so the final save below runs without it.
            FileSizeLimit limit(64);
            QVERIFY(limit.isActive());
            bSaved = store.saveXml();
        } else {
            // The file is removed and a folder made at its path; afterwards the folder goes and
            // the sample is written again, so the check of the old content holds for this row too.
            QVERIFY(QFile::remove(store.filePath()));
            QVERIFY(QDir().mkdir(store.filePath()));
            bSaved = store.saveXml();
            QVERIFY(QFileInfo(store.filePath()).isDir());
            QVERIFY(QDir().rmdir(store.filePath()));
            QVERIFY(sandbox.writeFile(kFile, kSample));
        }
        QVERIFY(!bSaved);
        QVERIFY(log.contains(QStringLiteral("initCategoryPropertyXml::saveXml cannot open file ") + store.filePath()));
        QCOMPARE(sandbox.readFile(kFile), kSample);
        // The folder must hold only the original file, hidden files included, so a failed save
        // leaves no partial or extra file behind.
        QCOMPARE(QDir(strFolder).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("categoryProperty.xml")));
        // Memory keeps the change; the next save that can write records it.
        QVERIFY(store.saveXml());
        initCategoryPropertyXml reread;
        QCOMPARE(reread.valueByName(QStringLiteral("pose")), QStringLiteral("Frontal"));
    }

    void chinesePath()
    {
        TestSandbox sandbox;
        const QString strApp = sandbox.filePath(QStringLiteral("标注/程序"));
        QVERIFY(sandbox.writeFile(strApp + QLatin1Char('/') + kFile, kSample));
        // The store resolves kFile under the application folder, here a path with Chinese
        // characters, both to read and to save.
        setAppFolderOverride(strApp);
        initCategoryPropertyXml store;
        store.setValueByName(QStringLiteral("truncated"), QStringLiteral("0"));
        QVERIFY(store.saveXml());
        initCategoryPropertyXml reread;
        QCOMPARE(reread.valueByName(QStringLiteral("truncated")), QStringLiteral("0"));
    }

    void shippedFileHasOneUnfilteredRecordPerAttribute()
    {
        TestSandbox sandbox(TestSandbox::ShippedData);
        initCategoryPropertyXml store;
        QStringList names;
        for (const CategoryPropertyInfo *pInfo : store.propertyList()) {
            names << pInfo->name;
            QCOMPARE(pInfo->isFilter, QStringLiteral("false"));
        }
        // Exactly these four names, so the shipped file holds no comment or text under system,
        // either of which would add a record.
        QCOMPARE(names, QStringList({QStringLiteral("pose"), QStringLiteral("truncated"), QStringLiteral("difficult"),
                                     QStringLiteral("occluded")}));
        QCOMPARE(store.valueByName(QStringLiteral("pose")), QStringLiteral("Unspecified"));
    }
};

QTEST_GUILESS_MAIN(tst_categorypropertyxml)
#include "tst_categorypropertyxml.moc"
