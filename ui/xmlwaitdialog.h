#pragma once

#include <QString>

#include "ui/messagedialog.h"

class QKeyEvent;
class QLabel;
class QMovie;

// The modal wait dialog a batch command holds open while its worker runs: the animation,
// the command's message and how many pictures are done out of how many. It has no
// buttons; only the main window closes it, and it deletes itself on closing.
class xmlWaitDialog : public messageDialog
{
    Q_OBJECT
public:
    explicit xmlWaitDialog(QWidget *parent = nullptr);

    QString progressText() const;
    QMovie *movie() const { return m_pMovie; }

public slots:
    // Worker progress: iDone of iTotal pictures handled.
    void onProgress(int iDone, int iTotal);

protected:
    // Escape would close the dialog while the worker still runs; only the owner closes it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_pMovieLabel;
    QLabel *m_pProgressLabel;
    QMovie *m_pMovie;
};
