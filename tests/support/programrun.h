#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One finished run of an external program: exit code (-1 when it crashed or timed out),
// standard output and standard error.
struct ProgramRun
{
    int iExitCode = -1;
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }

    // Runs strProgram to its end (killed after iTimeoutMs). An empty working folder keeps the
    // test's own.
    static ProgramRun run(const QString &strProgram, const QStringList &arguments,
                          const QString &strWorkingDir = QString(), int iTimeoutMs = 120000,
                          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};
