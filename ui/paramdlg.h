#pragma once

#include <QWidget>

class QPushButton;
class QStackedWidget;
class QTableWidget;
class paramWidget;
class paramWidget2;
class planParamWidget;

// The settings dialog: a navigation list on the left and three pages (feature categories,
// print margins, post-processing attribute filter). Only the attribute filter is stored,
// in the category property file; the other two pages open empty every time.
class paramDlg : public QWidget
{
    Q_OBJECT
public:
    explicit paramDlg(QWidget *parent = nullptr);

    // Fills the pages from the stores: the feature categories, the attribute filter, the margins.
    void fillPages();
    // The settings command: a new dialog in a framed window titled "参数维护" over a darkened
    // screen, run modally and deleted with the window afterwards.
    static void runFramed(QWidget *pParent);

    QTableWidget *navigationTable() const { return m_pNavTable; }
    QStackedWidget *pages() const { return m_pStack; }
    paramWidget *featurePage() const { return m_pFeaturePage; }
    planParamWidget *filterPage() const { return m_pFilterPage; }
    paramWidget2 *marginsPage() const { return m_pMarginsPage; }
    QPushButton *addButton() const { return m_pAddBtn; }
    QPushButton *okButton() const { return m_pOkBtn; }

signals:
    void cancelBtnClicked();

public slots:
    void onButtonClick(int iRow, int iCol);
    void onConfigBtn();
    void onCancelBtn();
    void onAddBtn();

private:
    QTableWidget *m_pNavTable;
    QStackedWidget *m_pStack;
    paramWidget *m_pFeaturePage;
    planParamWidget *m_pFilterPage;
    paramWidget2 *m_pMarginsPage;
    QPushButton *m_pAddBtn;
    QPushButton *m_pOkBtn;
};
