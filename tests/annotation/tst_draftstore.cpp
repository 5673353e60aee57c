#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "annotation/draftstore.h"
#include "workspace/stores.h"
#include "tests/support/configfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/testsandbox.h"

namespace {

ObjectInfo pixelBox(const QString &strName, int iXmin, int iYmin, int iXmax, int iYmax,
                    const QString &strPose = QStringLiteral("Unspecified"))
{
    ObjectInfo box = ObjectInfo::defaultObject();
    box.name = strName;
    box.pose = strPose;
    box.pixelXmin = box.xmin = QString::number(iXmin);
    box.pixelYmin = box.ymin = QString::number(iYmin);
    box.pixelXmax = box.xmax = QString::number(iXmax);
    box.pixelYmax = box.ymax = QString::number(iYmax);
    box.pixelCoordsValid = true;
    return box;
}

QString boxText(const ObjectInfo &box)
{
    return QStringLiteral("%1/%2(%3,%4,%5,%6)")
        .arg(box.name, box.pose, box.pixelXmin, box.pixelYmin, box.pixelXmax, box.pixelYmax);
}

QStringList boxTexts(const draftStore::Draft &draft)
{
    QStringList texts;
    for (const ObjectInfo &box : draft.boxes)
        texts << boxText(box);
    return texts;
}

draftStore::Draft twoBoxes()
{
    draftStore::Draft draft;
    draft.iWidth = 640;
    draft.iHeight = 480;
    draft.boxes << pixelBox(QStringLiteral("汽车"), 10, 20, 110, 220, QStringLiteral("Left"))
                << pixelBox(QStringLiteral("行人"), 300, 40, 360, 200);
    return draft;
}

} // namespace

// The drafts of unfiled edits: one file per picture, kept in memory at once and written in
// one step after a pause, read back by a later run, removed when the picture is filed.
class tst_draftstore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSandbox> m_sandbox;

    QString draftFolder() const { return m_sandbox->filePath(QStringLiteral("data/drafts")); }

private slots:
    void init()
    {
        m_sandbox.reset(new TestSandbox);
        ConfigFixture::write(*m_sandbox, 0);
        resetStoresForTest();
    }

    void cleanup() { m_sandbox.reset(); }

    // One picture, one draft file; pictures differing only in folder spelling share it, any
    // other difference does not.
    void eachPictureHasItsOwnFile_data()
    {
        QTest::addColumn<QString>("otherFolder");
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<bool>("same");
        QTest::newRow("same picture") << "/pics/day 1" << "a.jpg" << true;
        QTest::newRow("folder spelt with a trailing slash and a dot") << "/pics/./day 1/" << "a.jpg" << true;
        QTest::newRow("name in other letter case") << "/pics/day 1" << "a.JPG" << false;
        QTest::newRow("other folder") << "/pics/day 2" << "a.jpg" << false;
        QTest::newRow("other name") << "/pics/day 1" << "b.jpg" << false;
    }

    void eachPictureHasItsOwnFile()
    {
        QFETCH(QString, otherFolder);
        QFETCH(QString, otherName);
        QFETCH(bool, same);
        draftStore store(draftFolder());
        const QString strFile = store.filePath(QStringLiteral("/pics/day 1"), QStringLiteral("a.jpg"));
        QCOMPARE(QFileInfo(strFile).absolutePath(), draftFolder());
        QVERIFY(QFileInfo(strFile).fileName().endsWith(QStringLiteral("_a.xml")));
        QCOMPARE(store.filePath(otherFolder, otherName) == strFile, same);
    }

    // Kept in memory at once, on disk after flush (the debounce timer's work), read back by a
    // store of a later run with names, attributes and picture pixels as they were.
    void keptThenWrittenThenReadBack()
    {
        const QString strFolder = m_sandbox->filePath(QStringLiteral("pics"));
        const QString strOther = m_sandbox->filePath(QStringLiteral("other"));
        const draftStore::Draft draft = twoBoxes();
        {
            draftStore store(draftFolder());
            QSignalSpy changed(&store, &draftStore::draftsChanged);
            QVERIFY(!store.contains(strFolder, QStringLiteral("a.jpg")));
            store.put(strFolder, QStringLiteral("a.jpg"), draft);
            QCOMPARE(changed.count(), 1);
            QVERIFY(store.contains(strFolder, QStringLiteral("a.jpg")));
            QVERIFY(!store.contains(strOther, QStringLiteral("a.jpg")));
            QVERIFY(store.hasPending());
            // Not on disk before the pause is over.
            QVERIFY(!QFileInfo::exists(store.filePath(strFolder, QStringLiteral("a.jpg"))));
            draftStore::Draft fromMemory;
            QVERIFY(store.load(strFolder, QStringLiteral("a.jpg"), &fromMemory));
            QCOMPARE(boxTexts(fromMemory), boxTexts(draft));
            // A second change of the same picture is no new draft.
            store.put(strFolder, QStringLiteral("a.jpg"), draft);
            QCOMPARE(changed.count(), 1);
            QVERIFY(store.flush());
            QVERIFY(!store.hasPending());
            QVERIFY(QFileInfo::exists(store.filePath(strFolder, QStringLiteral("a.jpg"))));
        }
        // Nothing but the draft files in the drafts folder, nothing anywhere else.
        QCOMPARE(QDir(draftFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QVERIFY(!QFileInfo::exists(m_sandbox->filePath(QStringLiteral("results"))));

        draftStore later(draftFolder());
        QCOMPARE(later.count(), 1);
        QVERIFY(later.contains(strFolder, QStringLiteral("a.jpg")));
        draftStore::Draft read;
        QVERIFY(later.load(strFolder, QStringLiteral("a.jpg"), &read));
        QCOMPARE(read.iWidth, 640);
        QCOMPARE(read.iHeight, 480);
        QCOMPARE(boxTexts(read), boxTexts(draft));
        QVERIFY(read.boxes.at(0).pixelCoordsValid);
        QVERIFY(!later.load(strOther, QStringLiteral("a.jpg"), &read));
    }

    // The destructor writes what is still pending (a quit right after an edit).
    void pendingDraftWrittenOnTheWayOut()
    {
        const QString strFolder = m_sandbox->filePath(QStringLiteral("pics"));
        QString strFile;
        {
            draftStore store(draftFolder());
            store.put(strFolder, QStringLiteral("a.jpg"), twoBoxes());
            strFile = store.filePath(strFolder, QStringLiteral("a.jpg"));
        }
        QVERIFY(QFileInfo::exists(strFile));
    }

    // Filed: memory and file go at once, pending or not.
    void removedWithItsFile_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << true;
        QTest::newRow("still pending") << false;
    }

    void removedWithItsFile()
    {
        QFETCH(bool, written);
        const QString strFolder = m_sandbox->filePath(QStringLiteral("pics"));
        draftStore store(draftFolder());
        store.put(strFolder, QStringLiteral("a.jpg"), twoBoxes());
        store.put(strFolder, QStringLiteral("b.jpg"), twoBoxes());
        if (written)
            QVERIFY(store.flush());
        QSignalSpy changed(&store, &draftStore::draftsChanged);
        store.remove(strFolder, QStringLiteral("a.jpg"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!store.contains(strFolder, QStringLiteral("a.jpg")));
        draftStore::Draft draft;
        QVERIFY(!store.load(strFolder, QStringLiteral("a.jpg"), &draft));
        QVERIFY(store.flush());
        QVERIFY(!QFileInfo::exists(store.filePath(strFolder, QStringLiteral("a.jpg"))));
        QVERIFY(QFileInfo::exists(store.filePath(strFolder, QStringLiteral("b.jpg"))));
        // Removing what is not there tells nobody.
        store.remove(strFolder, QStringLiteral("a.jpg"));
        QCOMPARE(changed.count(), 1);
    }

    // A draft that cannot be written stays in memory and pending, and is logged; a draft file
    // that cannot be read is logged and kept.
    void failuresLoseNothing()
    {
        const QString strFolder = m_sandbox->filePath(QStringLiteral("pics"));
        // A file where the drafts folder should be.
        QVERIFY(m_sandbox->writeFile(QStringLiteral("data/drafts"), "not a folder"));
        {
            LogCapture log;
            draftStore store(draftFolder());
            store.put(strFolder, QStringLiteral("a.jpg"), twoBoxes());
            QVERIFY(!store.flush());
            QVERIFY(store.hasPending());
            QVERIFY(log.containsPart(QStringLiteral("draftStore cannot")));
            draftStore::Draft draft;
            QVERIFY(store.load(strFolder, QStringLiteral("a.jpg"), &draft));
            QCOMPARE(draft.boxes.size(), 2);
            // The folder can be made again: the next flush writes it.
            QVERIFY(QFile::remove(draftFolder()));
            QVERIFY(store.flush());
            QVERIFY(QFileInfo::exists(store.filePath(strFolder, QStringLiteral("a.jpg"))));
        }
        draftStore writer(draftFolder());
        const QString strBad = writer.filePath(strFolder, QStringLiteral("a.jpg"));
        QVERIFY(m_sandbox->writeFile(strBad, "<annotation><object>"));
        LogCapture log;
        draftStore reader(draftFolder());
        draftStore::Draft draft;
        QVERIFY(!reader.load(strFolder, QStringLiteral("a.jpg"), &draft));
        QVERIFY(log.containsPart(QStringLiteral("draftStore cannot read draft")));
        QCOMPARE(m_sandbox->readFile(strBad), QByteArray("<annotation><object>"));
    }
};

QTEST_GUILESS_MAIN(tst_draftstore)
#include "tst_draftstore.moc"
