#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces a file in one step: the new content goes into a temporary file beside the
// target, which is then renamed over it, so a reader or a crash sees the old file or the
// new one, never a cut one. Synced writes also flush the data to the disk before the
// rename (QSaveFile), which survives a power cut but costs milliseconds per file; the
// post-processing outputs, which every run regenerates, are written unsynced.
class replaceFile
{
public:
    enum Durability { Synced, Unsynced };

    // pError receives the reason of a failure.
    static bool write(const QString &strPath, const QByteArray &data, Durability durability, QString *pError);
    // Copies strSource over strTarget; true when the copy has the source's size.
    static bool copy(const QString &strSource, const QString &strTarget, Durability durability, QString *pError);
    // What placeNoReplace did.
    enum Placement { Placed, Exists, Failed };
    // Gives the file strFrom the name strTo as well, in one step that never replaces an
    // existing strTo (link(); where the file system has no hard links, a rename with
    // RENAME_NOREPLACE, which takes the name strFrom away). Exists when strTo is there
    // already: nothing changed. pError receives the reason of a failure.
    static Placement placeNoReplace(const QString &strFrom, const QString &strTo, QString *pError);
    // Whether both names lead to one and the same file (device and inode); false when either
    // is missing.
    static bool isSameFile(const QString &strFirst, const QString &strSecond);
    // Puts the folder strNew in the place of strTarget. When strTarget exists, the two are
    // exchanged in one step where the system can (Linux: renameat2 RENAME_EXCHANGE), so a
    // reader or a kill sees the old folder or the new one, never neither; the old one then
    // lies at strNew. Elsewhere the old one is first renamed to strNew + ".old". A link in
    // strTarget's place is moved as a link, never followed. pError receives the reason.
    static bool swapFolder(const QString &strNew, const QString &strTarget, QString *pError);
    // Forces the folder's own entries (names made, renamed or removed in it) to the disk: a
    // synced file is only safe from a power cut once the entry naming it is on disk too.
    static bool syncFolder(const QString &strFolder);

    // Seam for tests: called with the folder after each successful syncFolder (the moment a
    // rename became durable); none in the programs.
    using SyncObserver = std::function<void(const QString &strFolder)>;
    static void setSyncObserver(SyncObserver observer);
};
