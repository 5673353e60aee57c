#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" and "today" (log files, counter dates, result folders,
// journal dates). Tests pin it to a fixed moment to exercise day roll-over.
QDateTime appNow();
QDate appToday();
void pinClock(const QDateTime &dateTime);
void unpinClock();
