#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "core/objectinfo.h"

class QTimer;

// The boxes of pictures edited but not filed yet, one draft per picture, so that no edit is
// lost to a picture change, a list filter, a quit or a crash. A draft is kept in memory at
// once and written to its own VOC file under the drafts folder (normally
// <app folder>/data/drafts) shortly after the last change (debounced, replaced in one step).
// A draft file is named after the picture's absolute folder and file name (a hash of both,
// then the name), never lies under results/ and never enters the journal. The picture's
// <filename> inside a draft file is the draft's own name.
class draftStore : public QObject
{
    Q_OBJECT
public:
    // One picture's unfiled boxes: the picture size they were drawn on and the boxes with
    // their in-memory names and attributes; the picture-pixel edges are in pixelXmin...
    // (pixelCoordsValid set), and xmin... hold the same texts.
    struct Draft
    {
        int iWidth = 0;
        int iHeight = 0;
        QList<ObjectInfo> boxes;
    };

    static constexpr int kDebounceMs = 500;

    // Lists the drafts already in strFolder (made when the first draft is written).
    explicit draftStore(const QString &strFolder, QObject *parent = nullptr);
    // Writes what is still pending.
    ~draftStore() override;

    QString folder() const { return m_strFolder; }
    // The draft file of a picture (whether it exists or not).
    QString filePath(const QString &strPicFolder, const QString &strPicName) const;
    bool contains(const QString &strPicFolder, const QString &strPicName) const;
    int count() const { return m_keys.size(); }

    // Keeps the draft in memory now; its file follows after kDebounceMs without a new change.
    void put(const QString &strPicFolder, const QString &strPicName, const Draft &draft);
    // The picture's draft, from memory or else from its file; false when it has none or its
    // file cannot be read (logged; the file stays).
    bool load(const QString &strPicFolder, const QString &strPicName, Draft *pDraft);
    // Forgets the draft and removes its file at once (the picture was filed).
    void remove(const QString &strPicFolder, const QString &strPicName);
    // Writes every pending draft now; false when one could not be written (it stays pending).
    bool flush();
    bool hasPending() const { return !m_pending.isEmpty(); }

signals:
    // A picture got or lost its draft.
    void draftsChanged();

private:
    static QString keyOf(const QString &strPicFolder, const QString &strPicName);
    bool writeDraft(const QString &strKey, const Draft &draft);

    QString m_strFolder;
    // Pictures that have a draft (in memory or on disk), by key (the draft file's name).
    QSet<QString> m_keys;
    QHash<QString, Draft> m_memory;
    QSet<QString> m_pending;
    QTimer *m_pTimer;
};
