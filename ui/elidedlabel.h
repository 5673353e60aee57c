#pragma once

#include <QLabel>
#include <QString>

// A one-line label that never wraps or clips: when its text is wider than the label it
// shows the text shortened with "…" at the chosen place (in the middle keeps the start and
// the counter at the end of a picture name apart; on the left keeps a folder's own name),
// and the whole text is its tooltip.
class elidedLabel : public QLabel
{
    Q_OBJECT
public:
    elidedLabel(const QString &strText, Qt::TextElideMode mode, QWidget *pParent = nullptr);

    void setFullText(const QString &strText);
    QString fullText() const { return m_strFullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *pEvent) override;
    void changeEvent(QEvent *pEvent) override;

private:
    void updateShownText();

    QString m_strFullText;
    Qt::TextElideMode m_mode;
};
