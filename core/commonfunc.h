#pragma once

#include <QFileInfoList>
#include <QObject>
#include <QString>
#include <QStringList>

// What a folder search left out and why: nothing is skipped behind the caller's back.
struct FolderSearchReport
{
    QStringList linkedFolders;   // subfolders that are links: never followed
    QStringList unreadableNames; // matching files and folders whose names are not valid in the
                                 // locale's encoding: folder + "/" + escapedName(raw bytes)
};

// The GUI-free utilities every part uses: folder listing, search and removal, and the
// coordinate text format. The conversions between scene units and picture pixels live in
// SceneGeometry (SceneGeometry::fromDataModel() for the view and picture sizes of the data
// model) and the post-processing filters in processRules: one implementation each, the one
// every caller uses. Keeps no state.
class commonFunc : public QObject
{
    Q_OBJECT
public:
    explicit commonFunc(QObject *parent = nullptr);
    ~commonFunc() override;

    // Names of the readable files of strFolder matching strFilter (letter case ignored),
    // sorted by name; empty when the folder cannot be listed.
    QStringList listFiles(const QString &strFolder, const QString &strFilter) const;
    // One pass over strFolder for folders of 100,000 files: for each suffix (".jpg"), the
    // names of the visible files ending in it (letter case ignored), sorted by name as
    // listFiles sorts. Uses only what the directory listing gives (no per-file permission
    // check: a file that cannot be read is reported when it is opened).
    QList<QStringList> listFilesBySuffix(const QString &strFolder, const QStringList &suffixes) const;
    // Depth first: the matching files of strFolder (hidden ones included, links excluded),
    // then those of each subfolder except "crop", "process", "贴图", "移除" and the staging
    // folder of post-processing. A subfolder that is a link is never followed: it may lead out
    // of the tree (and post-processing deletes and writes below the folders it finds).
    // pReport, when given, receives the linked subfolders and the names Qt's listing leaves
    // out because the locale's encoding cannot decode them.
    QFileInfoList findFiles(const QString &strFolder, const QString &strFilter,
                            FolderSearchReport *pReport = nullptr) const;
    // The folders named strName (exactly) in strFolder and in the subfolders findFiles searches.
    QFileInfoList findFolders(const QString &strFolder, const QString &strName,
                              FolderSearchReport *pReport = nullptr) const;
    // The visible files of strFolder ending in one of suffixes (letter case ignored) whose
    // names are not valid in the locale's encoding, as strFolder + "/" + escapedName(raw).
    // Qt's listings drop such names without a word; this reads the folder's raw names.
    // Always empty on Windows, whose file names are Unicode.
    QStringList unreadableFileNames(const QString &strFolder, const QStringList &suffixes) const;
    // Removes strFolder with its visible content; true when the folder is gone at the end.
    // Parent folders are left alone; links inside are removed, never followed, and a
    // strFolder that is itself a link is removed as a link.
    bool removeFolder(const QString &strFolder) const;

    // A raw file name for a log line: printable ASCII as it is, every other byte (and the
    // backslash) as \xHH, so "\xc4\xe3.jpg" names the bytes of a GBK name exactly.
    static QString escapedName(const QByteArray &rawName);
    // The folder a post-processing run builds a folder's new process and crop trees in,
    // beside the old ones, before it swaps them in. Never searched; its presence means a run
    // has not finished there.
    static QString postProcessStagingName();

    // Fixed-point text with 20 decimals, the format of every scene-unit coordinate text.
    static QString numberText(double dValue);

    // A picture's name (or path) without its last four characters, the ".jpg" in whatever
    // letter case: "cam.2026.03.01.jpg" -> "cam.2026.03.01". Only the last dot counts.
    static QString pictureStem(const QString &strPicture);
    // The annotation file that belongs to a picture: pictureStem + ".xml", for a name or a
    // whole path. The one rule that pairs pictures with annotation files everywhere
    // (picture list, filing, post-processing, its clean-up and export).
    static QString annotationNameOf(const QString &strPicture);
};

// The utility object, created during static initialisation.
extern commonFunc *gCommonFunc;
