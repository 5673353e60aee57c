#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVector>

#include <functional>

#include "core/pictureinfo.h"

// The rows of the picture list: three columns (labelled mark, picture file name, annotation
// file name) over the shown records, row k standing for the k-th shown record. The records
// belong to the picture list; the model keeps only their places, so a folder of 100,000
// pictures costs one index per row and no item objects. With no rows set it shows a few
// blank rows (empty names), as the empty list does. Texts are centred; column 0 answers
// fileMarkDelegate::markRole with the record's journaled flag and fileMarkDelegate::draftRole
// with whether the picture has a draft (asked of the draft check, when one is set).
class pictureListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit pictureListModel(int iBlankRows, QObject *parent = nullptr);
    ~pictureListModel() override;

    // Shows the records at the given places of records (which must outlive the rows).
    void setRows(const QList<PictureInfo *> *pRecords, QVector<int> rows);
    // The record shown in iRow, or nullptr (a blank row, or no such row).
    PictureInfo *recordAt(int iRow) const;
    // Place in the record list of the record shown in iRow, or -1.
    int recordIndexAt(int iRow) const;
    // The record of iRow changed (its mark): repaints the row.
    void rowChanged(int iRow);
    // The row showing pRecord, or -1.
    int rowOf(const PictureInfo *pRecord) const;
    // Tells whether a record's picture has a draft; repaint with marksChanged() when that changes.
    void setDraftCheck(std::function<bool(const PictureInfo &)> check);
    void marksChanged();
    // Rows that stand for a record (the blank rows of an empty list do not).
    int recordRowCount() const { return m_pRecords ? m_rows.size() : 0; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int iSection, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const int m_iBlankRows;
    const QList<PictureInfo *> *m_pRecords = nullptr;
    QVector<int> m_rows;
    std::function<bool(const PictureInfo &)> m_draftCheck;
};
