#include "core/appdatalock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "core/appfolder.h"

namespace {
// A holder writes its process id into the lock file right after making it; a lock file that
// names no process this long after it was made was left by a process killed in between.
const qint64 kUnnamedLockSecs = 10;
}

appDataLock::appDataLock()
    : m_strPath(appFolder() + QStringLiteral("/data/.lock"))
    , m_lock(m_strPath)
{
    // Only the holder's death makes a lock stale: a long batch run keeps its lock.
    m_lock.setStaleLockTime(0);
}

bool appDataLock::tryLock()
{
    if (m_lock.tryLock(0))
        return true;
    qint64 iPid = 0;
    QString strHost;
    QString strApp;
    if (m_lock.error() == QLockFile::LockFailedError && !m_lock.getLockInfo(&iPid, &strHost, &strApp)) {
        // Qt takes over only the lock of a process that has ended, and this one names none:
        // without this every later start would be refused for good.
        const QFileInfo lockFile(m_strPath);
        if (lockFile.exists() && lockFile.lastModified().secsTo(QDateTime::currentDateTime()) > kUnnamedLockSecs
            && QFile::remove(m_strPath) && m_lock.tryLock(0))
            return true;
    }
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        m_lock.getLockInfo(&iPid, &strHost, &strApp);
        m_strError = QStringLiteral("另一个程序正在使用该应用目录（%1，进程 %2），请等待其结束后再试！")
                         .arg(strApp.isEmpty() ? QStringLiteral("?") : strApp)
                         .arg(iPid);
        break;
    default:
        m_strError = QStringLiteral("无法创建应用目录锁文件：") + m_strPath;
        break;
    }
    return false;
}
