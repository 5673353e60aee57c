#pragma once

#include <QString>
#include <QStringList>

// Fills an application folder's data/ from the data an installed program ships, and brings
// it up to date after a newer package, without ever replacing a file that was changed in the
// folder (by the operator, or by the program itself: counter, settings, journal).
// A manifest in data/ records the content hash of each file as it was copied; a file whose
// content still has that hash was not changed here and may be replaced by a newer shipped one.
// A missing file is copied again. Every write is atomic, so two programs starting at once
// leave whole files.
class dataSeeder
{
public:
    struct Result
    {
        int iCopied = 0;  // files that were missing
        int iUpdated = 0; // unchanged copies replaced by a newer shipped version
        int iKept = 0;    // changed here while the shipped version differs: left alone
        int iFailed = 0;  // could not be read or written
        QStringList lines; // one line per file copied, updated, kept or failed, for the log
    };

    // strShippedData: share/vocdesk/data; strDataFolder: <app folder>/data (made when missing).
    static Result seed(const QString &strShippedData, const QString &strDataFolder);
    // The manifest's file name inside the data folder.
    static QString manifestName();
};
