#include "ui/qstatuswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOption>

#include "core/initdata.h"

QStatusWidget::QStatusWidget(QWidget *parent)
    : QWidget(parent)
    , m_pStatusText(new QLabel(QStringLiteral("Dezazud"), this))
{
    setObjectName(QStringLiteral("statusBar"));
    setMaximumHeight(gInitData->iStatusHeight);
    m_pStatusText->setObjectName(QStringLiteral("statusbarText"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_pStatusText);
    layout->addItem(new QSpacerItem(400, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
}

void QStatusWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
