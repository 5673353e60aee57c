#pragma once

#include <QWidget>

class QLabel;

// The main window's bottom row: one fixed line of text, right of centre. It emits nothing;
// its look comes from the style sheet (object names "statusBar", "statusbarText").
class QStatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QStatusWidget(QWidget *parent = nullptr);

    QLabel *statusLabel() const { return m_pStatusText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_pStatusText;
};
