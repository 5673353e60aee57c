#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// The main window's bottom row. On the left, where the operator is: the picture's name, its
// place in the list (n / N), the cursor's picture coordinates while it is over the picture
// and the size of the box being drawn, moved or resized. Right of centre, one line of text
// (object name "statusbarText", "Dezazud" at rest) that also carries the program's short
// messages: a message shows for a while and then gives the line back to its resting text.
// Its look comes from the style sheet (object name "statusBar").
class QStatusWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMessageMs = 6000;

    explicit QStatusWidget(QWidget *parent = nullptr);

    QLabel *statusLabel() const { return m_pStatusText; }
    QLabel *pictureLabel() const { return m_pPictureText; }
    QLabel *positionLabel() const { return m_pPositionText; }
    QLabel *cursorLabel() const { return m_pCursorText; }
    QLabel *boxSizeLabel() const { return m_pBoxText; }
    QTimer *messageTimer() const { return m_pMessageTimer; }

    // Shows strText in the text line for iTimeoutMs (0: until the next message).
    void showMessage(const QString &strText, int iTimeoutMs = kMessageMs);
    // The picture's name (empty: no picture) and its place iPosition (from 1; 0: not in the
    // list) among iCount pictures of the list.
    void setPicture(const QString &strName, int iPosition, int iCount);

signals:
    // A message was shown (showMessage).
    void messageShown(const QString &strText);

public slots:
    void onCursorPixel(const QPoint &pixel, bool bOverPicture);
    // An invalid size clears it.
    void onBoxSize(const QSize &pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_pPictureText;
    QLabel *m_pPositionText;
    QLabel *m_pCursorText;
    QLabel *m_pBoxText;
    QLabel *m_pStatusText;
    QString m_strRestingText;
    QTimer *m_pMessageTimer;
};
