#pragma once

#include <QString>
#include <QStringList>

// The application folder: every path under data/, log/ and results/ starts here.
// It is the executable's folder unless an override was set (tests, --app-dir, the folder
// chooseAppFolder() picks for an installed program).
QString appFolder();
void setAppFolderOverride(const QString &strFolder);
void clearAppFolderOverride();

// Where the application folder of a run comes from, in the order they are tried.
enum class AppFolderSource {
    Explicit,    // --app-dir DIR
    Environment, // VOCDESK_APP_DIR
    UserData,    // an installed program: $XDG_DATA_HOME/vocdesk
    Executable   // a build folder: the executable's folder, as always
};

// What chooseAppFolder() looks at; the process's own values come from currentInputs().
struct AppFolderInputs
{
    QString strExplicit;        // --app-dir, empty when not given
    QString strEnvironment;     // VOCDESK_APP_DIR, empty when not set
    QString strExecutableDir;   // the folder of the running executable
    QString strXdgDataHome;     // XDG_DATA_HOME as set (used only when absolute)
    QString strHome;            // HOME as set: empty when unset

    static AppFolderInputs currentInputs(const QString &strExplicit);
};

// The outcome: the folder, why it was taken, and what preparing it did (lines for the log,
// which can only be written once the folder is known).
struct AppFolderChoice
{
    QString strFolder;
    AppFolderSource source = AppFolderSource::Executable;
    QString strShippedData; // share/vocdesk/data of an installed program, else empty
    QString strError;       // why no folder could be used; empty on success
    QStringList logLines;

    bool ok() const { return strError.isEmpty(); }
    // For an installed program, fills the folder's data/ from the shipped data (see
    // dataSeeder) and keeps the lines for the log; nothing for a build folder. Called only
    // once the folder's lock is held: a refused start writes nothing.
    void seedShippedData();
    // One line saying which folder is in use and why, for the log.
    QString description() const;
    // The description and the preparation lines as debug messages (once the log is set up).
    void writeToLog() const;
};

// The shipped data of an installed program (<executable folder>/../share/vocdesk/data) when
// that folder exists, else empty: an installed program never writes beside its executable.
QString shippedDataFolder(const QString &strExecutableDir);

// Chooses the folder: --app-dir, else VOCDESK_APP_DIR (both must exist), else for an installed
// program $XDG_DATA_HOME/vocdesk (default ~/.local/share/vocdesk, made when missing), else the
// executable's folder. An installed program without a usable HOME (unset, empty or "/") and
// neither of the first two gets an error naming them: it never guesses a folder. Writes
// nothing into data/ (see seedShippedData). Pure: sets no override.
AppFolderChoice chooseAppFolder(const AppFolderInputs &inputs);
// chooseAppFolder() for this process; on success the override is set to the folder.
AppFolderChoice applyAppFolderChoice(const QString &strExplicit);
// The folder of "--app-dir DIR" or "--app-dir=DIR" among a program's arguments; empty when absent.
QString appDirArgument(const QStringList &arguments);
