#pragma once

#include <QPointer>
#include <QString>

#include "ui/messagedialog.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QMovie;
class QThread;

// The modal wait dialog a batch command holds open while its worker runs: the animation,
// the command's message and how many pictures are done out of how many. It has no
// buttons; only the main window closes it, and it deletes itself on closing. While its work
// runs it refuses every close (the window manager's close button, Alt+F4, Escape, close()):
// closing it would unblock the main window while the worker still uses the shared stores.
class xmlWaitDialog : public messageDialog
{
    Q_OBJECT
public:
    explicit xmlWaitDialog(QWidget *parent = nullptr);

    QString progressText() const;
    QMovie *movie() const { return m_pMovie; }

    // Busy until finish(): every close is refused meanwhile.
    void setBusy(bool bBusy) { m_bBusy = bBusy; }
    bool isBusy() const { return m_bBusy; }
    // The dialog stays open at least until this worker thread has ended.
    void holdOpenFor(QThread *pWorker);
    // The work reported its end: waits for the worker thread (if any) to return, which it
    // is about to, and closes the dialog.
    void finish();

public slots:
    // Worker progress: iDone of iTotal pictures handled.
    void onProgress(int iDone, int iTotal);
    // Refused while busy.
    void reject() override;

protected:
    // Escape would close the dialog while the worker still runs; only the owner closes it.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_pMovieLabel;
    QLabel *m_pProgressLabel;
    QMovie *m_pMovie;
    bool m_bBusy = false;
    QPointer<QThread> m_pWorker;
};
