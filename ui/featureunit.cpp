/*
 * Builds one category cell: an 85-pixel radio button showing the name and using it as tooltip,
 * beside a 15 by 15 label coloured through a style sheet from strColor, with a trailing stretch
 * that keeps both at the left.
 */
#include "ui/featureunit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

featureUnit::featureUnit(const QString &strName, const QString &strColor, QWidget *parent)
    : QWidget(parent)
    , m_strName(strName)
    , m_strColor(strColor)
    , m_pRadio(new QRadioButton(strName, this))
    , m_pSwatch(new QLabel(this))
{
    m_pRadio->setFixedWidth(85);
    m_pRadio->setToolTip(strName);
    m_pSwatch->setFixedSize(15, 15);
    m_pSwatch->setStyleSheet(QStringLiteral("background-color:%1").arg(strColor));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_pRadio);
    layout->addWidget(m_pSwatch);
    layout->addStretch();
}
