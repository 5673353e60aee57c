/*
 * Builds the self-deleting wait dialog on messageDialog's title strip and message label, adding an
 * animation and a progress line. holdOpenFor records the worker and sets the busy flag. While the
 * dialog is busy, closeEvent ignores closes, reject returns early and Escape is swallowed. finish
 * waits for the recorded worker unless it is called from that worker's own thread, then clears the
 * flag and closes, which with WA_DeleteOnClose deletes the dialog.
 */
#include "ui/xmlwaitdialog.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QThread>
#include <QVBoxLayout>

xmlWaitDialog::xmlWaitDialog(QWidget *parent)
    : messageDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);

    auto *pLayout = new QVBoxLayout(this);
    // Equal side margins centre a 332-pixel column within kWidth, and the two labels are 322
    // pixels wide inside it.
    pLayout->setContentsMargins((kWidth - 332) / 2, 0, (kWidth - 332) / 2, 6);
    pLayout->setSpacing(2);

    QWidget *pTitleStrip = makeTitleStrip(QStringLiteral(" rozo"));

    auto *pMovieRow = new QHBoxLayout;
    m_pMovieLabel = new QLabel(this);
    m_pMovie = new QMovie(QStringLiteral(":/resource/images/wait.gif"), QByteArray(), this);
    if (!m_pMovie->isValid())
        qDebug() << "xmlWaitDialog cannot load the animation" << m_pMovie->fileName();
    m_pMovieLabel->setMovie(m_pMovie);
    m_pMovie->start();
    pMovieRow->addStretch();
    pMovieRow->addWidget(m_pMovieLabel);
    pMovieRow->addStretch();

    m_pMessageLabel->setText(QStringLiteral("xml后处理中,请稍后......"));
    m_pMessageLabel->setFixedWidth(322);

    // Empty until the worker reports its first picture.
    m_pProgressLabel = new QLabel(this);
    m_pProgressLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pProgressLabel->setAlignment(Qt::AlignCenter);
    m_pProgressLabel->setFixedWidth(322);

    auto *pEmptyRow = new QHBoxLayout;
    pEmptyRow->addStretch();
    pEmptyRow->addStretch();

    pLayout->addWidget(pTitleStrip);
    pLayout->addLayout(pMovieRow);
    pLayout->addWidget(m_pMessageLabel, 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pProgressLabel, 0, Qt::AlignHCenter);
    pLayout->addLayout(pEmptyRow);
}

QString xmlWaitDialog::progressText() const
{
    return m_pProgressLabel->text();
}

void xmlWaitDialog::onProgress(int iDone, int iTotal)
{
    m_pProgressLabel->setText(QStringLiteral("%1/%2").arg(iDone).arg(iTotal));
}

void xmlWaitDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    messageDialog::keyPressEvent(event);
}

void xmlWaitDialog::holdOpenFor(QThread *pWorker)
{
    m_pWorker = pWorker;
    m_bBusy = true;
}

void xmlWaitDialog::finish()
{
    // Waiting on the current thread would deadlock, so a finish called from the worker itself
    // skips the wait. A QPointer that has turned null because the thread object was deleted also
    // skips it.
    if (m_pWorker && m_pWorker != QThread::currentThread())
        m_pWorker->wait();
    m_bBusy = false;
    close();
}

void xmlWaitDialog::closeEvent(QCloseEvent *event)
{
    if (m_bBusy) {
        qDebug("xmlWaitDialog: close refused while the work runs");
        event->ignore();
        return;
    }
    messageDialog::closeEvent(event);
}

void xmlWaitDialog::reject()
{
    if (m_bBusy)
        return;
    messageDialog::reject();
}
