#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// A colour cell of the feature-category table: a button painted in the cell's colour that
// opens the colour chooser. Remembers the colour text and whether the operator changed it.
class paramCorlor : public QWidget
{
    Q_OBJECT
public:
    explicit paramCorlor(const QString &strColor, QWidget *parent = nullptr);

    QString color() const { return m_strColor; }
    bool isChanged() const { return m_bChanged; }
    QPushButton *button() const { return m_pButton; }

public slots:
    void onColorClick();

private:
    QPushButton *m_pButton;
    QString m_strColor;
    bool m_bChanged = false;
};
