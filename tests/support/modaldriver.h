#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

// For GUI tests that must drive a real modal dialog (header only: it needs QtWidgets, which
// the support library does not link). onNextModal(action) arms a poll that runs the action on
// the next modal widget that opens, from inside that dialog's own event loop; call it just
// before the code that runs the dialog. If the action leaves the dialog open, the dialog is
// rejected after iGiveUpMs so a failing test ends instead of hanging; if no dialog opens within
// iGiveUpMs, the poll stops without acting.
inline void onNextModal(std::function<void(QWidget *)> action, int iGiveUpMs = 10000)
{
    auto *pPoll = new QTimer(qApp);
    pPoll->setInterval(10);
    auto *pWaited = new QElapsedTimer;
    pWaited->start();
    QObject::connect(pPoll, &QObject::destroyed, [pWaited]() { delete pWaited; });
    QObject::connect(pPoll, &QTimer::timeout, pPoll, [pPoll, pWaited, action, iGiveUpMs]() {
        QWidget *pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible()) {
            if (pWaited->hasExpired(iGiveUpMs)) {
                pPoll->stop();
                pPoll->deleteLater();
            }
            return;
        }
        pPoll->stop();
        pPoll->deleteLater();
        QPointer<QWidget> guard(pModal);
        action(pModal);
        QTimer::singleShot(iGiveUpMs, qApp, [guard]() {
            if (guard && guard->isVisible()) {
                qWarning("onNextModal: the dialog stayed open; rejecting it");
                if (auto *pDialog = qobject_cast<QDialog *>(guard.data()))
                    pDialog->reject();
                else
                    guard->close();
            }
        });
    });
    pPoll->start();
}
