/*
 * Tests the guard that refuses XML nested deeper than 256 levels before a DOM tree is built.
 * depthBound feeds each generated row to xmlDepthWithin and setBoundedContent, and checks that
 * both agree with the expected verdict. The rows cover the exact limit, width, markup hidden in
 * comments or CDATA, declared entities and text after an undeclared entity.
 * readXmlFileRefusesDeepFiles goes through readXmlFile on a real file, checks the logged refusal,
 * then reads a file at the limit into the same document.
 */
#include <QDomDocument>
#include <QDomElement>
#include <QtTest>

#include "core/xmlfile.h"
#include "tests/support/configfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {
// iCount elements "<n>" nested inside each other, closed again.
QByteArray nested(int iCount)
{
    // Each opening tag is three bytes, so nested(3) is "<n><n><n></n></n></n>" and offset iCount *
    // 3 falls just after the last opening tag, where the entity rows insert "&e;".
    return QByteArray("<n>").repeated(iCount) + QByteArray("</n>").repeated(iCount);
}
}

// The depth bound every XML reader applies before a document tree is built.
class tst_xmlfile : public QObject
{
    Q_OBJECT
private slots:
    void depthBound_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("within");
        // nestedText counts the root as the first level, so 256 sits exactly on the bound and 257
        // is one over it.
        QTest::newRow("256 levels") << ConfigFixture::nestedText("r", 256) << true;
        QTest::newRow("257 levels") << ConfigFixture::nestedText("r", 257) << false;
        QTest::newRow("60,000 levels") << ConfigFixture::nestedText("r", 60000) << false;
        // Two thousand siblings, each only at depth 2: width never adds to depth.
        QTest::newRow("many siblings") << "<r>" + QByteArray("<n/><n></n>").repeated(1000) + "</r>" << true;
        QTest::newRow("markup in a comment") << "<r><!--" + nested(1000) + "--></r>" << true;
        QTest::newRow("markup in CDATA") << "<r><![CDATA[" + nested(1000) + "]]></r>" << true;
        // Two levels deep and within the bound, but unclosed, so the plain parse fails and
        // setBoundedContent must still return false.
        QTest::newRow("malformed and shallow") << QByteArray("<r><n>") << true;
        QTest::newRow("empty") << QByteArray() << true;
        // Entities are expanded as the document parser expands them.
        QTest::newRow("entity of 150 levels inside 107") << "<!DOCTYPE r [<!ENTITY e \"" + nested(150) + "\">]><r>"
                + nested(106).insert(106 * 3, "&e;") + "</r>" << false;
        // Root plus 105 levels is 106, and the entity's 150 levels under the innermost one make
        // 256, which is within. The row above has root plus 106, which makes 257 and is refused.
        QTest::newRow("entity of 150 levels inside 106") << "<!DOCTYPE r [<!ENTITY e \"" + nested(150) + "\">]><r>"
                + nested(105).insert(105 * 3, "&e;") + "</r>" << true;
        // The stream reader stops at an undeclared entity, where the document parser reads on:
        // the rest is counted on the bytes.
        QTest::newRow("undeclared entity, then 300 levels") << "<r>&x;" + nested(300) + "</r>" << false;
        // Counted on the raw bytes: the root plus 250 levels is 251 and within, while the row
        // above reaches 301.
        QTest::newRow("undeclared entity, then 250 levels") << "<r>&x;" + nested(250) + "</r>" << true;
        // A ">" or "/>" inside a quoted attribute value must neither end the tag nor make it
        // empty, so all 300 elements stay open and the depth passes 256.
        QTest::newRow("undeclared entity, quoted > and />") << "<r>&x;" + QByteArray("<n a=\"/>\" b='>'>").repeated(300)
                + QByteArray("</n>").repeated(300) + "</r>" << false;
        // Empty elements add no depth even with ">" in a value, and the "<n>" tags inside the
        // comment and the processing instruction are not counted.
        QTest::newRow("undeclared entity, empty elements") << "<r>&x;" + QByteArray("<n a=\">\"/>").repeated(300)
                + "<!-- <n><n> --><?p <n>?></r>" << true;
        // Only two levels as written, yet the expected verdict is a refusal once a declared entity
        // follows the undeclared one.
        QTest::newRow("undeclared entity and declared ones") << QByteArray("<!DOCTYPE r [<!ENTITY e \"<n/>\">]><r>&x;&e;</r>")
                                                             << false;
    }
    void depthBound()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, within);
        QCOMPARE(xmlDepthWithin(data), within);
        QDomDocument doc;
        QDomDocument parsed;
        // Texts of 10000 bytes or more stay away from QDomDocument; only the 60,000-level row is
        // that long. Its bParses is then true, so the expectation reduces to within, which is
        // false.
        const bool bParses = parsed.setContent(data.size() < 10000 ? data : QByteArray("<r/>"));
        QString strError;
        int iLine = -1;
        // Success needs both the bound and an ordinary parse, so the "malformed and shallow" and
        // "empty" rows are within the bound yet still return false.
        QCOMPARE(setBoundedContent(doc, data, &strError, &iLine), within && bParses);
        if (!within) {
            QCOMPARE(strError, QStringLiteral("elements nested deeper than 256 levels, not read"));
            QCOMPARE(iLine, 0);
            QVERIFY(doc.documentElement().isNull());
        }
    }

    // A file nested too deep is one that cannot be parsed: logged as such, nothing kept.
    void readXmlFileRefusesDeepFiles()
    {
        TestSandbox sandbox;
        const QString strPath = sandbox.filePath(QStringLiteral("deep.xml"));
        QVERIFY(sandbox.writeFile(strPath, ConfigFixture::nestedText("r", 60000)));
        QDomDocument doc;
        // The document already holds "<old/>", so the null check below proves that a refused read
        // empties it instead of leaving the old content.
        QVERIFY(doc.setContent(QByteArray("<old/>")));
        LogCapture log;
        QCOMPARE(readXmlFile(strPath, doc, QStringLiteral("owner")), XmlReadResult::CannotParse);
        QVERIFY(log.contains(QStringLiteral("owner cannot setContent file")));
        QVERIFY(log.contains(strPath + QStringLiteral(": elements nested deeper than 256 levels, not read (line 0, column 0)")));
        QVERIFY(doc.documentElement().isNull());

        // Rewriting the same path at exactly 256 levels and reusing the same document shows that
        // it reads normally after a refusal.
        QVERIFY(sandbox.writeFile(strPath, ConfigFixture::nestedText("r", 256)));
        QCOMPARE(readXmlFile(strPath, doc, QStringLiteral("owner")), XmlReadResult::Ok);
        QCOMPARE(doc.documentElement().tagName(), QStringLiteral("r"));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(tst_xmlfile)
#include "tst_xmlfile.moc"
