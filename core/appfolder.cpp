#include "core/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex gFolderMutex;
QString gOverride;
}

QString appFolder()
{
    {
        QMutexLocker lock(&gFolderMutex);
        if (!gOverride.isEmpty())
            return gOverride;
    }
    return QCoreApplication::applicationDirPath();
}

void setAppFolderOverride(const QString &strFolder)
{
    QMutexLocker lock(&gFolderMutex);
    gOverride = QDir::cleanPath(QDir::fromNativeSeparators(strFolder));
}

void clearAppFolderOverride()
{
    QMutexLocker lock(&gFolderMutex);
    gOverride.clear();
}
