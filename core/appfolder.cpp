/*
 * Decides and holds the application folder. chooseAppFolder() tries --app-dir, then
 * VOCDESK_APP_DIR, then a per-user data folder when shipped data sits beside the executable, then
 * the executable's folder, and checks that the result is a folder. applyAppFolderChoice() feeds it
 * the process's own inputs and, on success, stores the folder as the override that appFolder()
 * returns under a mutex. seedShippedData() runs after that, and writeToLog() writes the choice and
 * its preparation lines once logging is set up.
 */
#include "core/appfolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include "core/dataseeder.h"

namespace {
QMutex gFolderMutex;
QString gOverride;

QString cleanAbsolute(const QString &strPath)
{
    // Separators are made "/" first; a relative path is resolved against the current working
    // folder, then "." and ".." are folded.
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(strPath)).absoluteFilePath());
}

QString userDataFolder(const AppFolderInputs &inputs)
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const QString strBase = QDir::isAbsolutePath(inputs.strXdgDataHome)
                                ? inputs.strXdgDataHome
                                : inputs.strHome + QStringLiteral("/.local/share");
    // E.g. XDG_DATA_HOME unset and HOME "/home/u" give "/home/u/.local/share/vocdesk";
    // XDG_DATA_HOME "/d" gives "/d/vocdesk".
    return QDir::cleanPath(strBase + QStringLiteral("/vocdesk"));
}

bool isUsableHome(const QString &strHome)
{
    // Cleaned first, so "//" also counts as "/" and is refused.
    return !strHome.isEmpty() && QDir::cleanPath(strHome) != QStringLiteral("/");
}

QString noHomeText()
{
    return QStringLiteral("no application folder: HOME is not set (or is \"/\"); give one with --app-dir DIR "
                          "or the environment variable VOCDESK_APP_DIR, or set HOME");
}

QString sourceText(AppFolderSource source)
{
    switch (source) {
    case AppFolderSource::Explicit:
        return QStringLiteral("chosen with --app-dir");
    case AppFolderSource::Environment:
        return QStringLiteral("chosen with VOCDESK_APP_DIR");
    case AppFolderSource::UserData:
        return QStringLiteral("installed program: $XDG_DATA_HOME/vocdesk");
    case AppFolderSource::Executable:
        break;
    }
    return QStringLiteral("the executable's folder");
}
}

QString appFolder()
{
    {
        QMutexLocker lock(&gFolderMutex);
        // Read under the lock, but the executable's folder is asked for outside it.
        if (!gOverride.isEmpty())
            return gOverride;
    }
    return QCoreApplication::applicationDirPath();
}

void setAppFolderOverride(const QString &strFolder)
{
    QMutexLocker lock(&gFolderMutex);
    // Stored cleaned with "/" separators; an empty argument leaves it empty, which appFolder()
    // treats as no override.
    gOverride = QDir::cleanPath(QDir::fromNativeSeparators(strFolder));
}

void clearAppFolderOverride()
{
    QMutexLocker lock(&gFolderMutex);
    gOverride.clear();
}

AppFolderInputs AppFolderInputs::currentInputs(const QString &strExplicit)
{
    AppFolderInputs inputs;
    inputs.strExplicit = strExplicit;
    inputs.strEnvironment = qEnvironmentVariable("VOCDESK_APP_DIR");
    inputs.strExecutableDir = QCoreApplication::applicationDirPath();
    inputs.strXdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
#ifdef Q_OS_WIN
    inputs.strHome = QDir::homePath();
#else
    // As set: QDir::homePath() answers "/" for a missing HOME, which is no one's home.
    inputs.strHome = qEnvironmentVariable("HOME");
#endif
    return inputs;
}

QString AppFolderChoice::description() const
{
    // E.g. "app folder: /x (chosen with --app-dir)", plus the shipped data folder when there is
    // one.
    QString strText = QStringLiteral("app folder: %1 (%2)").arg(strFolder, sourceText(source));
    if (!strShippedData.isEmpty())
        strText += QStringLiteral(", shipped data: ") + strShippedData;
    return strText;
}

void AppFolderChoice::writeToLog() const
{
    qDebug().noquote() << description();
    for (const QString &strLine : logLines)
        qDebug().noquote() << strLine;
}

QString shippedDataFolder(const QString &strExecutableDir)
{
    // The executable's folder of an installed layout is a bin folder, so "../share/vocdesk/data"
    // is resolved from it; cleanPath folds the "..".
    const QString strShipped = QDir::cleanPath(strExecutableDir + QStringLiteral("/../share/vocdesk/data"));
    return QFileInfo(strShipped).isDir() ? strShipped : QString();
}

AppFolderChoice chooseAppFolder(const AppFolderInputs &inputs)
{
    AppFolderChoice choice;
    // Computed before any branch so that description() and seedShippedData() see it even when
    // --app-dir or the environment picks the folder.
    choice.strShippedData = shippedDataFolder(inputs.strExecutableDir);
    if (!inputs.strExplicit.isEmpty()) {
        choice.source = AppFolderSource::Explicit;
        choice.strFolder = cleanAbsolute(inputs.strExplicit);
    } else if (!inputs.strEnvironment.isEmpty()) {
        choice.source = AppFolderSource::Environment;
        choice.strFolder = cleanAbsolute(inputs.strEnvironment);
    } else if (!choice.strShippedData.isEmpty()) {
        choice.source = AppFolderSource::UserData;
        // A service or "env -i" without HOME would get a second, empty journal and counter
        // under "/.local/share": everything would be filed again there.
        if (!isUsableHome(inputs.strHome)) {
            choice.strError = noHomeText();
            return choice;
        }
        choice.strFolder = userDataFolder(inputs);
        // Only this branch creates a folder; mkpath also succeeds when it already exists.
        if (!QDir().mkpath(choice.strFolder)) {
            choice.strError = QStringLiteral("cannot make the application folder: ") + choice.strFolder;
            return choice;
        }
    } else {
        choice.source = AppFolderSource::Executable;
        // Not made absolute: it comes from the running executable's own path.
        choice.strFolder = QDir::cleanPath(inputs.strExecutableDir);
    }

    // A folder named explicitly is never made: a mistyped name must not start an empty store.
    if (!QFileInfo(choice.strFolder).isDir()) {
        choice.strError = QStringLiteral("the application folder does not exist: ") + choice.strFolder;
        return choice;
    }
    // Reaches here only when the folder exists, so strError is empty and ok() is true.
    return choice;
}

void AppFolderChoice::seedShippedData()
{
    // Nothing to copy after a failed choice or for a build folder without shipped data.
    if (!ok() || strShippedData.isEmpty())
        return;
    // Appends rather than replaces, so earlier preparation lines are kept.
    logLines += dataSeeder::seed(strShippedData, strFolder + QStringLiteral("/data")).lines;
}

AppFolderChoice applyAppFolderChoice(const QString &strExplicit)
{
    const AppFolderChoice choice = chooseAppFolder(AppFolderInputs::currentInputs(strExplicit));
    // A failed choice leaves any earlier override as it was.
    if (choice.ok())
        setAppFolderOverride(choice.strFolder);
    return choice;
}

QString appDirArgument(const QStringList &arguments)
{
    const QString strOption = QStringLiteral("--app-dir");
    for (int i = 0; i < arguments.size(); ++i) {
        // The first form found wins; "--app-dir" as the last argument has no value and is passed
        // over.
        if (arguments.at(i) == strOption && i + 1 < arguments.size())
            return arguments.at(i + 1);
        // "--app-dir=/y" gives "/y"; "--app-dir=" gives an empty string, which callers read as
        // absent.
        if (arguments.at(i).startsWith(strOption + QLatin1Char('=')))
            return arguments.at(i).mid(strOption.size() + 1);
    }
    return QString();
}
