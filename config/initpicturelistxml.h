#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "config/pictureloginfo.h"

// The journal of filed pictures, data/log/pictureConfig.xml, oldest entry first.
// An entry matches (folder, file name) when the folder is its source or copy folder and
// the name is its source or copy name; the first matching entry in list order wins.
// Lookups go through an index from each (folder, name) pair an entry answers to, to the
// first entry in list order that answers to it, kept in step with every change. Every change rewrites the whole file atomically; after
// an append the journal holds at most 50001 entries (the oldest 1000 go when it is full).
class initPictureListXml : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 50000;
    static constexpr int kTrimCount = 1000;

    explicit initPictureListXml(QObject *parent = nullptr);
    ~initPictureListXml() override;

    QString filePath() const { return m_strPath; }
    // The entries, oldest first; owned by the journal.
    const QList<PictureLogInfo *> &pictureList() const { return m_pictureList; }

    bool containsPicture(const QString &strFolder, const QString &strName) const;
    // Copy folder and name of the first matching entry; both empty when none matches.
    void findNewLocation(const QString &strFolder, const QString &strName, QString &strNewFolder,
                         QString &strNewName) const;
    // Annotation file of the first matching entry's copy: copy folder + "/" + copy name with
    // its last three characters replaced by "xml"; empty when none matches.
    QString newXmlPath(const QString &strFolder, const QString &strName) const;
    // Source folder and name of the first entry whose copy is (strNewFolder, strNewName);
    // both empty when none is.
    void findSourcePicture(const QString &strNewFolder, const QString &strNewName, QString &strFolder,
                           QString &strName) const;
    // Removes the first matching entry, if any, and saves.
    void removePicture(const QString &strFolder, const QString &strName);
    // Records the data model's current picture and its labelled copy (result folder and
    // name) with today's date and saves; does nothing when the picture is recorded already.
    void appendCurrentPicture();

    // Writes the whole journal; false (and a log line) when the file could not be written.
    bool saveXml();

private:
    using Key = QPair<QString, QString>;

    void load();
    PictureLogInfo *firstMatch(const QString &strFolder, const QString &strName) const;
    // Files pInfo, the last entry of the list, under the pairs no earlier entry holds.
    void indexEntry(PictureLogInfo *pInfo);
    // Before pInfo, at iPosition, leaves the list: its pairs go to the next entry that answers to them.
    void unindexEntry(PictureLogInfo *pInfo, int iPosition);
    void rebuildIndex();

    QString m_strPath;
    QList<PictureLogInfo *> m_pictureList;
    // (folder, name) -> the first entry that matches it.
    QHash<Key, PictureLogInfo *> m_index;
};

extern initPictureListXml *gPictureListXml;
