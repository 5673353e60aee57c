/*
 * Shows a colour as a button's style-sheet background. onColorClick replaces it through
 * modalSeam::chooseColor and keeps the colour text and the changed flag in step with the button.
 */
#include "ui/paramcorlor.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/modalseam.h"

paramCorlor::paramCorlor(const QString &strColor, QWidget *parent)
    : QWidget(parent)
    , m_strColor(strColor)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    m_pButton = new QPushButton(this);
    m_pButton->setStyleSheet(QStringLiteral("background-color:%1").arg(m_strColor));
    m_pButton->setCursor(Qt::PointingHandCursor);
    pLayout->addWidget(m_pButton);
    connect(m_pButton, &QPushButton::clicked, this, &paramCorlor::onColorClick);
}

void paramCorlor::onColorClick()
{
    // Cancel yields an invalid colour, and a choice whose name() (#rrggbb) equals the stored text
    // counts as no change; in both cases the button and the flag stay as they were.
    const QColor chosen = modalSeam::chooseColor(QColor(m_strColor), this);
    if (!chosen.isValid())
        return;
    const QString strName = chosen.name();
    if (strName == m_strColor)
        return;
    m_pButton->setStyleSheet(QStringLiteral("background-color:%1").arg(strName));
    m_bChanged = true;
    m_strColor = strName;
}
