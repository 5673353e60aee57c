/*
 * Builds log lines and appends them to the day's file. logMessageHandler turns the level word, the
 * timestamp, the text and the caller's source position into one UTF-8 line. It appends that line
 * under one process-wide mutex, opening and closing the file for each message.
 */
#include "core/logwriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>

#include "core/appclock.h"
#include "core/appfolder.h"

namespace {
QMutex gLogMutex;
}

QString logLevelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug");
    case QtWarningMsg: return QStringLiteral("Warning");
    case QtCriticalMsg: return QStringLiteral("Critical");
    case QtFatalMsg: return QStringLiteral("Fatal");
    case QtInfoMsg: return QStringLiteral("Info");
    }
    // Reached only for a value outside the listed cases; it gives an empty word.
    return QString();
}

QString logTimeStamp(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // Fields are not zero-padded: a time of 9:05:03.007 gives "9:5:3 7".
    return QStringLiteral("%1-%2-%3 %4:%5:%6 %7")
        .arg(date.year()).arg(date.month()).arg(date.day())
        .arg(time.hour()).arg(time.minute()).arg(time.second()).arg(time.msec());
}

QString logFilePath(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    return appFolder() + QStringLiteral("/log/%1_%2_%3.txt").arg(date.year()).arg(date.month()).arg(date.day());
}

QString logLine(QtMsgType type, const QMessageLogContext &context, const QString &strText,
                const QDateTime &dateTime)
{
    // Built piecewise: a message text holding "%1" must stay as it is.
    return logLevelWord(type) + QStringLiteral(", ") + logTimeStamp(dateTime) + QStringLiteral(", ") + strText
        + QStringLiteral(", ") + QString::fromUtf8(context.file ? context.file : "") + QStringLiteral(", ")
        + QString::number(context.line) + QStringLiteral(", ")
        + QString::fromUtf8(context.function ? context.function : "") + QLatin1Char('\n');
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &strText)
{
    // The time is taken once, so the line's timestamp and the file it lands in agree, even across
    // midnight.
    const QDateTime now = appNow();
    const QByteArray line = logLine(type, context, strText, now).toUtf8();
    {
        QMutexLocker lock(&gLogMutex);
        QFile file(logFilePath(now));
        // When the file cannot be opened, for example because the log folder is missing, the
        // message is dropped without any report.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(line);
            file.flush();
            file.close();
        }
    }
    // Aborting only after the lock's scope has closed means the fatal line is already written and
    // flushed.
    if (type == QtFatalMsg)
        std::abort();
}

bool ensureFolder(const QString &strPath)
{
    if (QFileInfo(strPath).isDir())
        return true;
    // mkdir makes a single level, so it fails when the parent is missing or when a non-folder
    // already sits at the path.
    return QDir().mkdir(strPath);
}
