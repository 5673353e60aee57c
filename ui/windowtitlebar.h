#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// Title bar of the crop check and post-processing windows: a dark strip of a fixed height
// holding the "appLogo" label, the title label and the close button, with small spacers
// between them. The window connects the close button and drags itself by the title label.
class windowTitleBar : public QWidget
{
    Q_OBJECT
public:
    windowTitleBar(const QString &strTitle, int iHeight, QWidget *pParent);

    QLabel *titleLabel() const { return m_pTitleLabel; }
    QPushButton *closeButton() const { return m_pCloseButton; }

private:
    QLabel *m_pTitleLabel;
    QPushButton *m_pCloseButton;
};
