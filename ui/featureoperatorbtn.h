#pragma once

#include <QWidget>

class QPushButton;

// The operation cell of a feature-category row: a "删" button that reports its row.
class featureOperatorBtn : public QWidget
{
    Q_OBJECT
public:
    explicit featureOperatorBtn(int iRow, QWidget *parent = nullptr);

    int row() const { return m_iRow; }
    QPushButton *button() const { return m_pButton; }

signals:
    void sendAddBtnType(int iType);

public slots:
    void onAddBtnClick();

private:
    QPushButton *m_pButton;
    int m_iRow;
};
