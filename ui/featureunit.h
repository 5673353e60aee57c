#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QRadioButton;

// One cell of the attribute panel's category grid: a radio button carrying the category's
// name and a small swatch in the category's colour. The panel puts the radio into its
// category button group.
class featureUnit : public QWidget
{
    Q_OBJECT
public:
    featureUnit(const QString &strName, const QString &strColor, QWidget *parent = nullptr);

    QRadioButton *radioButton() const { return m_pRadio; }
    QLabel *swatch() const { return m_pSwatch; }
    QString name() const { return m_strName; }
    QString color() const { return m_strColor; }

private:
    QString m_strName;
    QString m_strColor;
    QRadioButton *m_pRadio;
    QLabel *m_pSwatch;
};
