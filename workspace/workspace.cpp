/*
 * Owns one instance of each store and service and publishes them through the process-wide pointers
 * while it lives. The constructor points each global at its member once all members are built. The
 * destructor clears a global only if it still points at this workspace's member, so a replacement
 * set meanwhile survives.
 */
#include "workspace/workspace.h"

#include "batch/picoperate.h"
#include "batch/pictruncate.h"
#include "config/initcategorymergexml.h"
#include "config/initcategorypropertyxml.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"

namespace {
// Compares addresses only, so a pointer already cleared or aimed elsewhere is left untouched.
template <typename T>
void clearIfOurs(T *&pGlobal, const std::unique_ptr<T> &member)
{
    if (pGlobal == member.get())
        pGlobal = nullptr;
}
}

Workspace::Workspace()
    : m_pPictureList(new initPictureListXml)
    , m_pCategoryProperty(new initCategoryPropertyXml)
    , m_pFeatureProperty(new initFeaturePropertyXml)
    , m_pCategoryMerge(new initCategoryMergeXml)
    , m_pSystemConfig(new initSystemConfigXml)
    , m_pOperate(new picOperate)
    , m_pTruncate(new picTruncate)
{
    // The body runs only after every member is built, so a throwing member constructor leaves the
    // globals as they were.
    gPictureListXml = m_pPictureList.get();
    gCategoryPropertyXml = m_pCategoryProperty.get();
    gFeaturePropertyXml = m_pFeatureProperty.get();
    gCategoryMergeXml = m_pCategoryMerge.get();
    gSystemConfigXml = m_pSystemConfig.get();
    gPicOperate = m_pOperate.get();
    gPicTruncate = m_pTruncate.get();
}

Workspace::~Workspace()
{
    // The body runs before the members are destroyed, so no global still aimed here is left
    // pointing at a deleted object.
    clearIfOurs(gPicTruncate, m_pTruncate);
    clearIfOurs(gPicOperate, m_pOperate);
    clearIfOurs(gSystemConfigXml, m_pSystemConfig);
    clearIfOurs(gCategoryMergeXml, m_pCategoryMerge);
    clearIfOurs(gFeaturePropertyXml, m_pFeatureProperty);
    clearIfOurs(gCategoryPropertyXml, m_pCategoryProperty);
    clearIfOurs(gPictureListXml, m_pPictureList);
    // Members die in reverse order of their building: the services before the stores.
}

QStringList Workspace::unreadableFiles() const
{
    QStringList files;
    // Same checks as unreadableStoreFiles(), but against this workspace's own members rather than
    // the globals, which may point elsewhere.
    if (!m_pPictureList->unreadableError().isEmpty())
        files.append(m_pPictureList->unreadableError());
    if (!m_pSystemConfig->unreadableError().isEmpty())
        files.append(m_pSystemConfig->unreadableError());
    return files;
}
