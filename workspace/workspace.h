#pragma once

#include <QStringList>

#include <memory>

class initCategoryMergeXml;
class initCategoryPropertyXml;
class initFeaturePropertyXml;
class initPictureListXml;
class initSystemConfigXml;
class picOperate;
class picTruncate;

// The stores and services of one application folder: the journal, the category property
// store, the feature category store, the category merge store and the system configuration,
// each read from its file under appFolder() and built in that order, then the folder
// operations (picOperate) and the crop cutter (picTruncate). A program builds one after it
// holds the application folder's lock and before any window exists; it lives until the end.
//
// While the code still reaches them through process-wide pointers, the workspace points
// those at its members when it is built and clears them when it dies (only the ones that
// still point at it).
class Workspace
{
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    initPictureListXml &pictureList() const { return *m_pPictureList; }
    initCategoryPropertyXml &categoryProperty() const { return *m_pCategoryProperty; }
    initFeaturePropertyXml &featureProperty() const { return *m_pFeatureProperty; }
    initCategoryMergeXml &categoryMerge() const { return *m_pCategoryMerge; }
    initSystemConfigXml &systemConfig() const { return *m_pSystemConfig; }
    picOperate &operate() const { return *m_pOperate; }
    picTruncate &truncate() const { return *m_pTruncate; }

    // "<path>: <reason>" for each store file that exists but could not be read (the journal,
    // its log, the system configuration). Such a store refuses every write; a program that
    // gets any line here stops before it files anything and names them.
    QStringList unreadableFiles() const;

private:
    std::unique_ptr<initPictureListXml> m_pPictureList;
    std::unique_ptr<initCategoryPropertyXml> m_pCategoryProperty;
    std::unique_ptr<initFeaturePropertyXml> m_pFeatureProperty;
    std::unique_ptr<initCategoryMergeXml> m_pCategoryMerge;
    std::unique_ptr<initSystemConfigXml> m_pSystemConfig;
    std::unique_ptr<picOperate> m_pOperate;
    std::unique_ptr<picTruncate> m_pTruncate;
};
