#pragma once

// The process-wide stores. createStores() creates, in this fixed order, the picture list
// journal, the category property store, the feature category store, the category merge
// store, the annotation document and the system configuration, each reading its file
// under appFolder(), and sets their global pointers. A store that exists already is kept.
void createStores();

// Deletes every store and creates them afresh against the current appFolder(). For tests,
// after they have set up a sandbox application folder.
void resetStoresForTest();
