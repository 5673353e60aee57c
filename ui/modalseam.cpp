/*
 * Routes each modal interaction through one shared modalSeam. Each static method first checks the
 * matching hook on instance(); when a hook is set, it returns the hook's result and opens nothing.
 * Otherwise it runs the real Qt dialog, the process or the exit. reset clears every hook, so later
 * calls fall back to the real behaviour.
 */
#include "ui/modalseam.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QProcess>

#include "ui/xmlwaitdialog.h"

#include <cstdlib>

modalSeam &modalSeam::instance()
{
    // Created on first use and kept for the whole run; all of its hooks start empty.
    static modalSeam seam;
    return seam;
}

void modalSeam::reset()
{
    messageHook = nullptr;
    folderHook = nullptr;
    colorHook = nullptr;
    runProgramHook = nullptr;
    exitHook = nullptr;
}

QString modalSeam::chooseFolder(QWidget *pParent, const QString &strCaption, const QString &strStartFolder)
{
    if (instance().folderHook)
        return instance().folderHook(pParent, strCaption, strStartFolder);
    // A folder is chosen, but the pictures are listed with their details, so the operator
    // sees what a folder holds before choosing it.
    QFileDialog dialog(pParent, strCaption, strStartFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setNameFilter(QStringLiteral("Images (*.jpg)"));
    dialog.setViewMode(QFileDialog::Detail);
    // Cancel gives an empty string; value(0) also gives one when nothing was selected.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QColor modalSeam::chooseColor(const QColor &initial, QWidget *pParent)
{
    if (instance().colorHook)
        return instance().colorHook(initial, pParent);
    return QColorDialog::getColor(initial, pParent, QString(), QColorDialog::DontUseNativeDialog);
}

bool modalSeam::runProgram(const QString &strProgram, const QStringList &arguments, QWidget *pParent,
                           const QString &strWaitText)
{
    if (instance().runProgramHook)
        return instance().runProgramHook(strProgram, arguments);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(strProgram, arguments);
    // waitForStarted waits up to Qt's default of 30 seconds; a program that cannot start returns
    // false before any dialog is made.
    if (!process.waitForStarted())
        return false;
    auto *pWait = new xmlWaitDialog(pParent);
    pWait->setMessageText(strWaitText);
    pWait->setBusy(true);
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), pWait,
                     &xmlWaitDialog::finish);
    // A program that ended at once has sent its finished signal already.
    if (process.state() == QProcess::NotRunning)
        pWait->finish();
    else
        pWait->exec();
    // The program's exit code and exit status are not looked at, so true only means that it
    // started.
    return true;
}

void modalSeam::exitProcess(int iCode)
{
    // With a hook set, the call returns to its caller instead of ending the process.
    if (instance().exitHook) {
        instance().exitHook(iCode);
        return;
    }
    std::exit(iCode);
}
