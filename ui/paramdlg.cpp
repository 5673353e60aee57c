/*
 * Builds the settings window and moves between its pages. runFramed creates the dialog inside a
 * framed window, fills the pages and runs it modally. A click on the navigation list shows the
 * stacked page with the same index, and 添加 adds a row on the first page only. 确定 saves the filter
 * page, reads the margins page, closes the frame through cancelBtnClicked and reports whether the
 * save worked.
 */
#include "ui/paramdlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/initfeaturepropertyxml.h"
#include "ui/commonwidgetfunc.h"
#include "ui/havetitlemovewidget.h"
#include "ui/paramwidget.h"
#include "ui/paramwidget2.h"
#include "ui/planparamwidget.h"
#include "ui/widgetfactory.h"

paramDlg::paramDlg(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingDialog"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *pLayout = new QHBoxLayout(this);

    auto *pNavBox = new QWidget(this);
    pNavBox->setStyleSheet(QStringLiteral("background-color:#F0F0F0;border:1px solid #D0D3D6"));
    auto *pNavLayout = new QVBoxLayout(pNavBox);
    // Three navigation rows, one per stacked page; a row number is used directly as the page
    // index.
    m_pNavTable = commonWidgetFunc::makeTable(3, 1, 45, false, false, pNavBox, true);
    m_pNavTable->setObjectName(QStringLiteral("baseInfoDlgTable"));
    m_pNavTable->setItem(0, 0, commonWidgetFunc::makeTableItem(QStringLiteral("特征类别维护")));
    m_pNavTable->setItem(1, 0, commonWidgetFunc::makeTableItem(QStringLiteral("类别合并维护")));
    m_pNavTable->setItem(2, 0, commonWidgetFunc::makeTableItem(QStringLiteral("后处理类别属性过滤")));
    pNavLayout->addWidget(m_pNavTable);

    m_pStack = new QStackedWidget(this);
    m_pFeaturePage = new paramWidget(m_pStack);
    m_pFilterPage = new planParamWidget(m_pStack);
    m_pMarginsPage = new paramWidget2(m_pStack);
    // The order of these addWidget calls sets the page indices: 0 feature categories, 1 margins, 2
    // attribute filter, matching navigation rows 0 to 2.
    m_pStack->addWidget(m_pFeaturePage);
    m_pStack->addWidget(m_pMarginsPage);
    m_pStack->addWidget(m_pFilterPage);

    m_pAddBtn = widgetFactory::makeInfoButton(QStringLiteral("添加"), this);
    m_pOkBtn = widgetFactory::makeInfoButton(QStringLiteral("确定"), this);
    auto *pButtonBar = new QHBoxLayout;
    pButtonBar->addStretch();
    pButtonBar->addWidget(m_pAddBtn);
    pButtonBar->addWidget(m_pOkBtn);
    pButtonBar->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    auto *pRight = new QVBoxLayout;
    pRight->addWidget(m_pStack);
    pRight->addLayout(pButtonBar);

    pLayout->addWidget(pNavBox, 1);
    pLayout->addLayout(pRight, 4);

    connect(m_pNavTable, &QTableWidget::cellClicked, this, &paramDlg::onButtonClick);
    connect(m_pAddBtn, &QPushButton::clicked, this, &paramDlg::onAddBtn);
    connect(m_pOkBtn, &QPushButton::clicked, this, &paramDlg::onConfigBtn);

    // Starts on row 0, so the list highlight and the shown page agree.
    m_pNavTable->selectRow(0);
    m_pStack->setCurrentIndex(0);
}

void paramDlg::fillPages()
{
    QList<FeatureInfo> features;
    for (const FeatureInfo *pInfo : gFeaturePropertyXml->featureList())
        features.append(*pInfo);
    m_pFeaturePage->setFeatures(features);
    m_pFilterPage->load();
    m_pMarginsPage->load();
}

void paramDlg::runFramed(QWidget *pParent)
{
    auto *pDialog = new paramDlg(pParent);
    auto *pFrame = new haveTitleMoveWidget(pDialog, true, nullptr);
    pFrame->setTitle(QStringLiteral("参数维护"));
    pFrame->resize(1000, 600);
    // Filled after the frame exists and before exec, so the operator sees the loaded values at
    // once.
    pDialog->fillPages();
    // The 确定 and cancel paths both end the modal run through this signal.
    connect(pDialog, &paramDlg::cancelBtnClicked, pFrame, &haveTitleMoveWidget::onCloseButton);
    pFrame->exec();
    delete pFrame;
}

void paramDlg::onButtonClick(int iRow, int iCol)
{
    Q_UNUSED(iCol);
    // Rows outside the stack, such as -1, are ignored.
    if (iRow < 0 || iRow >= m_pStack->count())
        return;
    m_pStack->setCurrentIndex(iRow);
    m_pNavTable->selectRow(iRow);
    // Hidden on page 2, the attribute filter; on page 1 the button stays visible, but onAddBtn
    // does nothing there.
    m_pAddBtn->setVisible(iRow != 2);
}

void paramDlg::onAddBtn()
{
    if (m_pStack->currentIndex() == 0)
        m_pFeaturePage->addRow();
}

void paramDlg::onConfigBtn()
{
    // Saved first, so its result can choose the notice that is shown after the frame has closed.
    const bool bStored = m_pFilterPage->save();
    m_pMarginsPage->readControls();
    emit cancelBtnClicked();
    // A choice that did not reach the file is not reported as a success.
    if (bStored)
        commonWidgetFunc::showNotice(QStringLiteral("参数设置成功"));
    else
        commonWidgetFunc::showMessage(QStringLiteral("参数设置失败"));
}

void paramDlg::onCancelBtn()
{
    emit cancelBtnClicked();
}
