/*
 * Builds the interface's bare tables and centred items, and shows operator messages in three
 * forms. Each message function first checks whether it runs off the interface thread and, if so,
 * re-posts itself there and returns. On the interface thread it passes the text to modalSeam's
 * messageHook when one is set. Only without a hook does it open a real dialog: a non-modal
 * infoMessage for notices, or a modal AboutMessageBox for messages and exit messages. makeTable
 * creates a QTableWidget and leaves its look to setUpTable, which also serves model-backed views.
 */
#include "ui/commonwidgetfunc.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMetaObject>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QThread>

#include "ui/aboutmessagebox.h"
#include "ui/infomessage.h"
#include "ui/modalseam.h"

namespace {

// Dialogs belong to the interface thread. A message asked for from another thread is handed
// to the interface thread and shown there (the caller does not wait); returns whether it was.
bool handedToGuiThread(void (*pShow)(const QString &), const QString &strText)
{
    QCoreApplication *pApp = QCoreApplication::instance();
    // With no application object there is no interface thread to post to, so the caller shows the
    // message itself, as it does on the interface thread.
    if (!pApp || QThread::currentThread() == pApp->thread())
        return false;
    qDebug("message from a worker thread shown on the interface thread: %s", qUtf8Printable(strText));
    // The lambda holds its own copy of the text and the function pointer, so it outlives the
    // caller's string; the queued call runs in a later pass of the interface thread's event loop.
    QMetaObject::invokeMethod(pApp, [pShow, strText]() { pShow(strText); }, Qt::QueuedConnection);
    return true;
}

} // namespace

QTableWidget *commonWidgetFunc::makeTable(int iRows, int iColumns, int iRowHeight, bool bAlternating,
                                          bool bHeaderShown, QWidget *pParent, bool bWholeRows)
{
    // The table is owned by pParent; with a null parent the caller owns it.
    auto *pTable = new QTableWidget(pParent);
    setUpTable(pTable, iRowHeight, bAlternating, bHeaderShown, bWholeRows);
    pTable->setRowCount(iRows);
    pTable->setColumnCount(iColumns);
    return pTable;
}

void commonWidgetFunc::setUpTable(QTableView *pTable, int iRowHeight, bool bAlternating, bool bHeaderShown,
                                  bool bWholeRows)
{
    pTable->verticalHeader()->setVisible(false);
    pTable->horizontalHeader()->setVisible(bHeaderShown);
    // bWholeRows decides whether a click selects a row or one cell; SingleSelection keeps at most
    // one selected.
    pTable->setSelectionBehavior(bWholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pTable->setFocusPolicy(Qt::NoFocus);
    pTable->setFrameShape(QFrame::NoFrame);
    pTable->setShowGrid(false);
    // Callers that need a scroll bar turn it back on afterwards, as fileWidget does with the
    // vertical one.
    pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header's font-based minimum would otherwise win over a small row height.
    if (pTable->verticalHeader()->minimumSectionSize() > iRowHeight)
        pTable->verticalHeader()->setMinimumSectionSize(iRowHeight);
    // Example: with a row height of 20 and a header minimum of 25, the minimum is first lowered to
    // 20; otherwise every row would stay 25 high.
    pTable->verticalHeader()->setDefaultSectionSize(iRowHeight);
    pTable->setAlternatingRowColors(bAlternating);
    // Callers may set per-section resize modes after this call, and those replace the stretch for
    // their sections.
    pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

QTableWidgetItem *commonWidgetFunc::makeTableItem(const QString &strText)
{
    auto *pItem = new QTableWidgetItem(strText);
    pItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return pItem;
}

void commonWidgetFunc::showNotice(const QString &strText)
{
    // Passing itself lets the queued call re-enter this same function on the interface thread,
    // where the hand-over check returns false and the normal path runs.
    if (handedToGuiThread(&commonWidgetFunc::showNotice, strText))
        return;
    const modalSeam &seam = modalSeam::instance();
    // A set hook takes every message, so no window opens.
    if (seam.messageHook) {
        seam.messageHook(modalSeam::MessageKind::Notice, strText);
        return;
    }
    // The notice has no parent and is shown without waiting; nothing here keeps or deletes it.
    auto *pNotice = new infoMessage;
    pNotice->setMessageText(strText);
    pNotice->show();
}

void commonWidgetFunc::showMessage(const QString &strText)
{
    if (handedToGuiThread(&commonWidgetFunc::showMessage, strText))
        return;
    const modalSeam &seam = modalSeam::instance();
    if (seam.messageHook) {
        seam.messageHook(modalSeam::MessageKind::Message, strText);
        return;
    }
    AboutMessageBox box;
    box.setMessageText(strText);
    // exec blocks in a local event loop until the operator closes the box, which is destroyed when
    // the function returns.
    box.exec();
}

void commonWidgetFunc::showExitMessage(const QString &strText)
{
    // From a worker the exit decision is handed over too; the worker returns at once and cannot
    // know whether the process will end.
    if (handedToGuiThread(&commonWidgetFunc::showExitMessage, strText))
        return;
    const modalSeam &seam = modalSeam::instance();
    bool bAccepted = false;
    if (seam.messageHook) {
        // The hook's return value stands for the operator's answer, so the exit can be accepted or
        // declined without a dialog.
        bAccepted = seam.messageHook(modalSeam::MessageKind::ExitMessage, strText);
    } else {
        AboutMessageBox box;
        box.setMessageText(strText);
        bAccepted = box.exec() == QDialog::Accepted;
    }
    // Declining only returns; the process keeps running.
    if (bAccepted)
        modalSeam::exitProcess(0);
}
