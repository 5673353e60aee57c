#pragma once

#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the picture list's labelled mark: the style's check image, 16 x 16, centred in the
// cell, for every item whose markRole data is true; and the draft mark, an orange dot in the
// cell's top-right corner, for every item whose draftRole data is true (the picture has
// unfiled boxes). Painting the marks instead of placing a widget in each cell keeps folders
// of tens of thousands of pictures fast to list.
class fileMarkDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int markRole = Qt::UserRole + 1;
    static constexpr int draftRole = Qt::UserRole + 2;
    static QColor draftColor() { return QColor(0xE6, 0x7E, 0x22); }

    explicit fileMarkDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap m_mark;
};
