/*
 * Checks replaceFile, which puts new content in a file's or folder's place in one step. It covers
 * write and copy under both durabilities, a long file name, swapFolder with no old folder, an old
 * folder or an old link, and syncFolder. The durability rows are shared by calling durability_data
 * from each _data slot. After every failure the tests check that the old content is still there.
 * They also list the folder to confirm that no other entry was left behind.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "core/replacefile.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testsandbox.h"

// One-step file replacement, synced and unsynced: content, permissions, failures that
// leave the old file whole and no temporary file behind.
class tst_replacefile : public QObject
{
    Q_OBJECT

private:
    // Lists files, folders and hidden entries alike, without "." and "..", so a leftover temporary
    // file counts however it is named.
    static QStringList folderEntries(const TestSandbox &sandbox, const QString &strFolder)
    {
        return QDir(sandbox.filePath(strFolder)).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void durability_data()
    {
        QTest::addColumn<int>("durability");
        QTest::newRow("synced") << int(replaceFile::Synced);
        QTest::newRow("unsynced") << int(replaceFile::Unsynced);
    }

    void writeReplacesAndKeepsPermissions_data() { durability_data(); }
    void writeReplacesAndKeepsPermissions()
    {
        QFETCH(int, durability);
        TestSandbox sandbox;
        // The name holds Chinese characters and a space, so it must pass through unchanged.
        const QString strPath = sandbox.filePath(QStringLiteral("f/中文 a.xml"));
        QString strError;
        // The folder "f" does not exist yet, so the write must fail and fill strError.
        QVERIFY(!replaceFile::write(strPath, "x", replaceFile::Durability(durability), &strError));
        QVERIFY(!strError.isEmpty());
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("f"))));
        QVERIFY(replaceFile::write(strPath, "first", replaceFile::Durability(durability), &strError));
        QCOMPARE(sandbox.readFile(strPath), QByteArray("first"));
        // A newly created file must be readable by others.
        QVERIFY(QFileInfo(strPath).permissions() & QFileDevice::ReadOther);
        QFile::setPermissions(strPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(replaceFile::write(strPath, "second", replaceFile::Durability(durability), &strError));
        QCOMPARE(sandbox.readFile(strPath), QByteArray("second"));
        // After the owner-only change, replacing the file must keep it owner-only: ReadOwner stays
        // and ReadOther does not come back.
        QCOMPARE(QFileInfo(strPath).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadOwner),
                 QFileDevice::Permissions(QFileDevice::ReadOwner));
        QCOMPARE(folderEntries(sandbox, QStringLiteral("f")), QStringList(QStringLiteral("中文 a.xml")));
    }

    void failedWriteKeepsTheOldFile_data() { durability_data(); }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, durability);
        TestSandbox sandbox;
        const QString strPath = sandbox.filePath(QStringLiteral("f/a.xml"));
        QVERIFY(sandbox.writeFile(strPath, "old"));
        QString strError;
        {
            // While limit lives a 5000-byte write must fail, and the inner block ends it before
            // the old file is checked.
            FileSizeLimit limit(1000);
            QVERIFY(limit.isActive());
            QVERIFY(!replaceFile::write(strPath, QByteArray(5000, 'n'), replaceFile::Durability(durability), &strError));
        }
        QCOMPARE(sandbox.readFile(strPath), QByteArray("old"));
        QCOMPARE(folderEntries(sandbox, QStringLiteral("f")), QStringList(QStringLiteral("a.xml")));
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("f/dir.xml"))));
        // A folder in the target's place is not replaced: the write fails and the folder is still
        // there.
        QVERIFY(!replaceFile::write(sandbox.filePath(QStringLiteral("f/dir.xml")), "x", replaceFile::Durability(durability), &strError));
        QVERIFY(QFileInfo(sandbox.filePath(QStringLiteral("f/dir.xml"))).isDir());
    }

    void copy_data() { durability_data(); }
    void copy()
    {
        QFETCH(int, durability);
        TestSandbox sandbox;
        // 3 × 1024 × 1024 + 17 = 3145745 bytes, replacing a target that holds the three bytes
        // "old".
        const QByteArray big(3 * 1024 * 1024 + 17, 'b');
        QVERIFY(sandbox.writeFile(QStringLiteral("s/big.jpg"), big));
        QVERIFY(sandbox.writeFile(QStringLiteral("t/big.jpg"), "old"));
        QString strError;
        QVERIFY(replaceFile::copy(sandbox.filePath(QStringLiteral("s/big.jpg")), sandbox.filePath(QStringLiteral("t/big.jpg")),
                                  replaceFile::Durability(durability), &strError));
        QCOMPARE(sandbox.readFile(QStringLiteral("t/big.jpg")), big);
        // A missing source and a folder as source must both fail. The earlier copy must be left as
        // it was, and no dir.jpg may be created.
        QVERIFY(!replaceFile::copy(sandbox.filePath(QStringLiteral("s/none.jpg")), sandbox.filePath(QStringLiteral("t/big.jpg")),
                                   replaceFile::Durability(durability), &strError));
        QVERIFY(!replaceFile::copy(sandbox.filePath(QStringLiteral("s")), sandbox.filePath(QStringLiteral("t/dir.jpg")),
                                   replaceFile::Durability(durability), &strError));
        QCOMPARE(sandbox.readFile(QStringLiteral("t/big.jpg")), big);
        QCOMPARE(folderEntries(sandbox, QStringLiteral("t")), QStringList(QStringLiteral("big.jpg")));
    }

    // Post-processing outputs are named after the pictures: a name near the file system's
    // 255-byte limit must not fail for want of room for the temporary name.
    void unsyncedWriteTakesALongName()
    {
        TestSandbox sandbox;
        // 246 'n' characters plus ".xml" make a 250-byte name, 5 bytes under the limit.
        const QString strName = QString(246, QLatin1Char('n')) + QStringLiteral(".xml");
        const QString strPath = sandbox.filePath(QStringLiteral("f/") + strName);
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("f"))));
        QString strError;
        QVERIFY2(replaceFile::write(strPath, "long", replaceFile::Unsynced, &strError), qPrintable(strError));
        QCOMPARE(sandbox.readFile(strPath), QByteArray("long"));
        // Dropping the last five characters "n.xml" and adding "c.xml" gives a second name of the
        // same 250 bytes.
        QVERIFY2(replaceFile::copy(strPath, strPath.left(strPath.size() - 5) + QStringLiteral("c.xml"), replaceFile::Unsynced,
                                   &strError),
                 qPrintable(strError));
        // Exactly two entries are expected: the written file and the copy, with no temporary file
        // left.
        QCOMPARE(folderEntries(sandbox, QStringLiteral("f")).size(), 2);
    }

    // A new folder takes an old one's place in one step; the old one is kept for the caller
    // to remove (at the new one's name, or beside it where the system cannot exchange); a
    // link in the place is moved as a link, what it points to untouched.
    void swapFolder_data()
    {
        QTest::addColumn<QString>("old");
        QTest::newRow("no old folder") << QString();
        QTest::newRow("old folder") << QStringLiteral("folder");
        QTest::newRow("old link") << QStringLiteral("link");
    }

    void swapFolder()
    {
        QFETCH(QString, old);
        TestSandbox sandbox;
        const QString strNew = sandbox.filePath(QStringLiteral("stage/process"));
        const QString strTarget = sandbox.filePath(QStringLiteral("f/process"));
        QVERIFY(sandbox.writeFile(strNew + QStringLiteral("/labels/new.xml"), "new"));
        QVERIFY(sandbox.writeFile(QStringLiteral("outside/labels/keep.xml"), "keep"));
        QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("f"))));
        // The "no old folder" row leaves only the empty folder "f", so the target does not exist
        // before the swap.
        if (old == QLatin1String("folder"))
            QVERIFY(sandbox.writeFile(strTarget + QStringLiteral("/labels/old.xml"), "old"));
        else if (old == QLatin1String("link"))
            QVERIFY(QFile::link(sandbox.filePath(QStringLiteral("outside")), strTarget));

        QString strError;
        QVERIFY2(replaceFile::swapFolder(strNew, strTarget, &strError), qPrintable(strError));
        // Whatever was there before, the target must now be the new folder itself, holding only
        // new.xml. The folder a link pointed to must still hold keep.xml.
        QVERIFY(!QFileInfo(strTarget).isSymLink());
        QCOMPARE(sandbox.readFile(strTarget + QStringLiteral("/labels/new.xml")), QByteArray("new"));
        QCOMPARE(folderEntries(sandbox, QStringLiteral("f/process/labels")), QStringList(QStringLiteral("new.xml")));
        QCOMPARE(sandbox.readFile(QStringLiteral("outside/labels/keep.xml")), QByteArray("keep"));
        // The old entry may end up at strNew with ".old" added or at strNew itself, and the check
        // looks at whichever exists.
        const QString strOldAt = QFileInfo::exists(strNew + QStringLiteral(".old")) ? strNew + QStringLiteral(".old") : strNew;
        if (old.isEmpty()) {
            // With nothing to displace, the new folder is moved away and its old path is gone.
            QVERIFY(!QFileInfo::exists(strNew));
        } else if (old == QLatin1String("folder")) {
            QCOMPARE(sandbox.readFile(strOldAt + QStringLiteral("/labels/old.xml")), QByteArray("old"));
        } else {
            QVERIFY(QFileInfo(strOldAt).isSymLink());
            // Removing the moved link must leave what it pointed to untouched.
            QVERIFY(QFile::remove(strOldAt));
            QCOMPARE(sandbox.readFile(QStringLiteral("outside/labels/keep.xml")), QByteArray("keep"));
        }

        // Nothing to swap in: refused, the place keeps what it holds.
        QVERIFY(!replaceFile::swapFolder(sandbox.filePath(QStringLiteral("stage/none")), strTarget, &strError));
        QCOMPARE(sandbox.readFile(strTarget + QStringLiteral("/labels/new.xml")), QByteArray("new"));
    }

    // A filing counts only after its folder was forced to the disk, so a folder that cannot
    // be forced must say so rather than pass as done.
    void syncFolderReportsWhatItCouldNotForce()
    {
        TestSandbox sandbox;
        QVERIFY(sandbox.writeFile(QStringLiteral("d/a.jpg"), "a"));
        // An existing folder syncs, while a missing path and a regular file both return false.
        QVERIFY(replaceFile::syncFolder(sandbox.filePath(QStringLiteral("d"))));
        QVERIFY(!replaceFile::syncFolder(sandbox.filePath(QStringLiteral("missing"))));
        QVERIFY(!replaceFile::syncFolder(sandbox.filePath(QStringLiteral("d/a.jpg"))));
    }
};

QTEST_GUILESS_MAIN(tst_replacefile)
#include "tst_replacefile.moc"
