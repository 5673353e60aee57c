#pragma once

#include <QString>

class QFont;
class QLabel;
class QPushButton;
class QWidget;

// Makes the labels and buttons whose object names the style sheet knows, so every window of
// the program gets the same look from one place. Each factory returns a new widget owned by
// the given parent. Also paints the style-sheet background of plain QWidget subclasses.
class widgetFactory
{
public:
    // "baseInfoText", natural size.
    static QLabel *makeInfoLabel(const QString &strText, QWidget *pParent);
    // "baseInfoText", fixed width, aligned right and vertically centred.
    static QLabel *makeFixedInfoLabel(const QString &strText, int iWidth, QWidget *pParent);
    // "moveWidgetTitle", natural size.
    static QLabel *makeTitleLabel(const QString &strText, QWidget *pParent);

    // "baseInfoBtn" with the pointing-hand cursor: 95 x 25, 50 x 25, 60 x 25 and 130 x 30.
    static QPushButton *makeInfoButton(const QString &strText, QWidget *pParent);
    static QPushButton *makeInfoButton50(const QString &strText, QWidget *pParent);
    static QPushButton *makeInfoButton60(const QString &strText, QWidget *pParent);
    static QPushButton *makeInfoButton130(const QString &strText, QWidget *pParent);

    // "moveWidgetCloseButton", 13 x 13, no text.
    static QPushButton *makeCloseButton(QWidget *pParent);
    // "infoMessageOkBtn", 100 x 30.
    static QPushButton *makeOkButton(const QString &strText, QWidget *pParent);
    // No object name, no text, a tooltip: 24 x 24 and 27 x 27.
    static QPushButton *makeToolButton24(const QString &strToolTip, QWidget *pParent);
    static QPushButton *makeToolButton27(const QString &strToolTip, QWidget *pParent);
    // "baseInfoOperatorBtn", 30 x 25.
    static QPushButton *makeOperatorButton(const QString &strText, QWidget *pParent);

    // The application font: "微软雅黑" as asked for, standing for a CJK font with a real bold
    // weight where it is missing (Noto Sans CJK SC, then WenQuanYi Micro Hei), so Chinese and
    // Latin text of a bold label share one weight.
    static QFont applicationFont();

    // Draws the widget's style-sheet background (QStyle::PE_Widget); call it from the
    // paintEvent of a QWidget subclass that the style sheet paints.
    static void paintStyleBackground(QWidget *pWidget);
};
