/*
 * Returns the pinned moment when pinClock() set a valid one, else the system clock; a mutex guards
 * the pinned value, and unpinClock() makes it invalid again.
 */
#include "core/appclock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex gClockMutex;
QDateTime gPinned;
}

QDateTime appNow()
{
    {
        QMutexLocker lock(&gClockMutex);
        if (gPinned.isValid())
            return gPinned;
    }
    return QDateTime::currentDateTime();
}

QDate appToday()
{
    return appNow().date();
}

void pinClock(const QDateTime &dateTime)
{
    QMutexLocker lock(&gClockMutex);
    gPinned = dateTime;
}

void unpinClock()
{
    QMutexLocker lock(&gClockMutex);
    gPinned = QDateTime();
}
