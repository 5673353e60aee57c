/*
 * Keeps the process-wide stores behind global pointers. createStores fills only the pointers that
 * are still null, unreadableStoreFiles gathers the read failures of the picture list and system
 * configuration stores, and resetStoresForTest deletes every store and calls createStores again.
 */
#include "core/stores.h"

#include "annotation/initsignpicturexml.h"
#include "config/initcategorymergexml.h"
#include "config/initcategorypropertyxml.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"

void createStores()
{
    if (!gPictureListXml)
        gPictureListXml = new initPictureListXml;
    if (!gCategoryPropertyXml)
        gCategoryPropertyXml = new initCategoryPropertyXml;
    if (!gFeaturePropertyXml)
        gFeaturePropertyXml = new initFeaturePropertyXml;
    if (!gCategoryMergeXml)
        gCategoryMergeXml = new initCategoryMergeXml;
    if (!gSignPictureXml)
        gSignPictureXml = new initSignPictureXml;
    if (!gSystemConfigXml)
        gSystemConfigXml = new initSystemConfigXml;
}

QStringList unreadableStoreFiles()
{
    QStringList files;
    // A store not yet created adds nothing; a created one adds its unreadableError text only when
    // it is not empty.
    if (gPictureListXml && !gPictureListXml->unreadableError().isEmpty())
        files.append(gPictureListXml->unreadableError());
    if (gSystemConfigXml && !gSystemConfigXml->unreadableError().isEmpty())
        files.append(gSystemConfigXml->unreadableError());
    return files;
}

void resetStoresForTest()
{
    // Stores are deleted in the reverse of their creation order, and each pointer is nulled so
    // that createStores builds it afresh instead of keeping a freed one.
    delete gSystemConfigXml;
    gSystemConfigXml = nullptr;
    delete gSignPictureXml;
    gSignPictureXml = nullptr;
    delete gCategoryMergeXml;
    gCategoryMergeXml = nullptr;
    delete gFeaturePropertyXml;
    gFeaturePropertyXml = nullptr;
    delete gCategoryPropertyXml;
    gCategoryPropertyXml = nullptr;
    delete gPictureListXml;
    gPictureListXml = nullptr;
    createStores();
}
