/*
 * Shows the margins page: two print options as check boxes and four margin edits. load copies the
 * class's stored strings into the controls. readControls compares the controls with those strings
 * without changing them.
 */
#include "ui/paramwidget2.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/mylineedit.h"
#include "ui/widgetfactory.h"

paramWidget2::paramWidget2(QWidget *parent)
    : QWidget(parent)
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->setSpacing(10);

    auto *pOptionRow = new QHBoxLayout;
    pOptionRow->setSpacing(20);
    m_pPlaneNumberBox = new QCheckBox(QStringLiteral("默认打印飞机号"), this);
    m_pFormationLineBox = new QCheckBox(QStringLiteral("默认打印编队线"), this);
    pOptionRow->addWidget(m_pPlaneNumberBox);
    pOptionRow->addWidget(m_pFormationLineBox);

    // The pointers are taken by reference, so the lambda assigns straight into member edits such
    // as m_pTopEdit and m_pBottomEdit.
    auto makeMarginRow = [this](const QString &strFirst, myLineEdit *&pFirst, const QString &strSecond,
                                myLineEdit *&pSecond) {
        auto *pRow = new QHBoxLayout;
        pRow->setSpacing(20);
        pFirst = new myLineEdit(this);
        pSecond = new myLineEdit(this);
        pRow->addWidget(widgetFactory::makeInfoLabel(strFirst, this));
        pRow->addWidget(pFirst);
        pRow->addWidget(widgetFactory::makeInfoLabel(strSecond, this));
        pRow->addWidget(pSecond);
        return pRow;
    };

    pLayout->addLayout(pOptionRow);
    pLayout->addLayout(makeMarginRow(QStringLiteral("上边距:"), m_pTopEdit, QStringLiteral("下边距:"), m_pBottomEdit));
    pLayout->addLayout(makeMarginRow(QStringLiteral("左边距:"), m_pLeftEdit, QStringLiteral("右边距:"), m_pRightEdit));
    pLayout->addStretch();
}

void paramWidget2::load()
{
    // Only the exact text "true" checks a box; any other text, empty included, leaves it
    // unchecked.
    m_pPlaneNumberBox->setChecked(m_strPlaneNumber == QStringLiteral("true"));
    m_pFormationLineBox->setChecked(m_strFormationLine == QStringLiteral("true"));
    m_pTopEdit->setText(m_strTop);
    m_pBottomEdit->setText(m_strBottom);
    m_pLeftEdit->setText(m_strLeft);
    m_pRightEdit->setText(m_strRight);
}

bool paramWidget2::readControls()
{
    // Each box is turned into "true" or "false" so that it can be compared with the stored text.
    auto stateText = [](const QCheckBox *pBox) {
        return pBox->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    };
    // True when any control differs from its stored string. For example, a stored "1" with its box
    // checked still counts as different, because the box reads as "true".
    return stateText(m_pPlaneNumberBox) != m_strPlaneNumber || stateText(m_pFormationLineBox) != m_strFormationLine
           || m_pTopEdit->text() != m_strTop || m_pBottomEdit->text() != m_strBottom
           || m_pLeftEdit->text() != m_strLeft || m_pRightEdit->text() != m_strRight;
}
