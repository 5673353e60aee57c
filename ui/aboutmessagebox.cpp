/*
 * Lays out the one-button message box in three rows: the fixed title with a close button, the
 * message label, and a centered button row, with both labels taken from messageDialog.
 */
#include "ui/aboutmessagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgetfactory.h"

AboutMessageBox::AboutMessageBox(QWidget *pParent)
    : messageDialog(pParent)
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(2, 2, 2, 7);

    auto *pTitleRow = new QHBoxLayout;
    m_pTitleLabel->setText(QStringLiteral("   rozo"));
    // Keeps the title off the top edge: the wrapped message label would otherwise take the height.
    m_pTitleLabel->setMinimumHeight(36);
    pTitleRow->addWidget(m_pTitleLabel);
    pTitleRow->addStretch();
    m_pCloseButton = makeCloseButton(this);
    pTitleRow->addWidget(m_pCloseButton);
    pTitleRow->addSpacing(8);
    // The title, message and button rows each get stretch factor 1, so spare height is shared
    // equally.
    pLayout->addLayout(pTitleRow, 1);

    auto *pMessageRow = new QHBoxLayout;
    pMessageRow->addWidget(m_pMessageLabel);
    pLayout->addLayout(pMessageRow, 1);

    m_pButtonLayout = new QHBoxLayout;
    // Made with the text "是" and then retitled "确定".
    m_pFirstButton = widgetFactory::makeOkButton(QStringLiteral("是"), this);
    m_pFirstButton->setText(QStringLiteral("确定"));
    m_pSecondButton = widgetFactory::makeOkButton(QStringLiteral("否"), this);
    // The hidden button stays in the layout between the stretches, so showing it later puts it
    // beside the first one.
    m_pSecondButton->hide();
    m_pButtonLayout->addStretch();
    m_pButtonLayout->addWidget(m_pFirstButton);
    m_pButtonLayout->addWidget(m_pSecondButton);
    m_pButtonLayout->addStretch();
    pLayout->addLayout(m_pButtonLayout, 1);

    connect(m_pCloseButton, &QPushButton::clicked, this, &AboutMessageBox::onOkOperator);
    connect(m_pFirstButton, &QPushButton::clicked, this, &AboutMessageBox::onOkOperator);
    connect(m_pSecondButton, &QPushButton::clicked, this, &AboutMessageBox::onCancelOperator);
}

void AboutMessageBox::onOkOperator()
{
    accept();
}

void AboutMessageBox::onCancelOperator()
{
    accept();
}
