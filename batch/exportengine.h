#pragma once

#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// What one export run did. Counts of things left out are reported, never hidden.
struct ExportResult
{
    QString strError;         // nothing was written: why (no pairs found, OUT not usable)
    int iPictures = 0;        // pictures written
    int iBoxes = 0;           // boxes written
    int iClipped = 0;         // boxes written after clipping to the picture
    int iLinked = 0;          // pictures placed as hard links (the rest are copies)
    int iSkippedPictures = 0; // pairs left out: no labels file or picture, unreadable, not placed
    int iSkippedBoxes = 0;    // boxes left out: nothing of them inside the picture
    QMap<QString, int> unknownCategories; // category names not in the list -> boxes skipped
    QStringList problems;     // one line per picture or box left out
    QStringList linkedFolders; // folders under ROOT that are links: not followed

    bool complete() const { return iSkippedPictures == 0 && iSkippedBoxes == 0 && unknownCategories.isEmpty(); }
};

// A box in the pixel grid of its picture: left/top edge inclusive, right/bottom exclusive
// (0-based continuous coordinates, as COCO and YOLO count).
struct ExportBox
{
    int iLeft = 0;
    int iTop = 0;
    int iRight = 0;
    int iBottom = 0;

    int width() const { return iRight - iLeft; }
    int height() const { return iBottom - iTop; }
};

// Turns the post-processed tree (<folder>/process/labels/<name>.xml with
// <folder>/process/pictures/<name>.jpg) into the layouts training code reads:
//  - Coco: OUT/annotations.json (images, annotations, categories) and OUT/images/;
//  - Yolo: OUT/images/, OUT/labels/<name>.txt ("class cx cy w h", normalised, six decimals)
//    and OUT/data.yaml.
// Categories are numbered by their position in the category list (COCO ids from 1, YOLO
// classes from 0); a box whose category is not in the list is reported and skipped.
// Pictures are hard-linked into OUT/images where the file system allows, else copied; a name
// met twice gets "_2", "_3"... OUT must be missing or empty, and neither inside ROOT nor
// holding it (compared as canonical paths): an export inside the tree would be read back as
// input, or deleted, by later runs. A tree in which post-processing has not finished (a
// staging folder, commonFunc::postProcessStagingName(), is left in it) is refused: its
// output may be old in one folder and missing in the next. Linked folders are not followed.
// GUI-free; vocdesk-batch calls run().
class exportEngine
{
public:
    enum Format { Coco, Yolo };
    using ProgressFunction = std::function<void(int iDone, int iTotal, const QString &strPicture)>;

    exportEngine(Format format, const QStringList &categories);

    void setProgressFunction(ProgressFunction progress) { m_progress = std::move(progress); }
    ExportResult run(const QString &strRoot, const QString &strOut);

    // The category list of this configuration: the tags of the feature category file in its
    // order, then the tags of the merge groups not among them (post-processing writes those
    // when merging is on), in the merge file's order. Needs the stores (createStores()).
    static QStringList configuredCategories();

    // VOC's box: pixels numbered from 1, both edges inclusive, so pixel n covers [n-1, n).
    // Left/top edge = xmin - 1, ymin - 1; right/bottom edge = xmax, ymax; then clipped to
    // 0..width and 0..height. False when nothing of the box is inside the picture.
    static bool convertVocBox(int iXmin, int iYmin, int iXmax, int iYmax, int iWidth, int iHeight,
                              ExportBox &box, bool &bClipped);
    // A YOLO label line: class, centre and size divided by the picture size, six decimals.
    static QString yoloLine(int iClass, const ExportBox &box, int iWidth, int iHeight);

private:
    struct Pair
    {
        QString strPicture;
        QString strLabels;
    };

    QList<Pair> findPairs(const QString &strRoot, ExportResult &result) const;
    // Why ROOT and OUT cannot be used together, or empty.
    static QString placeProblem(const QString &strRoot, const QString &strOut);
    // The staging folders an unfinished post-processing run left in ROOT.
    static QStringList unfinishedFolders(const QString &strRoot);
    QString uniqueName(const QString &strName);
    bool exportPicture(const Pair &pair, const QString &strOut, ExportResult &result);
    bool writeCoco(const QString &strOut, ExportResult &result) const;
    bool writeYoloClasses(const QString &strOut, ExportResult &result) const;

    Format m_format;
    QStringList m_categories;
    ProgressFunction m_progress;
    QSet<QString> m_takenNames; // lower-cased, so names stay apart on any file system
    QJsonArray m_images;
    QJsonArray m_annotations;
};
