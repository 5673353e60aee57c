/*
 * Creates the program's standard labels and buttons with the object names its style sheet matches,
 * plus the application font and a helper that paints style-sheet backgrounds. Each public factory
 * hands fixed values to one of two local helpers, so a size or object name changes in one place.
 * Every widget is created with the given parent, which then owns it.
 */
#include "ui/widgetfactory.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace {

QPushButton *makeButton(const QString &strText, const QString &strObjectName, int iWidth, int iHeight,
                        QWidget *pParent)
{
    auto *pButton = new QPushButton(strText, pParent);
    // An empty name leaves the object name unset, so the tool buttons match no named style-sheet
    // rule.
    if (!strObjectName.isEmpty())
        pButton->setObjectName(strObjectName);
    // A fixed size pins both minimum and maximum, so layouts can neither stretch nor squeeze the
    // button.
    pButton->setFixedSize(iWidth, iHeight);
    pButton->setCursor(Qt::PointingHandCursor);
    return pButton;
}

QLabel *makeLabel(const QString &strText, const QString &strObjectName, QWidget *pParent)
{
    auto *pLabel = new QLabel(strText, pParent);
    pLabel->setObjectName(strObjectName);
    return pLabel;
}

} // namespace

QLabel *widgetFactory::makeInfoLabel(const QString &strText, QWidget *pParent)
{
    return makeLabel(strText, QStringLiteral("baseInfoText"), pParent);
}

QLabel *widgetFactory::makeFixedInfoLabel(const QString &strText, int iWidth, QWidget *pParent)
{
    QLabel *pLabel = makeLabel(strText, QStringLiteral("baseInfoText"), pParent);
    // Equal fixed widths with right alignment make captions of different lengths end at the same x
    // position.
    pLabel->setFixedWidth(iWidth);
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return pLabel;
}

QLabel *widgetFactory::makeTitleLabel(const QString &strText, QWidget *pParent)
{
    return makeLabel(strText, QStringLiteral("moveWidgetTitle"), pParent);
}

QPushButton *widgetFactory::makeInfoButton(const QString &strText, QWidget *pParent)
{
    return makeButton(strText, QStringLiteral("baseInfoBtn"), 95, 25, pParent);
}

QPushButton *widgetFactory::makeInfoButton50(const QString &strText, QWidget *pParent)
{
    return makeButton(strText, QStringLiteral("baseInfoBtn"), 50, 25, pParent);
}

QPushButton *widgetFactory::makeInfoButton60(const QString &strText, QWidget *pParent)
{
    return makeButton(strText, QStringLiteral("baseInfoBtn"), 60, 25, pParent);
}

QPushButton *widgetFactory::makeInfoButton130(const QString &strText, QWidget *pParent)
{
    return makeButton(strText, QStringLiteral("baseInfoBtn"), 130, 30, pParent);
}

QPushButton *widgetFactory::makeCloseButton(QWidget *pParent)
{
    return makeButton(QString(), QStringLiteral("moveWidgetCloseButton"), 13, 13, pParent);
}

QPushButton *widgetFactory::makeOkButton(const QString &strText, QWidget *pParent)
{
    return makeButton(strText, QStringLiteral("infoMessageOkBtn"), 100, 30, pParent);
}

QPushButton *widgetFactory::makeToolButton24(const QString &strToolTip, QWidget *pParent)
{
    QPushButton *pButton = makeButton(QString(), QString(), 24, 24, pParent);
    pButton->setToolTip(strToolTip);
    return pButton;
}

QPushButton *widgetFactory::makeToolButton27(const QString &strToolTip, QWidget *pParent)
{
    QPushButton *pButton = makeButton(QString(), QString(), 27, 27, pParent);
    pButton->setToolTip(strToolTip);
    return pButton;
}

QPushButton *widgetFactory::makeOperatorButton(const QString &strText, QWidget *pParent)
{
    return makeButton(strText, QStringLiteral("baseInfoOperatorBtn"), 30, 25, pParent);
}

QFont widgetFactory::applicationFont()
{
    const QString strFamily = QStringLiteral("微软雅黑");
    // Adds the fallbacks only when the family has no substitutes yet, so repeated calls do not
    // append them again; Qt tries the listed families in order when the requested family is not
    // installed.
    if (QFont::substitutes(strFamily).isEmpty())
        QFont::insertSubstitutions(strFamily, {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    QFont font;
    font.setFamily(strFamily);
    return font;
}

void widgetFactory::paintStyleBackground(QWidget *pWidget)
{
    // initFrom copies the widget's rectangle, palette and state into the option, so PE_Widget
    // paints the whole widget with the rule that applies to it.
    QStyleOption option;
    option.initFrom(pWidget);
    QPainter painter(pWidget);
    pWidget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, pWidget);
}
