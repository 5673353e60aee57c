/*
 * Lays out the 45-pixel title strip from left to right: a fixed 45 by 45 coloured block with a
 * centred 26 by 25 logo label, the title label taking all spare width, the close button, and a
 * fixed 20-pixel spacer at the right edge.
 */
#include "ui/havetitlemovewidgettitle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "ui/widgetfactory.h"

haveTitleMoveWidgetTitle::haveTitleMoveWidgetTitle(QWidget *pParent)
    : QWidget(pParent)
{
    // kHeight is 45, the same as the logo block, so the block fills the strip's full height.
    setFixedHeight(kHeight);
    setObjectName(QStringLiteral("haveTitleMoveWidget"));

    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    auto *pLogoBlock = new QWidget(this);
    pLogoBlock->setFixedSize(45, 45);
    pLogoBlock->setStyleSheet(QStringLiteral("background-color:#2F5074;"));
    auto *pLogoLayout = new QHBoxLayout(pLogoBlock);
    pLogoLayout->setContentsMargins(0, 0, 0, 0);
    auto *pLogo = new QLabel(pLogoBlock);
    pLogo->setObjectName(QStringLiteral("frameLogo"));
    pLogo->setFixedSize(26, 25);
    pLogoLayout->addWidget(pLogo, 0, Qt::AlignCenter);
    pLayout->addWidget(pLogoBlock);

    m_pTitleLabel = widgetFactory::makeTitleLabel(QString(), this);
    // Stretch 1 makes the title label absorb any width change; the logo block and close button
    // keep their size.
    pLayout->addWidget(m_pTitleLabel, 1);

    m_pCloseButton = widgetFactory::makeCloseButton(this);
    pLayout->addWidget(m_pCloseButton);
    pLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

void haveTitleMoveWidgetTitle::paintEvent(QPaintEvent *)
{
    // Painting goes through widgetFactory::paintStyleBackground, the same call the framed window
    // uses.
    widgetFactory::paintStyleBackground(this);
}
