#pragma once

#include <QString>
#include <QtGlobal>

class QDateTime;

// Daily log files under <app folder>/log. Each message is one line, appended and
// flushed with the file closed again; writes from several threads are serialised.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &strText);

// The parts of a log line, exposed so the exact format can be checked.
QString logLevelWord(QtMsgType type);
QString logTimeStamp(const QDateTime &dateTime);
QString logFilePath(const QDateTime &dateTime);
QString logLine(QtMsgType type, const QMessageLogContext &context, const QString &strText,
                const QDateTime &dateTime);

// Makes one folder level when none exists there (not a recursive make-path).
bool ensureFolder(const QString &strPath);
