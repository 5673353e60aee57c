/*
 * Settings page with three radio rows (pose, truncated, difficult) tied to the global category
 * property store. load() reads the three texts, checks the matching buttons and seeds both the
 * loaded and the to-save copies. Each idClicked slot then overwrites the selected and to-save
 * copies. save() writes the to-save copies and the file only when some loaded text differs from
 * its selected one. Pose ids pass through poseText, while flag ids are stored as decimal text.
 */
#include "ui/planparamwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "config/initcategorypropertyxml.h"
#include "ui/widgetfactory.h"

planParamWidget::planParamWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->setSpacing(10);

    // Builds one labelled row whose button ids are their positions in buttons, with the first one
    // checked so the group never starts without a choice.
    auto makeRow = [this, pLayout](const QString &strLabel, const QStringList &buttons) {
        auto *pRow = new QHBoxLayout;
        pRow->setSpacing(20);
        pRow->addWidget(widgetFactory::makeInfoLabel(strLabel, this));
        auto *pGroup = new QButtonGroup(this);
        pGroup->setExclusive(true);
        for (int i = 0; i < buttons.size(); ++i) {
            auto *pButton = new QRadioButton(buttons.at(i), this);
            pGroup->addButton(pButton, i);
            pRow->addWidget(pButton);
        }
        pRow->addStretch();
        pGroup->button(0)->setChecked(true);
        pLayout->addLayout(pRow);
        return pGroup;
    };

    m_pPoseGroup = makeRow(QStringLiteral("姿态："), {QStringLiteral("未指定"), QStringLiteral("前面"),
                                                     QStringLiteral("后面"), QStringLiteral("左"), QStringLiteral("右")});
    m_pTruncatedGroup = makeRow(QStringLiteral("是否裁剪："), {QStringLiteral("不裁"), QStringLiteral("裁剪")});
    m_pDifficultGroup = makeRow(QStringLiteral("是否困难："), {QStringLiteral("不困难"), QStringLiteral("困难")});
    pLayout->addStretch();

    // idClicked fires only on user clicks, not on the setChecked calls in load(), so loading never
    // counts as a selection.
    connect(m_pPoseGroup, &QButtonGroup::idClicked, this, &planParamWidget::onPoseStatus);
    connect(m_pTruncatedGroup, &QButtonGroup::idClicked, this,
            &planParamWidget::onTruncatedStatus);
    connect(m_pDifficultGroup, &QButtonGroup::idClicked, this,
            &planParamWidget::onDifficultStatus);
}

QString planParamWidget::poseText(int iIndex)
{
    switch (iIndex) {
    case 1:
        return QStringLiteral("Frontal");
    case 2:
        return QStringLiteral("Rear");
    case 3:
        return QStringLiteral("Left");
    case 4:
        return QStringLiteral("Right");
    default:
        return QStringLiteral("Unspecified");
    }
}

int planParamWidget::poseIndex(const QString &strPose)
{
    // Id 0 is skipped: any text that is not one of the four names, including an empty one, maps to
    // 0.
    for (int i = 1; i <= 4; ++i) {
        if (poseText(i) == strPose)
            return i;
    }
    return 0;
}

void planParamWidget::checkButton(QButtonGroup *pGroup, int iId)
{
    if (QAbstractButton *pButton = pGroup->button(iId)) {
        pButton->setChecked(true);
        return;
    }
    // A stored value without a button (neither "0" nor "1"): show no choice rather than
    // pretend the first one holds.
    pGroup->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for this
    // loop and restored after it.
    const auto buttons = pGroup->buttons();
    for (QAbstractButton *pButton : buttons)
        pButton->setChecked(false);
    pGroup->setExclusive(true);
}

void planParamWidget::load()
{
    m_strPoseLoaded = gCategoryPropertyXml->valueByName(QStringLiteral("pose"));
    m_strTruncatedLoaded = gCategoryPropertyXml->valueByName(QStringLiteral("truncated"));
    m_strDifficultLoaded = gCategoryPropertyXml->valueByName(QStringLiteral("difficult"));
    // The to-save copies start as the loaded texts, so rows the user did not touch are written
    // back unchanged when another row changed.
    m_strPoseSave = m_strPoseLoaded;
    m_strTruncatedSave = m_strTruncatedLoaded;
    m_strDifficultSave = m_strDifficultLoaded;

    checkButton(m_pPoseGroup, poseIndex(m_strPoseLoaded));
    // A missing file gives empty texts: the first buttons stay checked.
    checkButton(m_pTruncatedGroup, m_strTruncatedLoaded.isEmpty() ? 0 : m_strTruncatedLoaded.toInt(nullptr));
    // toInt yields 0 for text that is not a number, so "abc" checks the first button, while "7"
    // matches no id and leaves the row with no choice.
    checkButton(m_pDifficultGroup, m_strDifficultLoaded.isEmpty() ? 0 : m_strDifficultLoaded.toInt(nullptr));
}

bool planParamWidget::save()
{
    // The selected texts stay empty until a row is clicked. After loading "Frontal" with no
    // clicks, the pose compares unequal and the loaded values are written back. With a missing
    // file and no clicks, all three are empty and nothing is written.
    if (m_strPoseLoaded == m_strPoseSelected && m_strTruncatedLoaded == m_strTruncatedSelected
        && m_strDifficultLoaded == m_strDifficultSelected)
        return true;
    // A chosen value whose attribute has no record yet (a missing file, or one without that
    // line) gets a record of its own, so the choice is kept. Like the shipped records it does
    // not filter: the page chooses the value, the file's isFilter decides the filtering.
    const QList<QPair<QString, QString>> chosen = {{QStringLiteral("pose"), m_strPoseSave},
                                                   {QStringLiteral("truncated"), m_strTruncatedSave},
                                                   {QStringLiteral("difficult"), m_strDifficultSave}};
    bool bStored = true;
    for (const auto &choice : chosen) {
        // An existing record is overwritten even with an empty value; only a missing record with
        // an empty value is skipped.
        if (gCategoryPropertyXml->hasRecord(choice.first))
            gCategoryPropertyXml->setValueByName(choice.first, choice.second);
        else if (!choice.second.isEmpty()
                 && !gCategoryPropertyXml->addRecord(choice.first, choice.second, QStringLiteral("false")))
            bStored = false;
    }
    // The file is written even when adding a record failed, and either failure makes the result
    // false.
    if (!gCategoryPropertyXml->saveXml())
        bStored = false;
    return bStored;
}

void planParamWidget::onPoseStatus(int iIndex)
{
    m_strPoseSelected = poseText(iIndex);
    m_strPoseSave = m_strPoseSelected;
}

void planParamWidget::onTruncatedStatus(int iIndex)
{
    m_strTruncatedSelected = QString::number(iIndex);
    m_strTruncatedSave = m_strTruncatedSelected;
}

void planParamWidget::onDifficultStatus(int iIndex)
{
    m_strDifficultSelected = QString::number(iIndex);
    m_strDifficultSave = m_strDifficultSelected;
}
