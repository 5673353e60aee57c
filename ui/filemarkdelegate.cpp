/*
 * Loads the check image once at construction, scales it to 16 by 16 or draws a replacement when it
 * cannot be loaded, then paints the marks over the default item painting. For each index, paint
 * reads markRole and draftRole from the model, so the model alone decides which cells show the
 * check and the dot.
 */
#include "ui/filemarkdelegate.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

fileMarkDelegate::fileMarkDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_mark(QStringLiteral(":/resource/images/frame/comboboxCheck.png"))
{
    // KeepAspectRatio leaves a non-square image at most 16 pixels on its longer side.
    if (!m_mark.isNull() && m_mark.size() != QSize(16, 16))
        m_mark = m_mark.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (m_mark.isNull()) {
        // Without the resource image, a drawn check in the program's accent colour.
        m_mark = QPixmap(16, 16);
        m_mark.fill(Qt::transparent);
        QPainter painter(&m_mark);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(QStringLiteral("#2BA3F1")), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
        QPainterPath check;
        check.moveTo(3.5, 8.0);
        check.lineTo(6.5, 11.5);
        check.lineTo(12.5, 4.5);
        painter.setPen(QPen(QColor(QStringLiteral("#2BA3F1")), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    }
}

void fileMarkDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(markRole).toBool()) {
        const QSize size(16, 16);
        // Example: for a cell whose centre is (50, 20) the icon's top-left is (43, 13), so it sits
        // one pixel right of and below exact centring.
        const QRect target(option.rect.center() - QPoint(size.width() / 2 - 1, size.height() / 2 - 1), size);
        painter->drawPixmap(target, m_mark);
    }
    if (index.data(draftRole).toBool()) {
        // save and restore keep this antialiasing, pen and brush from carrying over to later
        // cells.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(draftColor());
        // A 7-pixel dot whose right edge sits 2.5 pixels inside the cell's right side and whose
        // top is 2.5 pixels below the cell's top.
        painter->drawEllipse(QRectF(option.rect.right() - 9.5, option.rect.top() + 2.5, 7, 7));
        painter->restore();
    }
}
