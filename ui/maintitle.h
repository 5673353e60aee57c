#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;
class viewWidget;

// The main window's top row: application title, the two view tabs ("标记图" id 0,
// "原始Xml图" id 1, exclusive), the canvas toolbar with the zoom percentage and the command
// buttons. A plain container: it emits nothing of its own; the main window connects the
// buttons' clicked signals, the zoom and mode buttons through attachView. Its look comes
// from the style sheet.
class mainTitle : public QWidget
{
    Q_OBJECT
public:
    explicit mainTitle(QWidget *parent = nullptr);

    // Hides "标定批处理" unless the system configuration's batchBtnShow is non-zero, and the
    // settings button unless its configBtnShow is non-zero.
    void applyBatchButtonSetting();
    // Connects the zoom, fit and edit/move buttons to the container's view, and the view's
    // zoom level, mode and picture scale back to the percentage and the edit/move button.
    void attachView(viewWidget *pContainer);

    QPushButton *biaoJiTabButton() const { return m_pBiaoJiBtn; }
    QPushButton *yuanTuTabButton() const { return m_pYuanTuBtn; }
    QButtonGroup *tabGroup() const { return m_pTabGroup; }
    QPushButton *undoButton() const { return m_pUndoBtn; }
    QPushButton *redoButton() const { return m_pRedoBtn; }
    QPushButton *zoomInButton() const { return m_pZoomInBtn; }
    QPushButton *zoomOutButton() const { return m_pZoomOutBtn; }
    QPushButton *adaptButton() const { return m_pAdaptBtn; }
    QPushButton *editMoveButton() const { return m_pEditBtn; }
    QPushButton *createXmlAllButton() const { return m_pCreateXmlAllBtn; }
    QPushButton *createXmlButton() const { return m_pCreateXmlBtn; }
    QPushButton *xmlPosProcessButton() const { return m_pXmlPosProcessBtn; }
    QPushButton *exitButton() const { return m_pExitBtn; }
    QPushButton *configButton() const { return m_pConfigBtn; }
    QPushButton *checkButton() const { return m_pCheckBtn; }
    QLabel *percentLabel() const { return m_pPercentLabel; }

    // "显示百分比：%1%" for a zoom level: 100 x 1.1^level, integer part.
    static QString percentText(int iZoomIn);
    // The same for a picture shown at dPictureScale at level 0 (kept proportions): the
    // integer part of 100 x dPictureScale x 1.1^level; a scale of 1 gives percentText(level).
    static QString percentText(int iZoomIn, double dPictureScale);
    // The shown picture's own scale; the percentage is shown again with it.
    void setPictureScale(double dPictureScale);

public slots:
    void onSetPercentText(int iZoomIn);
    // The edit/move button looks pressed (checked) while move mode is on.
    void onSetEditMode(bool bEditMode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_pBiaoJiBtn;
    QPushButton *m_pYuanTuBtn;
    QButtonGroup *m_pTabGroup;
    QPushButton *m_pUndoBtn;
    QPushButton *m_pRedoBtn;
    QPushButton *m_pZoomInBtn;
    QPushButton *m_pZoomOutBtn;
    QPushButton *m_pAdaptBtn;
    QPushButton *m_pEditBtn;
    QPushButton *m_pCreateXmlAllBtn;
    QPushButton *m_pCreateXmlBtn;
    QPushButton *m_pXmlPosProcessBtn;
    QPushButton *m_pExitBtn;
    QPushButton *m_pConfigBtn;
    QPushButton *m_pCheckBtn;
    QLabel *m_pPercentLabel;
    int m_iZoomLevel = 0;
    double m_dPictureScale = 1.0;
};
