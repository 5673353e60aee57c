#pragma once

#include <QString>

class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// The widget half of the common functions: the table and table-item factories every list of
// the interface uses, and the three ways of telling the operator something. The messages go
// through modalSeam's messageHook when one is set, so nothing blocks under test. Called from
// another thread, a message is shown on the interface thread without waiting.
class commonWidgetFunc
{
public:
    // A bare table: no vertical header, no editing, no focus, no frame, no grid, no scroll bars,
    // single selection of whole rows or single cells, header sections stretched to the width.
    static QTableWidget *makeTable(int iRows, int iColumns, int iRowHeight, bool bAlternating, bool bHeaderShown,
                                   QWidget *pParent, bool bWholeRows);
    // The same look and behaviour for a table view whose rows come from a model.
    static void setUpTable(QTableView *pTable, int iRowHeight, bool bAlternating, bool bHeaderShown, bool bWholeRows);
    // An item with the text, centred horizontally and vertically.
    static QTableWidgetItem *makeTableItem(const QString &strText);

    // Self-closing notice (infoMessage): shown without waiting, gone after 1.5 s.
    static void showNotice(const QString &strText);
    // Modal message (AboutMessageBox); returns when the operator closed it.
    static void showMessage(const QString &strText);
    // Modal message that ends the process with exit code 0 when accepted.
    static void showExitMessage(const QString &strText);
};
