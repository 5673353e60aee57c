#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class myLineEdit;

// The print page of the settings dialog: two print options and four margins. It is shown
// and can be edited, but nothing loads or stores it; it opens empty every time.
class paramWidget2 : public QWidget
{
    Q_OBJECT
public:
    explicit paramWidget2(QWidget *parent = nullptr);

    // Puts the texts into the controls (a check box is checked for exactly "true").
    void load();
    // Reads the controls; true when they differ from the texts. Nothing is stored.
    bool readControls();

    QCheckBox *planeNumberBox() const { return m_pPlaneNumberBox; }
    QCheckBox *formationLineBox() const { return m_pFormationLineBox; }
    myLineEdit *topEdit() const { return m_pTopEdit; }
    myLineEdit *bottomEdit() const { return m_pBottomEdit; }
    myLineEdit *leftEdit() const { return m_pLeftEdit; }
    myLineEdit *rightEdit() const { return m_pRightEdit; }

private:
    QCheckBox *m_pPlaneNumberBox;
    QCheckBox *m_pFormationLineBox;
    myLineEdit *m_pTopEdit;
    myLineEdit *m_pBottomEdit;
    myLineEdit *m_pLeftEdit;
    myLineEdit *m_pRightEdit;
    QString m_strPlaneNumber;
    QString m_strFormationLine;
    QString m_strTop;
    QString m_strBottom;
    QString m_strLeft;
    QString m_strRight;
};
