/*
 * Collects the text of every Qt message into one process-wide list while a LogCapture lives. The
 * constructor empties the list before installing the handler, and the destructor puts back the
 * handler it replaced. Workers append and tests read under the same mutex, and messages() hands
 * out a copy, so callers never hold the lock while they search.
 */
#include "tests/support/logcapture.h"

#include <mutex>

namespace {
// A standard mutex: workers log from several threads, and the thread sanitizer sees it.
std::mutex gCaptureMutex;
QStringList gCaptured;

void captureHandler(QtMsgType, const QMessageLogContext &, const QString &strText)
{
    std::lock_guard<std::mutex> lock(gCaptureMutex);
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
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    return gCaptured;
}

bool LogCapture::contains(const QString &strText) const
{
    // An exact match on a copy of the list; containsPart below matches any substring instead.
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
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gCaptured.clear();
}
