/*
 * Keeps the full text apart from the text QLabel displays, and recomputes the displayed, possibly
 * elided, text whenever the width, font or style changes. setFullText stores the text, makes it
 * the tooltip and asks the layout to measure again. The size hints report the whole text as the
 * preferred width and the ellipsis alone as the minimum.
 */
#include "ui/elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>

elidedLabel::elidedLabel(const QString &strText, Qt::TextElideMode mode, QWidget *pParent)
    : QLabel(pParent)
    , m_mode(mode)
{
    // With wrapping off, a lack of room is handled by eliding, never by a second line.
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFullText(strText);
}

void elidedLabel::setFullText(const QString &strText)
{
    m_strFullText = strText;
    setToolTip(strText);
    updateShownText();
    updateGeometry();
}

QSize elidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis alone: the layout may shrink the label that far.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    // Example: an ellipsis 8 pixels wide with margins of 2 and 2 gives a minimum width of 12.
    return QSize(metrics.horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
                 QLabel::minimumSizeHint().height());
}

QSize elidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return QSize(metrics.horizontalAdvance(m_strFullText) + margins.left() + margins.right() + 2,
                 QLabel::sizeHint().height());
}

void elidedLabel::resizeEvent(QResizeEvent *pEvent)
{
    QLabel::resizeEvent(pEvent);
    updateShownText();
}

void elidedLabel::changeEvent(QEvent *pEvent)
{
    QLabel::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) {
        updateShownText();
        updateGeometry();
    }
}

void elidedLabel::updateShownText()
{
    const QFontMetrics metrics(font());
    const int iRoom = contentsRect().width();
    // Until the label is laid out it shows the whole text.
    const bool bLaidOut = testAttribute(Qt::WA_Resized) || isVisible();
    // Example: a text 300 pixels wide in 120 pixels of room is shortened to fit 120; a text 100
    // pixels wide is shown whole.
    const QString strShown = bLaidOut && metrics.horizontalAdvance(m_strFullText) > iRoom
                                 ? metrics.elidedText(m_strFullText, m_mode, iRoom)
                                 : m_strFullText;
    // setText is skipped when nothing changed, which avoids needless relayouts and repaints.
    if (strShown != text())
        setText(strShown);
}
