#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every modal interaction goes through here: the three operator messages, the folder
// chooser, the colour dialog, the paint program and the process exit of the exit message.
// Tests install hooks so nothing ever blocks in a nested event loop.
class modalSeam
{
public:
    enum class MessageKind { Notice, Message, ExitMessage };

    // When set, replaces the dialog. For ExitMessage the result says whether the
    // operator accepted (ending the program); for the other kinds it is ignored.
    std::function<bool(MessageKind kind, const QString &strText)> messageHook;
    std::function<QString(QWidget *pParent, const QString &strCaption, const QString &strStartFolder)> folderHook;
    std::function<QColor(const QColor &initial, QWidget *pParent)> colorHook;
    // Runs a program to its end (the paint program); returns whether it started.
    std::function<bool(const QString &strProgram, const QStringList &arguments)> runProgramHook;
    // Ends the process (exit message accepted).
    std::function<void(int iCode)> exitHook;

    static modalSeam &instance();
    void reset();

    // Real behaviour unless the matching hook is set.
    static QString chooseFolder(QWidget *pParent, const QString &strCaption, const QString &strStartFolder = QString());
    static QColor chooseColor(const QColor &initial, QWidget *pParent);
    // Starts the program and waits until it ends, in the modal wait dialog (parent
    // pParent) showing strWaitText: the windows keep painting, the operator cannot touch
    // them, and the dialog refuses to close before the program has ended. Returns whether
    // the program started.
    static bool runProgram(const QString &strProgram, const QStringList &arguments, QWidget *pParent,
                           const QString &strWaitText);
    static void exitProcess(int iCode);
};
