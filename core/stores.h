#pragma once

#include <QStringList>

// The process-wide stores. createStores() creates, in this fixed order, the picture list
// journal, the category property store, the feature category store, the category merge
// store, the annotation document and the system configuration, each reading its file
// under appFolder(), and sets their global pointers. A store that exists already is kept.
void createStores();

// "<path>: <reason>" for each store file that exists but could not be read (the journal,
// its log, the system configuration). Such a store refuses every write; a program that
// gets any line here stops before it files anything and names them.
QStringList unreadableStoreFiles();

// Deletes every store and creates them afresh against the current appFolder(). For tests,
// after they have set up a sandbox application folder.
void resetStoresForTest();
