#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every message text while it lives (the previous message handler is put back
// on destruction). One capture at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages() const;
    // Whether some message is exactly strText.
    bool contains(const QString &strText) const;
    // Whether some message contains strPart.
    bool containsPart(const QString &strPart) const;
    void clear();

private:
    QtMessageHandler m_previous;
};
