#include "ui/modalseam.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QProcess>

#include <cstdlib>

modalSeam &modalSeam::instance()
{
    static modalSeam seam;
    return seam;
}

void modalSeam::reset()
{
    messageHook = nullptr;
    folderHook = nullptr;
    colorHook = nullptr;
    startProgramHook = nullptr;
    exitHook = nullptr;
}

QString modalSeam::chooseFolder(QWidget *pParent, const QString &strCaption, const QString &strStartFolder)
{
    if (instance().folderHook)
        return instance().folderHook(pParent, strCaption, strStartFolder);
    return QFileDialog::getExistingDirectory(pParent, strCaption, strStartFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

QColor modalSeam::chooseColor(const QColor &initial, QWidget *pParent)
{
    if (instance().colorHook)
        return instance().colorHook(initial, pParent);
    return QColorDialog::getColor(initial, pParent, QString(), QColorDialog::DontUseNativeDialog);
}

bool modalSeam::startProgram(const QString &strProgram, const QStringList &arguments)
{
    if (instance().startProgramHook)
        return instance().startProgramHook(strProgram, arguments);
    return QProcess::startDetached(strProgram, arguments);
}

void modalSeam::exitProcess(int iCode)
{
    if (instance().exitHook) {
        instance().exitHook(iCode);
        return;
    }
    std::exit(iCode);
}
