#pragma once

#include <QList>
#include <QString>

#include "ui/havetitlemovewidget.h"

class QTableWidget;

// The key sheet (F1): a framed window listing every key and mouse gesture of the canvas and
// the picture list. The README's key table lists the same entries.
class keySheet : public haveTitleMoveWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString strKey;
        QString strAction;
    };
    // Every key and gesture, in the order shown.
    static QList<Entry> entries();

    explicit keySheet(QWidget *pParent = nullptr);

    QTableWidget *table() const { return m_pTable; }

private:
    QTableWidget *m_pTable;
};
