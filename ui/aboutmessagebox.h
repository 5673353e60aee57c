#pragma once

#include "ui/messagedialog.h"

class QHBoxLayout;
class QPushButton;

// The modal message box in its one-button form: the message, "确定" and a close button.
// Every button accepts the box, so running it returns Accepted whenever a button ends it;
// only Escape rejects it. The second button ("否") exists but stays hidden.
class AboutMessageBox : public messageDialog
{
    Q_OBJECT
public:
    explicit AboutMessageBox(QWidget *pParent = nullptr);

    QPushButton *firstButton() const { return m_pFirstButton; }
    QPushButton *secondButton() const { return m_pSecondButton; }
    QPushButton *closeButton() const { return m_pCloseButton; }

signals:
    void btnOk();
    void btnCancel();

public slots:
    void onOkOperator();
    void onCancelOperator();

private:
    QHBoxLayout *m_pButtonLayout;
    QPushButton *m_pFirstButton;
    QPushButton *m_pSecondButton;
    QPushButton *m_pCloseButton;
};
