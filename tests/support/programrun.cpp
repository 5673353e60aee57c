/*
 * Runs an external program to completion and returns its exit code and both output streams as one
 * ProgramRun.
 */
#include "tests/support/programrun.h"

#include <QProcess>

ProgramRun ProgramRun::run(const QString &strProgram, const QStringList &arguments, const QString &strWorkingDir,
                           int iTimeoutMs, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!strWorkingDir.isEmpty())
        process.setWorkingDirectory(strWorkingDir);
    process.start(strProgram, arguments);
    ProgramRun result;
    // When the run outlives the timeout, the process is killed and reaped, and the default result
    // comes back: code -1 and empty output.
    if (!process.waitForFinished(iTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash gives -1 rather than the value exitCode() holds.
    result.iExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
