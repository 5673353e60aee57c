#pragma once

#include <QLockFile>
#include <QString>

// One writer per application folder: the desktop program and vocdesk-batch each hold this
// lock on <app folder>/data/.lock from start to end, so two processes never keep two
// counters and two journals of one folder in memory. A lock left by a killed process is
// taken over, also one that names no process (killed before it could write its id); a lock
// held by a running one is never broken, however old.
class appDataLock
{
public:
    appDataLock();

    // False when another process holds the lock or the lock file cannot be made (nothing
    // is logged: the caller tells the operator).
    bool tryLock();
    // The operator's explanation of the last failed tryLock.
    QString errorText() const { return m_strError; }
    QString filePath() const { return m_strPath; }

private:
    QString m_strPath;
    QLockFile m_lock;
    QString m_strError;
};
