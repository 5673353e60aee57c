#pragma once

#include <QModelIndex>
#include <QString>
#include <QTableView>

// The picture list's table: a plain table view over pictureListModel with the row and cell
// vocabulary of a table widget (row count, current row, a cell's text), so callers need not
// go through the model for the common questions.
class fileTableView : public QTableView
{
    Q_OBJECT
public:
    explicit fileTableView(QWidget *parent = nullptr);
    ~fileTableView() override;

    int rowCount() const;
    int columnCount() const;
    // The row of the current index, -1 for none.
    int currentRow() const;
    // Makes (iRow, iColumn) current and selects its row; (-1, -1) clears the current cell.
    void setCurrentCell(int iRow, int iColumn);
    // The index of a cell (invalid outside the table) and its text.
    QModelIndex cell(int iRow, int iColumn) const;
    QString text(int iRow, int iColumn) const;
};
