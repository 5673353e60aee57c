#pragma once

#include "ui/messagedialog.h"

class QPushButton;
class QTimer;

// The short-lived notice: shown without waiting, it closes itself after 1500 ms or when
// "确定" or its close button is pressed, and deletes itself on closing.
class infoMessage : public messageDialog
{
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 1500;

    explicit infoMessage(QWidget *pParent = nullptr);

    QPushButton *okButton() const { return m_pOkButton; }
    QPushButton *closeButton() const { return m_pCloseButton; }

private:
    int m_iWidth = kWidth;
    int m_iHeight = kHeight;
    QPushButton *m_pCloseButton;
    QPushButton *m_pOkButton;
    QTimer *m_pCloseTimer;
};
