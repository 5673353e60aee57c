#pragma once

#include <QWidget>

class QButtonGroup;
class QTableWidget;
class myCombobox;

// The attribute panel: the category, pose and three flags for the next box drawn, each a
// group of radio buttons that writes its choice into the data model, and the category filter
// box. It never touches existing boxes. It stands right of the canvas (vertical) or below it
// (horizontal), as the system configuration says.
class pushbuttonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit pushbuttonWidget(QWidget *parent = nullptr);

    myCombobox *filterBox() const { return m_pFilterBox; }
    QTableWidget *categoryGrid() const { return m_pGrid; }
    QButtonGroup *featureGroup() const { return m_pFeatureGroup; }
    QButtonGroup *poseGroup() const { return m_pPoseGroup; }
    QButtonGroup *truncatedGroup() const { return m_pTruncatedGroup; }
    QButtonGroup *difficultGroup() const { return m_pDifficultGroup; }
    QButtonGroup *occludedGroup() const { return m_pOccludedGroup; }
    QWidget *featureSection() const { return m_pFeatureSection; }
    bool isBelowCanvas() const { return m_bBelow; }
    int columns() const { return m_iColumns; }
    int rows() const { return m_iRows; }
    int gridHeight() const { return m_iGridHeight; }

public slots:
    void onInitCombobox();
    void onClickFeatureRadio(int iIndex);
    void onClickPosRadio(int iIndex);
    void onClickTruncatedRadio(int iIndex);
    void onClickDifficultRadio(int iIndex);
    void onClickOccludedRadio(int iIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFeatureSection();
    void buildPoseSection();
    QWidget *buildFlagSection(const QString &strLabel, const QString &strText0, const QString &strText1,
                              QButtonGroup *group);
    void buildCategorySection();
    void checkFirstAttributeRadios();

    QWidget *m_pFeatureSection = nullptr;
    QWidget *m_pPoseSection = nullptr;
    QWidget *m_pTruncatedSection = nullptr;
    QWidget *m_pDifficultSection = nullptr;
    QWidget *m_pOccludedSection = nullptr;
    QWidget *m_pCategorySection = nullptr;
    int m_iGridHeight = 0;
    QButtonGroup *m_pFeatureGroup = nullptr;
    QButtonGroup *m_pPoseGroup = nullptr;
    QButtonGroup *m_pTruncatedGroup = nullptr;
    QButtonGroup *m_pDifficultGroup = nullptr;
    QButtonGroup *m_pOccludedGroup = nullptr;
    myCombobox *m_pFilterBox = nullptr;
    QTableWidget *m_pGrid = nullptr;
    int m_iColumns = 2;
    int m_iRows = 0;
    int m_iSectionSize = 234;
    bool m_bBelow = false;
};
