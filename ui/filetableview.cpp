/*
 * Answers table-widget style questions by forwarding to the model and the selection model, giving
 * 0, an invalid index or empty text when no model is set.
 */
#include "ui/filetableview.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

fileTableView::fileTableView(QWidget *parent)
    : QTableView(parent)
{
}

fileTableView::~fileTableView() = default;

int fileTableView::rowCount() const
{
    return model() ? model()->rowCount() : 0;
}

int fileTableView::columnCount() const
{
    return model() ? model()->columnCount() : 0;
}

int fileTableView::currentRow() const
{
    return currentIndex().row();
}

void fileTableView::setCurrentCell(int iRow, int iColumn)
{
    // Without a selection model there is no current cell to change.
    if (!selectionModel())
        return;
    const QModelIndex target = cell(iRow, iColumn);
    // An invalid target, such as (-1, -1) or a row past the end, clears the selection and the
    // current index instead.
    if (!target.isValid()) {
        selectionModel()->clear();
        return;
    }
    // The Rows flag widens the selection from the target cell to its whole row.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex fileTableView::cell(int iRow, int iColumn) const
{
    return model() ? model()->index(iRow, iColumn) : QModelIndex();
}

QString fileTableView::text(int iRow, int iColumn) const
{
    return cell(iRow, iColumn).data().toString();
}
