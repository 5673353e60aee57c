/*
 * Builds the shared frame of the message dialogs. The constructor makes the two labels and fixes
 * the box's size, name and modality. Subclasses then call makeTitleStrip and makeCloseButton to
 * lay those labels out, while setMessageText and messageText go straight to the message label.
 * Painting is handed to widgetFactory.
 */
#include "ui/messagedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgetfactory.h"

messageDialog::messageDialog(QWidget *pParent)
    : QDialog(pParent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint)
    , m_pTitleLabel(new QLabel(this))
    , m_pMessageLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("infoMessageBox"));
    setFixedSize(kWidth, kHeight);
    // Modal, so while the box is shown the other windows of the program take no input.
    setModal(true);

    m_pTitleLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pMessageLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pMessageLabel->setAlignment(Qt::AlignCenter);
    // Long texts wrap inside the fixed-size box instead of being cut off at its edges.
    m_pMessageLabel->setWordWrap(true);
}

QWidget *messageDialog::makeTitleStrip(const QString &strTitle)
{
    auto *pStrip = new QWidget(this);
    pStrip->setFixedSize(332, 40);
    auto *pLayout = new QHBoxLayout(pStrip);
    pLayout->setContentsMargins(20, 0, 0, 0);
    // The layout makes the strip the title label's parent, so the label moves into the strip; the
    // title text is set here rather than by the caller.
    m_pTitleLabel->setText(strTitle);
    pLayout->addWidget(m_pTitleLabel);
    pLayout->addStretch();
    return pStrip;
}

QPushButton *messageDialog::makeCloseButton(QWidget *pParent)
{
    auto *pButton = new QPushButton(pParent);
    pButton->setObjectName(QStringLiteral("infoMessageCloseBtn"));
    pButton->setFixedSize(16, 16);
    pButton->setCursor(Qt::PointingHandCursor);
    return pButton;
}

void messageDialog::setMessageText(const QString &strText)
{
    m_pMessageLabel->setText(strText);
}

QString messageDialog::messageText() const
{
    return m_pMessageLabel->text();
}

void messageDialog::paintEvent(QPaintEvent *)
{
    widgetFactory::paintStyleBackground(this);
}
