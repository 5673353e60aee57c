/*
 * Collects reports in one mutex-guarded list; taking them swaps the list out, so each report is
 * returned once.
 */
#include "core/operatorreports.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex gReportMutex;
QStringList gReports;
}

void reportToOperator(const QString &strText)
{
    QMutexLocker lock(&gReportMutex);
    gReports.append(strText);
}

QStringList takeOperatorReports()
{
    QMutexLocker lock(&gReportMutex);
    QStringList reports;
    reports.swap(gReports);
    return reports;
}
