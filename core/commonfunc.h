#pragma once

#include <QFileInfoList>
#include <QObject>
#include <QString>
#include <QStringList>

struct ObjectInfo;

// The GUI-free utilities every part uses: folder listing, search and removal, the
// conversion between scene units and picture pixels (view and picture size from the data
// model), the post-processing filters (which act only in mode 1 with the system
// configuration's AIUseParm exactly 1) and the coordinate text format. Keeps no state.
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
    // then those of each subfolder except "crop", "process", "贴图" and "移除".
    QFileInfoList findFiles(const QString &strFolder, const QString &strFilter) const;
    // Removes strFolder with its visible content; true when the folder is gone at the end.
    // Parent folders are left alone; links inside are removed, never followed.
    bool removeFolder(const QString &strFolder) const;

    // Scene units <-> picture pixels, per axis. A view or picture size of 0 gives 0.
    int sceneToPixelX(double dX) const;
    int sceneToPixelY(double dY) const;
    double pixelToSceneX(int iX) const;
    double pixelToSceneY(int iY) const;
    // A value <= 0 becomes 1, then a value >= the picture size becomes size - 1.
    void clampPixelX(int &iX) const;
    void clampPixelY(int &iY) const;

    // The merge group tag of strTag in post-processing, else strTag itself.
    QString mergedTagFor(const QString &strTag, int iMode) const;
    // A box under 3 pixels wide or high; in post-processing also a box whose area is below
    // the "W*H" area text (a text without "*" sets no area rule).
    bool isTooSmall(const QString &strArea, int iWidth, int iHeight, int iMode) const;
    // In post-processing: one of the box's four attributes has a value the category
    // property file filters.
    bool isAttributeFiltered(const ObjectInfo &info, int iMode) const;

    // Fixed-point text with 20 decimals, the format of every scene-unit coordinate text.
    static QString numberText(double dValue);

private:
    bool filtersActive(int iMode) const;
};

// The utility object, created during static initialisation.
extern commonFunc *gCommonFunc;
