#pragma once

#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QString>

#include "config/featureinfo.h"

// The feature categories of data/featureConfig/featureCategory.xml, read once in the
// constructor and never changed afterwards (read-only, so worker threads may read it
// without a lock). Lookups scan in file order, compare exactly, and the first match wins.
// The validity flag is false when the file is missing, malformed, has another root than
// "feature", holds no record, or repeats a name or a tag.
class initFeaturePropertyXml : public QObject
{
    Q_OBJECT
public:
    explicit initFeaturePropertyXml(QObject *parent = nullptr);
    ~initFeaturePropertyXml() override;

    bool isValid() const { return m_bValid; }
    QString filePath() const { return m_strPath; }
    // The records in file order; owned by the store.
    const QList<FeatureInfo *> &featureList() const { return m_featureList; }

    // Colour of the first category called strName; "#FF0000" when none is.
    QString colorByName(const QString &strName) const;
    // Tag of the first category called strName; empty when none is.
    QString tagByName(const QString &strName) const;
    // Display name of the first category tagged strTag; empty when none is.
    QString nameByTag(const QString &strTag) const;
    // For the first category tagged strTag: strFilterArea receives its filterarea and the
    // result tells whether its isFilter is exactly "true". No such category: false, empty area.
    bool filterByTag(const QString &strTag, QString &strFilterArea) const;

    // A box whose tag no category has keeps that tag as its name, so it is shown and written
    // back as it was read (the operator's annotation never loses a box for its tag).
    // Whether some category is called strName.
    bool isKnownName(const QString &strName) const;
    // The display name of strTag, or strTag itself when no category has it.
    QString nameOrTag(const QString &strTag) const;
    // The tag of the category called strName, or strName itself when none is (an unknown tag
    // carried through as its own name).
    QString tagOrName(const QString &strName) const;
    // Neutral colour of a box whose tag no category has.
    static QString unknownTagColor() { return QStringLiteral("#808080"); }

private:
    void load();

    QDomDocument m_doc;
    QString m_strPath;
    QList<FeatureInfo *> m_featureList;
    bool m_bValid = true;
};

extern initFeaturePropertyXml *gFeaturePropertyXml;
