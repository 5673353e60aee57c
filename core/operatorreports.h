#pragma once

#include <QString>
#include <QStringList>

// Problems the operator must hear about that are found where no window can be shown (a
// configuration file kept aside at load, a journal that cannot be written). Anyone may
// report; the desktop program shows what was reported in a message, vocdesk-batch writes
// it to stderr. Thread-safe.
void reportToOperator(const QString &strText);
// What was reported since the last call, oldest first; the list is emptied.
QStringList takeOperatorReports();
