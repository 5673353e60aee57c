/*
 * Builds the main title bar in four groups from left to right: logo and title, two exclusive tab
 * buttons, view tools with the zoom percentage and an edit toggle, and command buttons pushed to
 * the right edge together with the config and exit buttons. attachView connects the zoom, adapt
 * and edit buttons to the view and feeds the view's signals back to the percentage label and the
 * edit toggle. The label text combines two stored values, m_iZoomLevel from scaleMsg and
 * m_dPictureScale from the container, and whichever one changes redraws it from both.
 * applyBatchButtonSetting shows or hides two buttons according to the global config.
 */
#include "ui/maintitle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

#include "canvas/myview.h"
#include "canvas/viewwidget.h"

#include "config/initsystemconfigxml.h"
#include "core/initdata.h"

namespace {

QSpacerItem *fixedSpacer(int iWidth, int iHeight)
{
    // The Minimum policy keeps at least the given size but lets the spacer grow.
    return new QSpacerItem(iWidth, iHeight, QSizePolicy::Minimum, QSizePolicy::Minimum);
}

QPushButton *makeButton(QWidget *parent, const QString &strObjectName, const QString &strText,
                        int iWidth, int iHeight, bool bPointingHand)
{
    auto *button = new QPushButton(strText, parent);
    button->setObjectName(strObjectName);
    button->setFixedSize(iWidth, iHeight);
    // Only buttons created with true get the pointing-hand cursor; the tabs, config and exit
    // buttons do not.
    if (bPointingHand)
        button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *makeToolButton(QWidget *parent, const QString &strObjectName, const QString &strToolTip, int iSize)
{
    QPushButton *button = makeButton(parent, strObjectName, QString(), iSize, iSize, true);
    button->setToolTip(strToolTip);
    return button;
}

// 1.1 to the power iLevel by repeated squaring, in double precision.
double powerOfStep(int iLevel)
{
    // For example, with iLevel 5 (binary 101): the result starts at 1.1; after one shift the base
    // is 1.21 and the bit is 0; after the next shift the base is 1.4641 and the bit is 1, so the
    // result is 1.1 × 1.4641 = 1.61051. Level 0 gives 1.0.
    double dBase = 1.1;
    double dResult = (iLevel % 2) ? dBase : 1.0;
    while (iLevel >>= 1) {
        dBase *= dBase;
        if (iLevel % 2)
            dResult *= dBase;
    }
    return dResult;
}

} // namespace

mainTitle::mainTitle(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_title"));
    setFixedHeight(gInitData->iTitleHeight);

    m_pBiaoJiBtn = makeButton(this, QStringLiteral("menuTabBtn"), QStringLiteral("标记图"), 90, 25, false);
    m_pBiaoJiBtn->setCheckable(true);
    m_pBiaoJiBtn->setChecked(true);
    m_pYuanTuBtn = makeButton(this, QStringLiteral("menuTabBtn"), QStringLiteral("原始Xml图"), 90, 25, false);
    m_pYuanTuBtn->setCheckable(true);
    m_pTabGroup = new QButtonGroup(this);
    m_pTabGroup->setExclusive(true);
    // The group is exclusive, so checking one tab unchecks the other; ids 0 and 1 name the two
    // tabs, and 标记图 starts checked.
    m_pTabGroup->addButton(m_pBiaoJiBtn, 0);
    m_pTabGroup->addButton(m_pYuanTuBtn, 1);

    m_pUndoBtn = makeToolButton(this, QStringLiteral("undo"), QStringLiteral("返回"), 27);
    m_pRedoBtn = makeToolButton(this, QStringLiteral("redo"), QStringLiteral("前进"), 27);
    m_pZoomInBtn = makeToolButton(this, QStringLiteral("zoom_in"), QStringLiteral("放大"), 24);
    m_pZoomOutBtn = makeToolButton(this, QStringLiteral("zoom_out"), QStringLiteral("缩小"), 24);
    m_pAdaptBtn = makeToolButton(this, QStringLiteral("adapt"), QStringLiteral("适配"), 24);
    m_pPercentLabel = new QLabel(QStringLiteral("显示百分比：100%"), this);
    m_pPercentLabel->setObjectName(QStringLiteral("moveWidgetTitle"));
    m_pEditBtn = makeButton(this, QStringLiteral("baseInfoBtn"), QStringLiteral("编辑/移动"), 95, 25, true);
    m_pEditBtn->setCheckable(true);
    // The toggle is the inverse of edit mode, so starting in edit mode leaves it unchecked.
    onSetEditMode(true);

    m_pCreateXmlAllBtn = makeButton(this, QStringLiteral("baseInfoBtn"), QStringLiteral("标定批处理"), 95, 25, true);
    m_pCreateXmlBtn = makeButton(this, QStringLiteral("baseInfoBtn"), QStringLiteral("标定生成"), 95, 25, true);
    m_pXmlPosProcessBtn = makeButton(this, QStringLiteral("baseInfoBtn"), QStringLiteral("xml后续处理"), 95, 25, true);
    m_pCheckBtn = makeButton(this, QStringLiteral("baseInfoBtn"), QStringLiteral("裁剪图片检查"), 95, 25, true);
    m_pConfigBtn = makeButton(this, QStringLiteral("configBtn"), QString(), 23, 19, false);
    // The config button stays hidden until applyBatchButtonSetting shows it.
    m_pConfigBtn->hide();
    m_pExitBtn = makeButton(this, QStringLiteral("appExitBtn"), QString(), 18, 18, false);

    auto *titleBlock = new QHBoxLayout;
    titleBlock->setSpacing(2);
    titleBlock->setContentsMargins(0, 0, 0, 0);
    titleBlock->addItem(fixedSpacer(5, 20));
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("appLogo"));
    logo->setFixedSize(26, 25);
    titleBlock->addWidget(logo);
    titleBlock->addItem(fixedSpacer(10, 20));
    auto *title = new QLabel(QStringLiteral("图片标注"), this);
    title->setObjectName(QStringLiteral("appTitle"));
    titleBlock->addWidget(title);

    auto *tabBlock = new QHBoxLayout;
    tabBlock->setContentsMargins(0, 0, 0, 0);
    tabBlock->setSpacing(20);
    tabBlock->addWidget(m_pBiaoJiBtn);
    tabBlock->addWidget(m_pYuanTuBtn);

    auto *toolBlock = new QHBoxLayout;
    toolBlock->addWidget(m_pUndoBtn);
    toolBlock->addWidget(m_pRedoBtn);
    toolBlock->addWidget(m_pZoomInBtn);
    toolBlock->addWidget(m_pZoomOutBtn);
    toolBlock->addWidget(m_pAdaptBtn);
    toolBlock->addWidget(m_pPercentLabel);
    toolBlock->addWidget(m_pEditBtn);

    auto *commandBlock = new QHBoxLayout;
    commandBlock->setSpacing(5);
    commandBlock->setContentsMargins(0, 0, 0, 0);
    commandBlock->addWidget(m_pCreateXmlAllBtn);
    commandBlock->addWidget(m_pCreateXmlBtn);
    commandBlock->addWidget(m_pXmlPosProcessBtn);
    commandBlock->addWidget(m_pCheckBtn);
    // The stretch pushes the config and exit buttons to the right, with a 20-pixel spacer after
    // them.
    commandBlock->addStretch();
    commandBlock->addWidget(m_pConfigBtn);
    commandBlock->addWidget(m_pExitBtn);
    commandBlock->addItem(fixedSpacer(20, 20));

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(titleBlock);
    layout->addItem(fixedSpacer(80, 20));
    layout->addLayout(tabBlock);
    layout->addLayout(toolBlock);
    // This stretch separates the tool group from the command group, so the command buttons sit at
    // the right edge.
    layout->addStretch();
    layout->addLayout(commandBlock);
}

void mainTitle::applyBatchButtonSetting()
{
    // Each button shows only when the config exists and its flag is nonzero; with no config
    // loaded, both are hidden.
    m_pCreateXmlAllBtn->setVisible(gSystemConfigXml && gSystemConfigXml->batchBtnShow != 0);
    m_pConfigBtn->setVisible(gSystemConfigXml && gSystemConfigXml->configBtnShow != 0);
}

QString mainTitle::percentText(int iZoomIn)
{
    // A negative level gives empty text, and level 0 gives exactly 100%.
    if (iZoomIn < 0)
        return QString();
    if (iZoomIn == 0)
        return QStringLiteral("显示百分比：100%");
    // Formatted from the floored double so that no level, however high, overflows an integer.
    const double dPercent = std::floor(100.0 * powerOfStep(iZoomIn));
    return QStringLiteral("显示百分比：%1%").arg(QString::number(dPercent, 'f', 0));
}

QString mainTitle::percentText(int iZoomIn, double dPictureScale)
{
    // A missing, zero, negative or NaN picture scale, or a scale of exactly 1.0, falls back to the
    // zoom-only text.
    if (iZoomIn < 0 || !(dPictureScale > 0.0) || dPictureScale == 1.0)
        return percentText(iZoomIn);
    // The 1e-9 nudge lets a product that should be whole but comes out a hair below floor to the
    // intended value; for example, scale 0.5 at level 0 gives 50%.
    const double dPercent = std::floor(100.0 * dPictureScale * powerOfStep(iZoomIn) + 1e-9);
    return QStringLiteral("显示百分比：%1%").arg(QString::number(dPercent, 'f', 0));
}

// Each call adds new connections; Qt keeps duplicates, so attaching the same view twice makes
// every click act twice.
void mainTitle::attachView(viewWidget *pContainer)
{
    myView *pView = pContainer->view();
    connect(m_pZoomInBtn, &QPushButton::clicked, pView, &myView::onChangeBigScale);
    connect(m_pZoomOutBtn, &QPushButton::clicked, pView, &myView::onChangeSmallScale);
    connect(m_pAdaptBtn, &QPushButton::clicked, pView, &myView::onAdaptScale);
    connect(m_pEditBtn, &QPushButton::clicked, pView, &myView::onEidtUpdate);
    connect(pView, &myView::scaleMsg, this, &mainTitle::onSetPercentText);
    connect(pView, &myView::editModeMsg, this, &mainTitle::onSetEditMode);
    connect(pContainer, &viewWidget::pictureScaleChanged, this, &mainTitle::setPictureScale);
}

void mainTitle::setPictureScale(double dPictureScale)
{
    // Both slots store their own part and rebuild the text from both parts, so the order in which
    // the signals arrive does not matter.
    m_dPictureScale = dPictureScale;
    m_pPercentLabel->setText(percentText(m_iZoomLevel, m_dPictureScale));
}

void mainTitle::onSetPercentText(int iZoomIn)
{
    m_iZoomLevel = iZoomIn;
    m_pPercentLabel->setText(percentText(iZoomIn, m_dPictureScale));
}

void mainTitle::onSetEditMode(bool bEditMode)
{
    // A checked toggle means move mode.
    m_pEditBtn->setChecked(!bEditMode);
}

void mainTitle::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawing PE_Widget through the style is what makes a style-sheet background appear on a plain
    // QWidget subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
