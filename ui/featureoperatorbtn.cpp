/*
 * Builds a cell holding one centred push button and forwards each click as sendAddBtnType carrying
 * the row given at construction.
 */
#include "ui/featureoperatorbtn.h"

#include <QHBoxLayout>
#include <QPushButton>

featureOperatorBtn::featureOperatorBtn(int iRow, QWidget *parent)
    : QWidget(parent)
    , m_iRow(iRow)
{
    auto *pLayout = new QHBoxLayout(this);
    m_pButton = new QPushButton(QStringLiteral("删"), this);
    pLayout->addStretch();
    pLayout->addWidget(m_pButton);
    pLayout->addStretch();
    connect(m_pButton, &QPushButton::clicked, this, &featureOperatorBtn::onAddBtnClick);
}

void featureOperatorBtn::onAddBtnClick()
{
    emit sendAddBtnType(m_iRow);
}
