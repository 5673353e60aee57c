#pragma once

#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QString>

#include "config/categorypropertyinfo.h"

// The attribute filter of data/featureConfig/categoryProperty.xml. Keeps the parsed
// document so that a save writes back every node and attribute the file held, with
// only the values changed through setValueByName. Saves are atomic: a failed save
// leaves the previous file whole.
class initCategoryPropertyXml : public QObject
{
    Q_OBJECT
public:
    explicit initCategoryPropertyXml(QObject *parent = nullptr);
    ~initCategoryPropertyXml() override;

    QString filePath() const { return m_strPath; }
    // The records in file order; owned by the store.
    const QList<CategoryPropertyInfo *> &propertyList() const { return m_propertyList; }

    // isFilter of the first record with this name and value; empty when none has them.
    QString isFilterFor(const QString &strName, const QString &strValue) const;
    // value of the first record with this name; empty when none has it.
    QString valueByName(const QString &strName) const;
    // Changes the value of the first record with this name, in memory and in the
    // document; never adds a record. Does not save.
    void setValueByName(const QString &strName, const QString &strValue);
    // True when a record with this name exists.
    bool hasRecord(const QString &strName) const;
    // Appends a record (empty description) to the records and to the document, giving a
    // missing file its `system` root. Refused (false, logged) when the file held another
    // root or could not be read, so such a file is never replaced. Does not save.
    bool addRecord(const QString &strName, const QString &strValue, const QString &strIsFilter);
    // Writes the document to the file; false (and a log line) when it could not be written.
    bool saveXml();

private:
    void load();

    QDomDocument m_doc;
    QString m_strPath;
    QList<CategoryPropertyInfo *> m_propertyList;
    // The file existed but could not be parsed: a save must not replace it with an empty document.
    bool m_bUnreadable = false;
};

extern initCategoryPropertyXml *gCategoryPropertyXml;
