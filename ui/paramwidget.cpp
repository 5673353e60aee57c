/*
 * Holds the feature-category page. The constructor sets up an empty seven-column table.
 * setFeatures keeps a copy of the categories without putting them into the table, and addRow
 * appends a row of editing widgets made by the two cell helpers.
 */
#include "ui/paramwidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/commonwidgetfunc.h"
#include "ui/featureoperatorbtn.h"
#include "ui/paramcorlor.h"

paramWidget::paramWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->setSpacing(10);

    m_pTable = commonWidgetFunc::makeTable(0, 7, 40, false, true, this, false);
    m_pTable->setObjectName(QStringLiteral("paramWidgetTable"));
    m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pTable->setShowGrid(true);
    m_pTable->setHorizontalHeaderLabels({QStringLiteral("类别名称"), QStringLiteral("Tag"), QStringLiteral("颜色"),
                                         QStringLiteral("是否界面显示"), QStringLiteral("后处理是否过滤"),
                                         QStringLiteral("后处理过滤面积"), QStringLiteral("操作")});
    // The operation column keeps 50 pixels whatever the width of the table.
    m_pTable->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Fixed);
    m_pTable->setColumnWidth(6, 50);
    pLayout->addWidget(m_pTable);
}

void paramWidget::setFeatures(const QList<FeatureInfo> &features)
{
    // Copied as given; no table row is touched, so the page shows only the rows added by addRow.
    m_features = features;
}

QWidget *paramWidget::makeLineEditCell()
{
    auto *pCell = new QWidget(m_pTable);
    auto *pLayout = new QHBoxLayout(pCell);
    // The 1-pixel margin lets the edit fill almost the whole cell.
    pLayout->setContentsMargins(1, 1, 1, 1);
    auto *pEdit = new QLineEdit(pCell);
    pEdit->setObjectName(QStringLiteral("paramWidgetLineEdit"));
    pLayout->addWidget(pEdit);
    return pCell;
}

QWidget *paramWidget::makeCheckBoxCell()
{
    auto *pCell = new QWidget(m_pTable);
    auto *pLayout = new QHBoxLayout(pCell);
    auto *pCheck = new QCheckBox(pCell);
    pCheck->setFixedSize(20, 20);
    // The stretches on both sides centre the 20 x 20 box in the cell.
    pLayout->addStretch();
    pLayout->addWidget(pCheck);
    pLayout->addStretch();
    return pCell;
}

void paramWidget::addRow()
{
    // The new row goes at the end: on an empty table it is row 0, and after three rows it is row
    // 3.
    const int iRow = m_pTable->rowCount();
    m_pTable->insertRow(iRow);
    m_pTable->setCellWidget(iRow, 0, makeLineEditCell());
    m_pTable->setCellWidget(iRow, 1, makeLineEditCell());
    // Each new colour cell starts at #00FF00, and the operation button is given the row number it
    // was created at.
    m_pTable->setCellWidget(iRow, 2, new paramCorlor(QStringLiteral("#00FF00"), m_pTable));
    m_pTable->setCellWidget(iRow, 3, makeCheckBoxCell());
    m_pTable->setCellWidget(iRow, 4, makeCheckBoxCell());
    m_pTable->setCellWidget(iRow, 5, makeLineEditCell());
    m_pTable->setCellWidget(iRow, 6, new featureOperatorBtn(iRow, m_pTable));
}
