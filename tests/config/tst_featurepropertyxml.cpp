/*
 * Tests for initFeaturePropertyXml, which reads the feature category file when it is constructed
 * and then answers validity, the record list and lookups by name or tag. Each test first builds a
 * TestSandbox and writes the file, a folder or nothing at kFile, then constructs the store,
 * because all reading happens in the constructor. LogCapture is created before the store so the
 * constructor's messages are caught. Failed loads are identified by their log text, with %1
 * standing for the store's resolved file path.
 */
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QtTest>

#include "config/initfeaturepropertyxml.h"
#include "core/appfolder.h"
#include "tests/support/configfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
// Relative to the sandbox's application folder; the store resolves it on its own, which
// loadFailures checks through filePath even when no file exists.
const QString kFile = QStringLiteral("data/featureConfig/featureCategory.xml");

// Wraps child elements in a UTF-8 declaration and a feature root; featureFile("") gives a root
// with no children, the "no records" case.
QByteArray featureFile(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feature>\n" + body + "</feature>\n";
}
}

class tst_featurepropertyxml : public QObject
{
    Q_OBJECT
private slots:
    // Columns: writeIt false leaves no file at all; count is the expected list size, which is
    // non-zero for some invalid files because records are kept even when validation fails.
    void loadFailures_data()
    {
        QTest::addColumn<bool>("writeIt");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("logText");

        // Two records with distinct names and tags; the duplicate rows add a third record that
        // repeats one key, so the list holds three entries while isValid is false.
        const QByteArray two = "<c name=\"行人\" tag=\"person\"/><c name=\"汽车\" tag=\"car\"/>";
        QTest::newRow("missing") << false << QByteArray() << false << 0
                                 << "initFeaturePropertyXml cannot open file %1";
        QTest::newRow("empty") << true << QByteArray() << false << 0 << "initFeaturePropertyXml cannot setContent file";
        QTest::newRow("malformed") << true << QByteArray("<feature><c name=\"a\"></feature>") << false << 0
                                   << "initFeaturePropertyXml cannot setContent file";
        // Nesting 60,000 levels deep is expected to be rejected by the parser and reported like
        // any other unparsable content.
        QTest::newRow("nested 60,000 deep") << true << ConfigFixture::nestedText("feature", 60000) << false << 0
                                            << "initFeaturePropertyXml cannot setContent file";
        QTest::newRow("wrong root") << true << QByteArray("<features>" + two + "</features>") << false << 0
                                    << "initFeaturePropertyXml root element is not feature: %1";
        QTest::newRow("no records") << true << featureFile("") << false << 0
                                    << "initFeaturePropertyXml no category in %1";
        // The message names the third, repeating record and prints both its name and its tag,
        // whichever of the two collided.
        QTest::newRow("duplicate tag") << true << featureFile(two + "<c name=\"卡车\" tag=\"car\"/>") << false << 3
                                       << "initFeaturePropertyXml repeated category name \"卡车\" or tag \"car\"";
        QTest::newRow("duplicate name") << true << featureFile(two + "<c name=\"汽车\" tag=\"truck\"/>") << false << 3
                                        << "initFeaturePropertyXml repeated category name \"汽车\" or tag \"truck\"";
        // Elements with no attributes still become records, whatever their element name, and two
        // of them collide on the empty name and empty tag.
        QTest::newRow("two without attributes") << true << featureFile("<a/><b/>") << false << 2
                                                << "initFeaturePropertyXml repeated category name \"\" or tag \"\"";
        // The only valid row, and it expects the constructor to log nothing.
        QTest::newRow("good") << true << featureFile(two) << true << 2 << QString();
    }
    void loadFailures()
    {
        QFETCH(bool, writeIt);
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        QFETCH(int, count);
        QFETCH(QString, logText);
        TestSandbox sandbox;
        // Only when writeIt is true; the "missing" row exercises the open-failure path.
        if (writeIt)
            QVERIFY(sandbox.writeFile(kFile, content));
        LogCapture log;
        initFeaturePropertyXml store;
        QCOMPARE(store.filePath(), sandbox.filePath(kFile));
        QCOMPARE(store.isValid(), valid);
        QCOMPARE(store.featureList().size(), count);
        // replace changes the fetched copy in place, so the expected message carries the real
        // path; on failure every captured message is shown, joined by '|'.
        if (!logText.isEmpty())
            QVERIFY2(log.contains(logText.replace(QStringLiteral("%1"), store.filePath())),
                     qPrintable(log.messages().join(QLatin1Char('|'))));
        else
            QVERIFY(log.messages().isEmpty());
    }

    void fileThatIsAFolderCannotBeOpened()
    {
        TestSandbox sandbox;
        // A folder at the file's path exists but cannot be opened as a file, so the open-failure
        // message is expected rather than the parse one.
        QVERIFY(QDir().mkpath(sandbox.filePath(kFile)));
        LogCapture log;
        initFeaturePropertyXml store;
        QVERIFY(!store.isValid());
        QVERIFY(log.contains(QStringLiteral("initFeaturePropertyXml cannot open file ") + store.filePath()));
    }

    void recordsTakeAttributesVerbatimOrDefaults()
    {
        TestSandbox sandbox;
        // Attributes are taken verbatim: the spaces around the name survive, "True" is not
        // lower-cased, the unknown attribute and the element text are ignored. The second child,
        // <anything/>, shows the defaults used for missing attributes.
        QVERIFY(sandbox.writeFile(kFile, featureFile(
            "    <category name=\" 行人 \" tag=\"person\" color=\"#00ff00\" isDisplay=\"True\" isFilter=\"true\""
            " filterarea=\"10*20\" extra=\"x\">ignored text</category>\n"
            "    <anything/>\n")));
        initFeaturePropertyXml store;
        QVERIFY(store.isValid());
        QCOMPARE(store.featureList().size(), 2);
        const FeatureInfo *pFirst = store.featureList().at(0);
        QCOMPARE(pFirst->name, QStringLiteral(" 行人 "));
        QCOMPARE(pFirst->tag, QStringLiteral("person"));
        QCOMPARE(pFirst->color, QStringLiteral("#00ff00"));
        QCOMPARE(pFirst->isDisplay, QStringLiteral("True"));
        QCOMPARE(pFirst->isFilter, QStringLiteral("true"));
        QCOMPARE(pFirst->filterarea, QStringLiteral("10*20"));
        const FeatureInfo *pSecond = store.featureList().at(1);
        // Defaults for a record with no attributes: empty name and tag, colour "#FF0000",
        // isDisplay "true", isFilter "false", filterarea "30*30".
        QCOMPARE(pSecond->name, QString());
        QCOMPARE(pSecond->tag, QString());
        QCOMPARE(pSecond->color, QStringLiteral("#FF0000"));
        QCOMPARE(pSecond->isDisplay, QStringLiteral("true"));
        QCOMPARE(pSecond->isFilter, QStringLiteral("false"));
        QCOMPARE(pSecond->filterarea, QStringLiteral("30*30"));
    }

    void nonElementChildIsARecordOfDefaults()
    {
        TestSandbox sandbox;
        // The comment node after the record also counts as a record, so the size is 2; only one
        // record has the empty name and tag, so nothing collides and the file stays valid.
        QVERIFY(sandbox.writeFile(kFile, featureFile("<c name=\"行人\" tag=\"person\"/><!-- note -->")));
        initFeaturePropertyXml store;
        QCOMPARE(store.featureList().size(), 2);
        QVERIFY(store.isValid());
        QCOMPARE(store.featureList().at(1)->name, QString());
        QCOMPARE(store.featureList().at(1)->color, QStringLiteral("#FF0000"));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Rows run against the five-record file written in lookups; matching is exact and
        // case-sensitive, and where a key repeats the earlier record wins.
        QTest::newRow("color") << "color" << "汽车" << "#3CB44B";
        // "行人" names the first and third records; the first one's colour "#E6194B" is returned,
        // not "#000000".
        QTest::newRow("color of first duplicate") << "color" << "行人" << "#E6194B";
        // An unknown name gets the same colour a record without a color attribute gets.
        QTest::newRow("color unknown is full red") << "color" << "卡车" << "#FF0000";
        QTest::newRow("color case-sensitive") << "color" << "Car" << "#FF0000";
        QTest::newRow("tag") << "tag" << "汽车" << "car";
        QTest::newRow("tag of first duplicate") << "tag" << "行人" << "person";
        QTest::newRow("tag unknown") << "tag" << "卡车" << "";
        // The last record has no name attribute, so its name is empty and the empty key finds its
        // tag "noname".
        QTest::newRow("tag of empty name") << "tag" << "" << "noname";
        QTest::newRow("name") << "name" << "car" << "汽车";
        QTest::newRow("name case-sensitive") << "name" << "CAR" << "";
        QTest::newRow("name unknown") << "name" << "truck" << "";
        // Tag "person" is on the first and fourth records; nameByTag returns the first one's name.
        QTest::newRow("name of duplicate tag") << "name" << "person" << "行人";
        QTest::newRow("nameOrTag known") << "nameOrTag" << "car" << "汽车";
        // nameOrTag and tagOrName return the key itself when it is unknown, unlike nameByTag and
        // tagByName, which return an empty string.
        QTest::newRow("nameOrTag unknown keeps the tag") << "nameOrTag" << "truck" << "truck";
        QTest::newRow("tagOrName known") << "tagOrName" << "汽车" << "car";
        QTest::newRow("tagOrName unknown keeps the name") << "tagOrName" << "truck" << "truck";
        QTest::newRow("known name") << "known" << "汽车" << "1";
        QTest::newRow("unknown name") << "known" << "truck" << "0";
    }
    void lookups()
    {
        QFETCH(QString, op);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, featureFile(
            "<c name=\"行人\" tag=\"person\" color=\"#E6194B\"/>"
            "<c name=\"汽车\" tag=\"car\" color=\"#3CB44B\"/>"
            "<c name=\"行人\" tag=\"pedestrian\" color=\"#000000\"/>"
            "<c name=\"步行者\" tag=\"person\" color=\"#111111\"/>"
            "<c tag=\"noname\"/>")));
        initFeaturePropertyXml store;
        // The file repeats the name "行人" and the tag "person", so the store is invalid, yet every
        // lookup below still answers from the loaded list.
        QVERIFY(!store.isValid());
        QString result;
        if (op == QLatin1String("color"))
            result = store.colorByName(key);
        else if (op == QLatin1String("tag"))
            result = store.tagByName(key);
        else if (op == QLatin1String("nameOrTag"))
            result = store.nameOrTag(key);
        else if (op == QLatin1String("tagOrName"))
            result = store.tagOrName(key);
        else if (op == QLatin1String("known"))
            result = store.isKnownName(key) ? QStringLiteral("1") : QStringLiteral("0");
        else
            result = store.nameByTag(key);
        QCOMPARE(result, expected);
    }

    void filterByTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("area");
        // Only isFilter exactly "true" counts; the area is returned for any known tag, filtered or
        // not, and an unknown tag yields an empty area.
        QTest::newRow("filtered") << "sign" << true << "15*15";
        QTest::newRow("True is not true") << "bus" << false << "20*20";
        QTest::newRow("default flag and area") << "car" << false << "30*30";
        QTest::newRow("unknown") << "truck" << false << "";
    }
    void filterByTag()
    {
        QFETCH(QString, tag);
        QFETCH(bool, filtered);
        QFETCH(QString, area);
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(kFile, featureFile(
            "<c name=\"交通标志\" tag=\"sign\" isFilter=\"true\" filterarea=\"15*15\"/>"
            "<c name=\"公交车\" tag=\"bus\" isFilter=\"True\" filterarea=\"20*20\"/>"
            "<c name=\"汽车\" tag=\"car\"/>")));
        initFeaturePropertyXml store;
        // Preset to a non-empty value so the test shows filterByTag overwrites the area in every
        // case, even clearing it for an unknown tag.
        QString strArea = QStringLiteral("left over");
        QCOMPARE(store.filterByTag(tag, strArea), filtered);
        QCOMPARE(strArea, area);
    }

    void declaredEncodingAndChinesePath()
    {
        TestSandbox sandbox;
        // Chinese folder names check that the store opens the path without losing characters.
        const QString strApp = sandbox.filePath(QStringLiteral("标注工具/程序"));
        QVERIFY(QDir().mkpath(strApp));
        // Redirects where the store looks, so the file must be written under strApp rather than in
        // the sandbox default.
        setAppFolderOverride(strApp);
        QTextCodec *pGbk = QTextCodec::codecForName("GBK");
        QVERIFY(pGbk);
        // The file declares GBK and its bytes really are GBK, so the name reads back as "自行车" only
        // if the declared encoding is honoured.
        const QByteArray content = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<feature><c name=\""
            + pGbk->fromUnicode(QStringLiteral("自行车")) + "\" tag=\"bicycle\"/></feature>\n";
        QVERIFY(sandbox.writeFile(strApp + QLatin1Char('/') + kFile, content));
        initFeaturePropertyXml store;
        QVERIFY(store.isValid());
        QCOMPARE(store.filePath(), strApp + QLatin1Char('/') + kFile);
        QCOMPARE(store.nameByTag(QStringLiteral("bicycle")), QStringLiteral("自行车"));
    }

    void shippedFileIsValidAndRealistic()
    {
        // Uses the data file shipped with the program instead of one written by the test.
        TestSandbox sandbox(TestSandbox::ShippedData);
        initFeaturePropertyXml store;
        QVERIFY(store.isValid());
        QVERIFY(store.featureList().size() >= 5);
        QSet<QString> colours;
        int iHidden = 0;
        for (const FeatureInfo *pInfo : store.featureList()) {
            QVERIFY(!pInfo->name.isEmpty());
            // At or above U+4E00, the start of the CJK Unified Ideographs block, so every name
            // begins with a Chinese character.
            QVERIFY(pInfo->name.at(0).unicode() >= 0x4E00);
            QVERIFY(QRegularExpression(QStringLiteral("^[a-z]+$")).match(pInfo->tag).hasMatch());
            QVERIFY(QRegularExpression(QStringLiteral("^#[0-9A-F]{6}$")).match(pInfo->color).hasMatch());
            QVERIFY(pInfo->filterarea.contains(QLatin1Char('*')));
            colours.insert(pInfo->color);
            if (pInfo->isDisplay != QLatin1String("true"))
                ++iHidden;
        }
        // The set has as many members as the list only when every colour is distinct.
        QCOMPARE(colours.size(), store.featureList().size());
        // Exactly one record has isDisplay other than "true".
        QCOMPARE(iHidden, 1);
        QCOMPARE(store.tagByName(QStringLiteral("行人")), QStringLiteral("person"));
    }
};

QTEST_GUILESS_MAIN(tst_featurepropertyxml)
#include "tst_featurepropertyxml.moc"
