/*
 * Attribute panel whose radio groups write the chosen category, pose and three 0/1 flags into
 * gInitData fields on each click. The constructor reads the section size from gInitData and the
 * placement from the system configuration, then builds every section. It then spreads the sections
 * over three columns below the canvas, or stacks them beside it. Only after that are the first
 * buttons checked and the click handlers connected. The category grid and the filter list both
 * come from the feature property list, keeping entries whose isDisplay is exactly "true".
 */
#include "ui/pushbuttonwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/initfeaturepropertyxml.h"
#include "config/initsystemconfigxml.h"
#include "core/initdata.h"
#include "ui/commonwidgetfunc.h"
#include "ui/featureunit.h"
#include "ui/mycombobox.h"
#include "ui/widgetfactory.h"

namespace {

QRect defaultScreenAvailable()
{
    // With no primary screen the area is taken as 1024x768, so the column count below still gets a
    // width.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int defaultScreenHeight()
{
    // Full screen height rather than the available area; it is only compared against 900 in
    // buildFeatureSection.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

QSpacerItem *fixedSpacer(int iWidth, int iHeight)
{
    return new QSpacerItem(iWidth, iHeight, QSizePolicy::Minimum, QSizePolicy::Minimum);
}

QStringList shownCategoryNames()
{
    QStringList names;
    for (const FeatureInfo *info : gFeaturePropertyXml->featureList()) {
        // Exact, case-sensitive match, so "True" or "1" leaves the entry out.
        if (info->isDisplay == QLatin1String("true"))
            names.append(info->name);
    }
    return names;
}

} // namespace

pushbuttonWidget::pushbuttonWidget(QWidget *parent)
    : QWidget(parent)
    , m_iSectionSize(gInitData->iAttrSize)
    , m_bBelow(gSystemConfigXml->featShowPosParm != 0)
{
    m_pFeatureGroup = new QButtonGroup(this);
    m_pPoseGroup = new QButtonGroup(this);
    m_pTruncatedGroup = new QButtonGroup(this);
    m_pDifficultGroup = new QButtonGroup(this);
    m_pOccludedGroup = new QButtonGroup(this);

    QBoxLayout *mainLayout = nullptr;
    if (m_bBelow) {
        mainLayout = new QHBoxLayout(this);
        setFixedHeight(m_iSectionSize);
        // Example: a 1920-wide area, section size 234 and file width 300 give (1920 - 468 - 300) /
        // 117 = 9 columns after integer division.
        const int iWidth = defaultScreenAvailable().width();
        // A narrow screen gives the formula no column; one column is the least that works.
        m_iColumns = qMax(1, (iWidth - 2 * m_iSectionSize - gInitData->iFileWidth) / 117);
    } else {
        mainLayout = new QVBoxLayout(this);
        setFixedWidth(m_iSectionSize);
        // Beside the canvas the grid always has two columns.
        m_iColumns = 2;
    }
    mainLayout->setContentsMargins(5, 10, 5, 10);
    mainLayout->setSpacing(15);

    // The sections must exist before the layout step below, and the feature grid needs m_iColumns,
    // which was set just above.
    buildFeatureSection();
    buildPoseSection();
    m_pTruncatedSection = buildFlagSection(QStringLiteral("是否裁剪:"), QStringLiteral("不裁剪"), QStringLiteral("裁剪"),
                                           m_pTruncatedGroup);
    m_pDifficultSection = buildFlagSection(QStringLiteral("是否困难:"), QStringLiteral("不困难"), QStringLiteral("困难"),
                                           m_pDifficultGroup);
    m_pOccludedSection = buildFlagSection(QStringLiteral("是否遮挡:"), QStringLiteral("不遮挡"), QStringLiteral("遮挡"),
                                          m_pOccludedGroup);
    buildCategorySection();

    if (m_bBelow) {
        auto *column1 = new QVBoxLayout;
        column1->addWidget(m_pFeatureSection);
        column1->addStretch();
        auto *column2 = new QVBoxLayout;
        column2->setSpacing(5);
        column2->addWidget(m_pPoseSection);
        column2->addWidget(m_pTruncatedSection);
        column2->addStretch();
        auto *column3 = new QVBoxLayout;
        column3->setSpacing(5);
        column3->addWidget(m_pDifficultSection);
        column3->addWidget(m_pOccludedSection);
        column3->addItem(fixedSpacer(20, 20));
        column3->addWidget(m_pCategorySection);
        column3->addStretch();
        // Stretch factors 4:1:1 give the category column two thirds of the width.
        mainLayout->addLayout(column1, 4);
        mainLayout->addLayout(column2, 1);
        mainLayout->addLayout(column3, 1);
    } else {
        mainLayout->addWidget(m_pFeatureSection);
        mainLayout->addWidget(m_pPoseSection);
        mainLayout->addWidget(m_pTruncatedSection);
        mainLayout->addWidget(m_pDifficultSection);
        mainLayout->addWidget(m_pOccludedSection);
        mainLayout->addWidget(m_pCategorySection);
        mainLayout->addStretch();
    }

    setObjectName(QStringLiteral("fileWidget"));
    // setChecked does not emit idClicked, so these initial checks never reach the onClick slots;
    // strFeature was written directly in buildFeatureSection.
    checkFirstAttributeRadios();
    gInitData->resetAttributes();

    connect(m_pFeatureGroup, &QButtonGroup::idClicked, this,
            &pushbuttonWidget::onClickFeatureRadio);
    connect(m_pPoseGroup, &QButtonGroup::idClicked, this, &pushbuttonWidget::onClickPosRadio);
    connect(m_pTruncatedGroup, &QButtonGroup::idClicked, this,
            &pushbuttonWidget::onClickTruncatedRadio);
    connect(m_pDifficultGroup, &QButtonGroup::idClicked, this,
            &pushbuttonWidget::onClickDifficultRadio);
    connect(m_pOccludedGroup, &QButtonGroup::idClicked, this,
            &pushbuttonWidget::onClickOccludedRadio);
}

void pushbuttonWidget::buildFeatureSection()
{
    m_pFeatureSection = new QWidget(this);
    auto *layout = new QVBoxLayout(m_pFeatureSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widgetFactory::makeInfoLabel(QStringLiteral("特征选取:"), m_pFeatureSection));

    const QStringList names = shownCategoryNames();
    QStringList colors;
    // Uses the same filter and list order as shownCategoryNames, so colors.at(i) belongs to
    // names.at(i) as long as featureList returns the same order both times.
    for (const FeatureInfo *info : gFeaturePropertyXml->featureList()) {
        if (info->isDisplay == QLatin1String("true"))
            colors.append(info->color);
    }
    const int n = names.size();
    // Ceiling division: 7 names in 2 columns give 3 + 1 = 4 rows, and no names give 0 rows.
    m_iRows = n / m_iColumns + (n % m_iColumns ? 1 : 0);
    int iRowHeight = 35;
    // Only the side panel shrinks its rows, and only on a screen under 900 pixels high.
    if (!m_bBelow && defaultScreenHeight() < 900)
        iRowHeight = 25;

    m_pGrid = commonWidgetFunc::makeTable(m_iRows, m_iColumns, iRowHeight, false, false, m_pFeatureSection, false);
    m_pGrid->setObjectName(QStringLiteral("resourceWidgetTable"));
    m_pGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_pGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int i = 0; i < n; ++i) {
        auto *unit = new featureUnit(names.at(i), colors.at(i), m_pGrid);
        // Names fill the grid row by row: with 2 columns, index 5 lands at row 2, column 1. The
        // button id is the index in the shown list.
        m_pGrid->setCellWidget(i / m_iColumns, i % m_iColumns, unit);
        m_pFeatureGroup->addButton(unit->radioButton(), i);
    }
    layout->addWidget(m_pGrid);

    // With no shown categories there is no button 0, and strFeature keeps its previous value.
    if (QAbstractButton *first = m_pFeatureGroup->button(0)) {
        first->setChecked(true);
        gInitData->strFeature = first->text();
    }
    // One row height more than the rows, e.g. 35 * (4 + 1) = 175; resizeEvent measures against
    // this.
    m_iGridHeight = iRowHeight * (m_iRows + 1);
}

void pushbuttonWidget::buildPoseSection()
{
    m_pPoseSection = new QWidget(this);
    m_pPoseSection->setFixedWidth(m_iSectionSize);
    auto *layout = new QVBoxLayout(m_pPoseSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widgetFactory::makeInfoLabel(QStringLiteral("姿态:"), m_pPoseSection));

    // The unspecified button has no text and sits at the centre of the cross formed by the three
    // rows below.
    auto *unspecified = new QRadioButton(m_pPoseSection);
    auto *front = new QRadioButton(QStringLiteral("前面"), m_pPoseSection);
    auto *left = new QRadioButton(QStringLiteral("左"), m_pPoseSection);
    auto *right = new QRadioButton(QStringLiteral("右"), m_pPoseSection);
    auto *rear = new QRadioButton(QStringLiteral("后面"), m_pPoseSection);
    // Right-to-left direction draws the text before the indicator on these three buttons.
    for (QRadioButton *textFirst : {front, left, rear})
        textFirst->setLayoutDirection(Qt::RightToLeft);
    // These ids follow the table in onClickPosRadio: 0 Unspecified, 1 Frontal, 2 Left, 3 Right, 4
    // Rear.
    m_pPoseGroup->addButton(unspecified, 0);
    m_pPoseGroup->addButton(front, 1);
    m_pPoseGroup->addButton(left, 2);
    m_pPoseGroup->addButton(right, 3);
    m_pPoseGroup->addButton(rear, 4);

    auto *row1 = new QHBoxLayout;
    row1->addStretch();
    row1->addWidget(front);
    row1->addItem(fixedSpacer(35, 20));
    row1->addStretch();
    auto *row2 = new QHBoxLayout;
    row2->addStretch();
    row2->addWidget(left);
    row2->addItem(fixedSpacer(25, 20));
    row2->addWidget(unspecified);
    row2->addItem(fixedSpacer(20, 20));
    row2->addWidget(right);
    row2->addStretch();
    auto *row3 = new QHBoxLayout;
    row3->addStretch();
    row3->addWidget(rear);
    row3->addItem(fixedSpacer(35, 20));
    row3->addStretch();
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(row3);
}

QWidget *pushbuttonWidget::buildFlagSection(const QString &strLabel, const QString &strText0,
                                            const QString &strText1, QButtonGroup *group)
{
    auto *section = new QWidget(this);
    section->setFixedWidth(m_iSectionSize);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widgetFactory::makeInfoLabel(strLabel, section));
    auto *radio0 = new QRadioButton(strText0, section);
    auto *radio1 = new QRadioButton(strText1, section);
    // Ids 0 and 1 are the only values the flag slots accept, storing them as "0" or "1".
    group->addButton(radio0, 0);
    group->addButton(radio1, 1);
    auto *row = new QHBoxLayout;
    row->addItem(fixedSpacer(70, 20));
    row->addWidget(radio0);
    row->addWidget(radio1);
    row->addStretch();
    layout->addLayout(row);
    return section;
}

void pushbuttonWidget::buildCategorySection()
{
    m_pCategorySection = new QWidget(this);
    m_pCategorySection->setFixedWidth(m_iSectionSize);
    auto *layout = new QVBoxLayout(m_pCategorySection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(widgetFactory::makeInfoLabel(QStringLiteral("特征按照类别显示:"), m_pCategorySection));
    auto *row = new QHBoxLayout;
    row->addItem(fixedSpacer(20, 20));
    row->addWidget(widgetFactory::makeInfoLabel(QStringLiteral("特征类别:"), m_pCategorySection));
    m_pFilterBox = new myCombobox(m_pCategorySection);
    m_pFilterBox->setFixedWidth(120);
    m_pFilterBox->addItem(QStringLiteral("显示所有"));
    m_pFilterBox->addItem(QStringLiteral("隐藏所有"));
    // The two fixed entries come first, so a category name sits at its shown-list index plus 2.
    m_pFilterBox->addItems(shownCategoryNames());
    m_pFilterBox->setCurrentIndex(0);
    row->addWidget(m_pFilterBox);
    row->addStretch();
    layout->addLayout(row);
}

void pushbuttonWidget::checkFirstAttributeRadios()
{
    // Button 0 of each group: the unspecified pose and the 0 value of each flag.
    for (QButtonGroup *group : {m_pPoseGroup, m_pTruncatedGroup, m_pDifficultGroup, m_pOccludedGroup}) {
        if (QAbstractButton *first = group->button(0))
            first->setChecked(true);
    }
}

void pushbuttonWidget::onInitCombobox()
{
    // setChecked does not emit idClicked, so the slot is called by hand to write strFeature and
    // reset the other groups.
    if (QAbstractButton *first = m_pFeatureGroup->button(0)) {
        first->setChecked(true);
        onClickFeatureRadio(0);
    }
    m_pFilterBox->setCurrentIndex(0);
}

void pushbuttonWidget::onClickFeatureRadio(int iIndex)
{
    if (QAbstractButton *radio = m_pFeatureGroup->button(iIndex))
        gInitData->strFeature = radio->text();
    // Picking a category puts the pose and the flags back on their first buttons.
    checkFirstAttributeRadios();
    gInitData->resetAttributes();
}

void pushbuttonWidget::onClickPosRadio(int iIndex)
{
    // Indexed by button id; an id outside 0 to 4 leaves strPose unchanged.
    static const char *const poses[] = {"Unspecified", "Frontal", "Left", "Right", "Rear"};
    if (iIndex >= 0 && iIndex <= 4)
        gInitData->strPose = QLatin1String(poses[iIndex]);
}

void pushbuttonWidget::onClickTruncatedRadio(int iIndex)
{
    // Any other id leaves the stored value as it was; the next two slots behave the same way.
    if (iIndex == 0 || iIndex == 1)
        gInitData->strTruncated = QString::number(iIndex);
}

void pushbuttonWidget::onClickDifficultRadio(int iIndex)
{
    if (iIndex == 0 || iIndex == 1)
        gInitData->strDifficult = QString::number(iIndex);
}

void pushbuttonWidget::onClickOccludedRadio(int iIndex)
{
    if (iIndex == 0 || iIndex == 1)
        gInitData->strOccluded = QString::number(iIndex);
}

void pushbuttonWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_bBelow) {
        // Below the canvas the height is fixed, so the category section is capped only when the
        // grid plus 20 would not fit. With section size 234 and grid height 175, 234 < 195 is
        // false and nothing changes.
        if (m_iSectionSize < m_iGridHeight + 20)
            m_pFeatureSection->setFixedHeight(m_iSectionSize - 20);
        return;
    }
    // Sum of the five other sections' heights; 95 pixels are reserved on top of them.
    const int iOthers = m_pPoseSection->height() + m_pTruncatedSection->height() + m_pDifficultSection->height()
        + m_pOccludedSection->height() + m_pCategorySection->height();
    // Example: others of 300 and a grid of 175 need 570. At height 700 the section gets 175; at
    // height 500 it gets 500 - 300 - 95 = 105; it never goes below 0. The grid's always-on scroll
    // bar reaches the hidden rows.
    if (height() < m_iGridHeight + iOthers + 95)
        m_pFeatureSection->setFixedHeight(qMax(0, height() - iOthers - 95));
    else
        m_pFeatureSection->setFixedHeight(m_iGridHeight);
}

void pushbuttonWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    widgetFactory::paintStyleBackground(this);
}
