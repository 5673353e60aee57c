#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/modalseam.h"

// Stands in for the operator at the modal seam in GUI tests (header only: modalSeam lives in
// the ui library, which the support library does not link). While it exists every message is
// recorded instead of shown, and the folder chooser answers strFolder; when strCaption is set,
// a chooser with another caption gets "wrong caption" instead, so a wrong caption fails the
// test. The seam is reset on construction and on destruction.
class SeamRecorder
{
public:
    struct Message
    {
        modalSeam::MessageKind kind;
        QString strText;
    };

    explicit SeamRecorder(const QString &strCaption = QString())
    {
        modalSeam &seam = modalSeam::instance();
        seam.reset();
        seam.messageHook = [this](modalSeam::MessageKind kind, const QString &strText) {
            messages.append({kind, strText});
            return true;
        };
        seam.folderHook = [this, strCaption](QWidget *, const QString &strAsked, const QString &) {
            return strCaption.isEmpty() || strAsked == strCaption ? strFolder : QStringLiteral("wrong caption");
        };
    }
    ~SeamRecorder() { modalSeam::instance().reset(); }
    SeamRecorder(const SeamRecorder &) = delete;
    SeamRecorder &operator=(const SeamRecorder &) = delete;

    // The texts of the recorded messages of one kind, or of every kind but that one.
    QStringList texts(modalSeam::MessageKind kind, bool bOthers = false) const
    {
        QStringList result;
        for (const Message &message : messages) {
            if ((message.kind == kind) != bOthers)
                result.append(message.strText);
        }
        return result;
    }

    QList<Message> messages;
    QString strFolder;
};
