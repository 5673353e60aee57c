#include "tests/support/logcapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex gCaptureMutex;
QStringList gCaptured;

void captureHandler(QtMsgType, const QMessageLogContext &, const QString &strText)
{
    QMutexLocker lock(&gCaptureMutex);
    gCaptured.append(strText);
}
}

LogCapture::LogCapture()
{
    clear();
    m_previous = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::messages() const
{
    QMutexLocker lock(&gCaptureMutex);
    return gCaptured;
}

bool LogCapture::contains(const QString &strText) const
{
    return messages().contains(strText);
}

bool LogCapture::containsPart(const QString &strPart) const
{
    for (const QString &strMessage : messages()) {
        if (strMessage.contains(strPart))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&gCaptureMutex);
    gCaptured.clear();
}
