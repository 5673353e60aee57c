#include "ui/windowtitlebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "ui/widgetfactory.h"

windowTitleBar::windowTitleBar(const QString &strTitle, int iHeight, QWidget *pParent)
    : QWidget(pParent)
{
    setFixedHeight(iHeight);
    // A plain QWidget paints a style-sheet background only with this attribute; without it
    // only the labels and the button inside would be dark blue.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color:#233F5E;"));
    auto *pLayout = new QHBoxLayout(this);
    auto *pLogo = new QLabel(this);
    pLogo->setObjectName(QStringLiteral("appLogo"));
    pLogo->setFixedSize(26, 25);
    m_pTitleLabel = widgetFactory::makeTitleLabel(strTitle, this);
    m_pCloseButton = widgetFactory::makeCloseButton(this);
    pLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pLayout->addWidget(pLogo);
    pLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pLayout->addWidget(m_pTitleLabel);
    pLayout->addStretch();
    pLayout->addWidget(m_pCloseButton);
    pLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}
