#pragma once

#include <QStringList>

// The way to the stores while code still reaches them through process-wide pointers.
// createStores() creates the desktop's annotation document and, when the program has built
// no Workspace (a test, a benchmark), a process-held one against the current appFolder().
// Stores that exist already are kept.
void createStores();

// "<path>: <reason>" for each store file that exists but could not be read (the journal,
// its log, the system configuration). Such a store refuses every write; a program that
// gets any line here stops before it files anything and names them.
QStringList unreadableStoreFiles();

// Deletes the process-held workspace and the annotation document and creates them afresh
// against the current appFolder(). For tests, after they have set up a sandbox application
// folder.
void resetStoresForTest();
