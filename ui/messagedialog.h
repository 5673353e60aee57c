#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPaintEvent;
class QPushButton;

// Common part of the program's message dialogs (the notice, the modal message box and the
// wait dialog): a frameless, modal 342 x 172 box named "infoMessageBox" that the style sheet
// paints, holding a title label and a message label (both "infoMeaageBoxText"). Subclasses lay
// the two labels out; setMessageText works the same on all of them.
class messageDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 342;
    static constexpr int kHeight = 172;

    explicit messageDialog(QWidget *pParent = nullptr);

    void setMessageText(const QString &strText);
    QString messageText() const;
    QLabel *titleLabel() const { return m_pTitleLabel; }
    QLabel *messageLabel() const { return m_pMessageLabel; }

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    // The 332 x 40 strip at the top: the title label, showing strTitle, 20 pixels in from the
    // left, then a stretch; a subclass may append its close button to the strip's layout.
    QWidget *makeTitleStrip(const QString &strTitle);
    // The small close button of the message boxes ("infoMessageCloseBtn", 16 x 16).
    static QPushButton *makeCloseButton(QWidget *pParent);

    QLabel *m_pTitleLabel;
    QLabel *m_pMessageLabel;
};
