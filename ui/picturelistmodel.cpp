/*
 * Table model over a borrowed list of picture records. setRows swaps in the list pointer and a
 * vector of indices into it, inside a model reset. Every lookup goes through recordIndexAt, so a
 * row maps to a record only while a list is set. Column 0 carries the two mark roles for the
 * delegate, and columns 1 and 2 carry the names. rowChanged and marksChanged repaint after a
 * record or the draft check changes.
 */
#include "ui/picturelistmodel.h"

#include "ui/filemarkdelegate.h"

pictureListModel::pictureListModel(int iBlankRows, QObject *parent)
    : QAbstractTableModel(parent)
    , m_iBlankRows(iBlankRows)
{
}

pictureListModel::~pictureListModel() = default;

void pictureListModel::setRows(const QList<PictureInfo *> *pRecords, QVector<int> rows)
{
    // The reset brackets both assignments, so views never see the new row count paired with the
    // old list.
    beginResetModel();
    m_pRecords = pRecords;
    m_rows = std::move(rows);
    endResetModel();
}

int pictureListModel::recordIndexAt(int iRow) const
{
    if (!m_pRecords || iRow < 0 || iRow >= m_rows.size())
        return -1;
    return m_rows.at(iRow);
}

PictureInfo *pictureListModel::recordAt(int iRow) const
{
    const int iIndex = recordIndexAt(iRow);
    // value() turns an index past the end of the list into nullptr instead of reading out of
    // range.
    return iIndex < 0 ? nullptr : m_pRecords->value(iIndex, nullptr);
}

void pictureListModel::rowChanged(int iRow)
{
    if (iRow >= 0 && iRow < rowCount())
        emit dataChanged(index(iRow, 0), index(iRow, columnCount() - 1));
}

int pictureListModel::rowOf(const PictureInfo *pRecord) const
{
    if (!m_pRecords || !pRecord)
        return -1;
    // A linear scan over the shown rows, so its cost grows with the row count.
    for (int iRow = 0; iRow < m_rows.size(); ++iRow) {
        if (m_pRecords->value(m_rows.at(iRow), nullptr) == pRecord)
            return iRow;
    }
    return -1;
}

void pictureListModel::setDraftCheck(std::function<bool(const PictureInfo &)> check)
{
    m_draftCheck = std::move(check);
    marksChanged();
}

void pictureListModel::marksChanged()
{
    // Only column 0 and only the draft role are announced, since the names do not depend on the
    // check.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {fileMarkDelegate::draftRole});
}

int pictureListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A set list with an empty rows vector shows zero rows, not the blank rows.
    return m_pRecords ? m_rows.size() : m_iBlankRows;
}

int pictureListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant pictureListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    const PictureInfo *pRecord = recordAt(index.row());
    if (role == fileMarkDelegate::markRole)
        return index.column() == 0 && pRecord && pRecord->bJournaled;
    if (role == fileMarkDelegate::draftRole)
        return index.column() == 0 && pRecord && m_draftCheck && m_draftCheck(*pRecord);
    if (role != Qt::DisplayRole)
        return QVariant();
    // A blank row answers an empty text in column 1 and no value in the other columns.
    if (!pRecord)
        return index.column() == 1 ? QVariant(QString()) : QVariant();
    if (index.column() == 1)
        return pRecord->strPicName;
    if (index.column() == 2)
        return pRecord->strXmlName;
    return QString();
}

QVariant pictureListModel::headerData(int iSection, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(iSection, orientation, role);
    return iSection == 1 ? QStringLiteral("图片名称") : QString();
}
