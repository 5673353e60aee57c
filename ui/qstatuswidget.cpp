/*
 * Keeps the main window's status row current through five plain-text labels. Four fields sit on
 * the left, and each is rewritten by its own setter or slot. The text line on the right shows
 * messages from showMessage. A timed message arms a single-shot timer whose handler restores the
 * resting text and drops the tooltip. Each new message restarts or stops that timer, so only the
 * latest timeout counts.
 */
#include "ui/qstatuswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include "core/initdata.h"

namespace {

QLabel *makeField(QWidget *pParent, const QString &strObjectName, int iMinimumWidth)
{
    auto *pLabel = new QLabel(pParent);
    pLabel->setObjectName(strObjectName);
    pLabel->setMinimumWidth(iMinimumWidth);
    pLabel->setTextFormat(Qt::PlainText);
    return pLabel;
}

} // namespace

QStatusWidget::QStatusWidget(QWidget *parent)
    : QWidget(parent)
    , m_pPictureText(makeField(this, QStringLiteral("statusbarPicture"), 0))
    , m_pPositionText(makeField(this, QStringLiteral("statusbarPosition"), 90))
    , m_pCursorText(makeField(this, QStringLiteral("statusbarCursor"), 150))
    , m_pBoxText(makeField(this, QStringLiteral("statusbarBox"), 150))
    , m_pStatusText(new QLabel(QStringLiteral("Dezazud"), this))
    , m_strRestingText(QStringLiteral("Dezazud"))
    , m_pMessageTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("statusBar"));
    setMaximumHeight(gInitData->iStatusHeight);
    m_pStatusText->setObjectName(QStringLiteral("statusbarText"));
    m_pStatusText->setTextFormat(Qt::PlainText);
    // A long picture name must not push the text line off its place.
    m_pPictureText->setMaximumWidth(320);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(0);
    // Each field gets a 20-pixel gap after it, because the layout spacing itself is zero.
    for (QLabel *pField : {m_pPictureText, m_pPositionText, m_pCursorText, m_pBoxText}) {
        layout->addWidget(pField);
        layout->addSpacing(20);
    }
    // The text line takes the room that is left and never asks for more: a long message must
    // not widen the bar and so narrow the canvas under the operator's mouse.
    m_pStatusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // This stretch and the text line both have factor 1, so they share the spare width equally and
    // the line starts about halfway across; the spacer after it keeps 400 pixels clear on the
    // right.
    layout->addStretch(1);
    layout->addWidget(m_pStatusText, 1);
    layout->addItem(new QSpacerItem(400, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));

    m_pMessageTimer->setSingleShot(true);
    connect(m_pMessageTimer, &QTimer::timeout, this, [this]() {
        m_pStatusText->setText(m_strRestingText);
        m_pStatusText->setToolTip(QString());
    });
}

void QStatusWidget::showMessage(const QString &strText, int iTimeoutMs)
{
    m_pStatusText->setText(strText);
    m_pStatusText->setToolTip(strText);
    // Zero or a negative timeout stops the timer, so an earlier message's pending timeout cannot
    // wipe this one.
    if (iTimeoutMs > 0)
        m_pMessageTimer->start(iTimeoutMs);
    else
        m_pMessageTimer->stop();
    emit messageShown(strText);
}

void QStatusWidget::setPicture(const QString &strName, int iPosition, int iCount)
{
    // Elides to the 320-pixel maximum width, keeping both ends of a long name; the tooltip keeps
    // the name whole.
    const QString strElided = m_pPictureText->fontMetrics().elidedText(strName, Qt::ElideMiddle,
                                                                      m_pPictureText->maximumWidth());
    m_pPictureText->setText(strElided);
    m_pPictureText->setToolTip(strName);
    // With iCount 12, iPosition 3 gives "3 / 12" and iPosition 0 gives "– / 12"; iCount 0 clears
    // the field whatever iPosition is.
    if (iCount <= 0)
        m_pPositionText->clear();
    else if (iPosition > 0)
        m_pPositionText->setText(QStringLiteral("%1 / %2").arg(iPosition).arg(iCount));
    else
        m_pPositionText->setText(QStringLiteral("– / %1").arg(iCount));
}

void QStatusWidget::onCursorPixel(const QPoint &pixel, bool bOverPicture)
{
    if (bOverPicture)
        m_pCursorText->setText(QStringLiteral("坐标：%1, %2").arg(pixel.x()).arg(pixel.y()));
    else
        m_pCursorText->clear();
}

void QStatusWidget::onBoxSize(const QSize &pixels)
{
    // isValid needs both sides non-negative, so QSize() clears the field while a 0 x 0 box still
    // shows.
    if (pixels.isValid())
        m_pBoxText->setText(QStringLiteral("框：%1 × %2").arg(pixels.width()).arg(pixels.height()));
    else
        m_pBoxText->clear();
}

void QStatusWidget::paintEvent(QPaintEvent *)
{
    // Draws the "statusBar" style-sheet background, which a plain QWidget subclass does not paint
    // by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
