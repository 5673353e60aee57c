#include "ui/commonwidgetfunc.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableWidget>
#include <QTableWidgetItem>

#include "ui/aboutmessagebox.h"
#include "ui/infomessage.h"
#include "ui/modalseam.h"

QTableWidget *commonWidgetFunc::makeTable(int iRows, int iColumns, int iRowHeight, bool bAlternating,
                                          bool bHeaderShown, QWidget *pParent, bool bWholeRows)
{
    auto *pTable = new QTableWidget(pParent);
    pTable->verticalHeader()->setVisible(false);
    pTable->horizontalHeader()->setVisible(bHeaderShown);
    pTable->setSelectionBehavior(bWholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pTable->setFocusPolicy(Qt::NoFocus);
    pTable->setFrameShape(QFrame::NoFrame);
    pTable->setShowGrid(false);
    pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header's font-based minimum would otherwise win over a small row height.
    if (pTable->verticalHeader()->minimumSectionSize() > iRowHeight)
        pTable->verticalHeader()->setMinimumSectionSize(iRowHeight);
    pTable->verticalHeader()->setDefaultSectionSize(iRowHeight);
    pTable->setAlternatingRowColors(bAlternating);
    pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pTable->setRowCount(iRows);
    pTable->setColumnCount(iColumns);
    return pTable;
}

QTableWidgetItem *commonWidgetFunc::makeTableItem(const QString &strText)
{
    auto *pItem = new QTableWidgetItem(strText);
    pItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return pItem;
}

void commonWidgetFunc::showNotice(const QString &strText)
{
    const modalSeam &seam = modalSeam::instance();
    if (seam.messageHook) {
        seam.messageHook(modalSeam::MessageKind::Notice, strText);
        return;
    }
    auto *pNotice = new infoMessage;
    pNotice->setMessageText(strText);
    pNotice->show();
}

void commonWidgetFunc::showMessage(const QString &strText)
{
    const modalSeam &seam = modalSeam::instance();
    if (seam.messageHook) {
        seam.messageHook(modalSeam::MessageKind::Message, strText);
        return;
    }
    AboutMessageBox box;
    box.setMessageText(strText);
    box.exec();
}

void commonWidgetFunc::showExitMessage(const QString &strText)
{
    const modalSeam &seam = modalSeam::instance();
    bool bAccepted = false;
    if (seam.messageHook) {
        bAccepted = seam.messageHook(modalSeam::MessageKind::ExitMessage, strText);
    } else {
        AboutMessageBox box;
        box.setMessageText(strText);
        bAccepted = box.exec() == QDialog::Accepted;
    }
    if (bAccepted)
        modalSeam::exitProcess(0);
}
