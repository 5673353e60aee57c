/*
 * Replaces files and folders so that a reader sees either the old or the new content. write and
 * copy share replace. For Synced it goes through QSaveFile; otherwise it writes a temporary file
 * beside the target and renames it over the target. copy streams the source in 1 MiB chunks and
 * then compares sizes. placeNoReplace, swapFolder and syncFolder use platform calls: hard links or
 * renameat2 on POSIX systems, MoveFileExW on Windows. One process-wide observer, set through
 * setSyncObserver, hears each folder that syncFolder flushed.
 */
#include "core/replacefile.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif


#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {
const qint64 kChunk = 1 << 20;

replaceFile::SyncObserver &syncObserver()
{
    // A function-local static exists before its first use, whatever order static initialisation
    // runs in.
    static replaceFile::SyncObserver observer;
    return observer;
}

// Streams source (or data when source is null) into device; false on a short write.
bool fill(QFileDevice &device, QFile *pSource, const QByteArray &data, QString *pError)
{
    // With no source, the whole buffer goes out in one write, and a partial write counts as
    // failure.
    if (!pSource) {
        if (device.write(data) == data.size())
            return true;
        *pError = device.errorString();
        return false;
    }
    while (!pSource->atEnd()) {
        const QByteArray chunk = pSource->read(kChunk);
        // An empty read while atEnd is still false is a read error, not the end of the file.
        if (chunk.isEmpty()) {
            *pError = pSource->errorString();
            return false;
        }
        if (device.write(chunk) != chunk.size()) {
            *pError = device.errorString();
            return false;
        }
    }
    return true;
}

bool renameOver(const QString &strFrom, const QString &strTo)
{
#ifdef Q_OS_WIN
    // MOVEFILE_REPLACE_EXISTING lets the move replace an existing target, as rename does on POSIX
    // systems.
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strFrom).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strTo).utf16()),
                       MOVEFILE_REPLACE_EXISTING)
        != 0;
#else
    return std::rename(QFile::encodeName(strFrom).constData(), QFile::encodeName(strTo).constData()) == 0;
#endif
}

bool replace(const QString &strPath, QFile *pSource, const QByteArray &data, replaceFile::Durability durability,
             QString *pError)
{
    QString strError;
    // Errors go to a local string when the caller passes none, so every branch below can set one.
    QString &error = pError ? *pError : strError;
    if (durability == replaceFile::Synced) {
        QSaveFile file(strPath);
        if (!file.open(QIODevice::WriteOnly)) {
            error = file.errorString();
            return false;
        }
        // Flushed first: commit() does not notice a failed flush, and would put a cut file in place.
        if (!fill(file, pSource, data, &error) || !file.flush()) {
            // fill may already have set an error; only a failed flush needs the file's own text.
            if (error.isEmpty())
                error = file.errorString();
            // cancelWriting discards the temporary file, so the target keeps its old content.
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) {
            error = file.errorString();
            return false;
        }
        return true;
    }

    const QFileInfo target(strPath);
    // A folder at the path is refused before any temporary file is made.
    if (target.isDir()) {
        error = QStringLiteral("a folder is in the way");
        return false;
    }
    // The temporary name is the target's with six characters added; a name already near the
    // file system's limit (255 bytes) takes a short one in the same folder instead, so a long
    // picture name does not fail for its temporary file.
    const bool bLongName = QFile::encodeName(target.fileName()).size() > 240;
    QTemporaryFile file(target.absolutePath() + QLatin1Char('/')
                        + (bLongName ? QStringLiteral(".replace") : target.fileName()) + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        error = file.errorString();
        return false;
    }
    // A temporary file is private to its owner; the result gets the old file's permissions
    // or those of an ordinary new file.
    file.setPermissions(target.exists() ? target.permissions()
                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
    if (!fill(file, pSource, data, &error) || !file.flush()) {
        if (error.isEmpty())
            error = file.errorString();
        // Auto-remove is still on, so the QTemporaryFile destructor deletes the partial temporary
        // file.
        return false;
    }
    file.close();
    if (!renameOver(file.fileName(), strPath)) {
        error = QStringLiteral("cannot rename the new file into place");
        return false;
    }
    // The file now lives at strPath. Turning auto-remove off stops the destructor from acting on
    // the temporary name.
    file.setAutoRemove(false);
    return true;
}
}

bool replaceFile::write(const QString &strPath, const QByteArray &data, Durability durability, QString *pError)
{
    return replace(strPath, nullptr, data, durability, pError);
}

bool replaceFile::copy(const QString &strSource, const QString &strTarget, Durability durability, QString *pError)
{
    QFile source(strSource);
    if (!source.open(QIODevice::ReadOnly)) {
        if (pError)
            *pError = source.errorString();
        return false;
    }
    if (!replace(strTarget, &source, QByteArray(), durability, pError))
        return false;
    // The target has already been replaced when this runs. The size check catches a source that
    // changed size during the copy or was not read to its end.
    if (QFileInfo(strTarget).size() != source.size()) {
        if (pError)
            *pError = QStringLiteral("the copy does not have the source's size");
        return false;
    }
    return true;
}

replaceFile::Placement replaceFile::placeNoReplace(const QString &strFrom, const QString &strTo, QString *pError)
{
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strFrom).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strTo).utf16()), 0))
        return Placed;
    const DWORD iError = GetLastError();
    if (iError == ERROR_ALREADY_EXISTS || iError == ERROR_FILE_EXISTS)
        return Exists;
    if (pError)
        *pError = QStringLiteral("cannot move the file into place (error %1)").arg(iError);
    return Failed;
#else
    const QByteArray from = QFile::encodeName(strFrom);
    const QByteArray to = QFile::encodeName(strTo);
    // link fails with EEXIST when the target exists, so nothing is overwritten. On success both
    // names refer to the file and strFrom stays in place.
    if (::link(from.constData(), to.constData()) == 0)
        return Placed;
    int iError = errno;
    if (iError == EEXIST)
        return Exists;
#ifdef RENAME_NOREPLACE
    // File systems without hard links (FAT, some network shares).
    if (iError == EPERM || iError == EOPNOTSUPP || iError == ENOSYS || iError == EMLINK) {
        // renameat2 with RENAME_NOREPLACE moves strFrom instead of linking it, and it still
        // refuses an existing target.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return Placed;
        iError = errno;
        if (iError == EEXIST)
            return Exists;
    }
#endif
    if (pError)
        *pError = QString::fromLocal8Bit(std::strerror(iError));
    return Failed;
#endif
}

bool replaceFile::isSameFile(const QString &strFirst, const QString &strSecond)
{
#ifdef Q_OS_WIN
    Q_UNUSED(strFirst)
    Q_UNUSED(strSecond)
    return false;
#else
    struct stat first;
    struct stat second;
    if (::lstat(QFile::encodeName(strFirst).constData(), &first) != 0
        || ::lstat(QFile::encodeName(strSecond).constData(), &second) != 0)
        return false;
    // Same device and inode mean the same file. lstat does not follow links, so a link and its
    // target differ. The result is false when either path cannot be examined.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#endif
}

namespace {
// 1: exchanged; 0: the system cannot exchange here; -1: failed.
int exchangePaths(const QString &strFirst, const QString &strSecond, QString *pError)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    // glibc's renameat2 (stdio.h with _GNU_SOURCE).
    if (::renameat2(AT_FDCWD, QFile::encodeName(strFirst).constData(), AT_FDCWD,
                    QFile::encodeName(strSecond).constData(), RENAME_EXCHANGE)
        == 0)
        return 1;
    // These errors mean the kernel or the file system has no exchange; the caller then falls back
    // to two renames.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return 0;
    if (pError)
        *pError = QString::fromLocal8Bit(std::strerror(errno));
    return -1;
#else
    Q_UNUSED(strFirst)
    Q_UNUSED(strSecond)
    Q_UNUSED(pError)
    return 0;
#endif
}

// rename() that neither follows nor replaces: a folder or link at strTo makes it fail.
bool renamePath(const QString &strFrom, const QString &strTo, QString *pError)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strFrom).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(strTo).utf16()), 0)
        != 0)
        return true;
    if (pError)
        *pError = QStringLiteral("cannot rename %1 to %2").arg(strFrom, strTo);
    return false;
#else
    if (std::rename(QFile::encodeName(strFrom).constData(), QFile::encodeName(strTo).constData()) == 0)
        return true;
    if (pError)
        *pError = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}
}

bool replaceFile::swapFolder(const QString &strNew, const QString &strTarget, QString *pError)
{
    const QFileInfo target(strTarget);
    // Nothing is at the target, not even a dangling link, so a plain rename places the new folder.
    if (!target.exists() && !target.isSymLink())
        return renamePath(strNew, strTarget, pError);
    // After an exchange the old folder sits at strNew's path.
    const int iExchanged = exchangePaths(strNew, strTarget, pError);
    if (iExchanged != 0)
        return iExchanged > 0;
    // Without exchange the old folder moves aside first, for example "tmp" to "tmp.old". For a
    // moment strTarget is then missing.
    const QString strAside = strNew + QStringLiteral(".old");
    if (!renamePath(strTarget, strAside, pError))
        return false;
    if (renamePath(strNew, strTarget, pError))
        return true;
    // The old folder goes back, so the place is never left empty by a failure.
    renamePath(strAside, strTarget, nullptr);
    return false;
}

bool replaceFile::syncFolder(const QString &strFolder)
{
#ifdef Q_OS_WIN
    // NTFS journals its folder entries with the file's own flush.
    Q_UNUSED(strFolder)
    return true;
#else
    // O_DIRECTORY makes the open fail on anything but a folder. fsync on the folder makes its
    // entries, such as new names and renames, durable.
    const int fd = ::open(QFile::encodeName(strFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    ::close(fd);
    // The observer hears only successful syncs, with the cleaned path.
    if (bSynced && syncObserver())
        syncObserver()(QDir::cleanPath(strFolder));
    return bSynced;
#endif
}

void replaceFile::setSyncObserver(SyncObserver observer)
{
    // Replaces any earlier observer for the whole process.
    syncObserver() = std::move(observer);
}
