/*
 * Builds the process-wide stores on demand. A function-local static holds a fallback Workspace,
 * which is built only while no picture list pointer is set. The annotation document is created
 * directly, and both can be torn down and rebuilt.
 */
#include "workspace/stores.h"

#include <memory>

#include "annotation/initsignpicturexml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "workspace/workspace.h"

namespace {
// The static is built on first call and destroyed at process exit, when the workspace's destructor
// clears the pointers that still aim at it.
std::unique_ptr<Workspace> &heldWorkspace()
{
    static std::unique_ptr<Workspace> workspace;
    return workspace;
}
}

void createStores()
{
    // A workspace points the store pointers at its own members: none set means none built.
    if (!gPictureListXml)
        heldWorkspace().reset(new Workspace);
    if (!gSignPictureXml)
        gSignPictureXml = new initSignPictureXml;
}

QStringList unreadableStoreFiles()
{
    QStringList files;
    // A store whose pointer is unset is skipped, so before createStores() the list is empty.
    if (gPictureListXml && !gPictureListXml->unreadableError().isEmpty())
        files.append(gPictureListXml->unreadableError());
    if (gSystemConfigXml && !gSystemConfigXml->unreadableError().isEmpty())
        files.append(gSystemConfigXml->unreadableError());
    return files;
}

void resetStoresForTest()
{
    delete gSignPictureXml;
    gSignPictureXml = nullptr;
    // Destroying the held workspace clears the pointers it set, so createStores() below builds a
    // new one. A workspace built elsewhere keeps its pointers and is reused.
    heldWorkspace().reset();
    createStores();
}
