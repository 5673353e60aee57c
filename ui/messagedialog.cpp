#include "ui/messagedialog.h"

#include <QLabel>

#include "ui/widgetfactory.h"

messageDialog::messageDialog(QWidget *pParent)
    : QDialog(pParent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint)
    , m_pTitleLabel(new QLabel(this))
    , m_pMessageLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("infoMessageBox"));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    m_pTitleLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pMessageLabel->setObjectName(QStringLiteral("infoMeaageBoxText"));
    m_pMessageLabel->setAlignment(Qt::AlignCenter);
    // Long texts wrap inside the fixed-size box instead of being cut off at its edges.
    m_pMessageLabel->setWordWrap(true);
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
