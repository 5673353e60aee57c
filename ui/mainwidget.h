#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include "ui/keytarget.h"
#include "ui/xmlwaitdialog.h"

class QStatusWidget;
class draftKeeper;
class draftStore;
class fileWidget;
class mainKeyFilter;
class mainTitle;
class pushbuttonWidget;
class viewWidget;
class myScene;

// The program's only main window: a frameless window over the available screen area that
// assembles the title bar, the picture list, the canvas, the attribute panel and the status
// bar, and turns the operator's commands into calls on the process-wide objects, in a fixed
// order, answering with fixed notices. It holds no document state of its own.
class mainWidget : public QWidget, public keyTarget
{
    Q_OBJECT
public:
    explicit mainWidget(QWidget *parent = nullptr);
    ~mainWidget() override;

    mainTitle *titleBar() const { return m_pTitle; }
    QStatusWidget *statusBar() const { return m_pStatus; }
    viewWidget *viewContainer() const override { return m_pView; }
    fileWidget *pictureList() const override { return m_pFileWidget; }
    pushbuttonWidget *attributePanel() const override { return m_pAttrWidget; }
    myScene *scene() const override;
    QWidget *keyWindow() override { return this; }
    void fileCommand() override { onCreateXml(); }

    // The paint program for this platform: "mspaint.exe" on Windows; elsewhere VOCDESK_PAINT,
    // else the first of kolourpaint, pinta, mtpaint and gimp on PATH; empty when none is found.
    static QString paintProgram();
    // The wait dialog of the batch command that runs now, or none.
    xmlWaitDialog *waitDialog() const { return m_pWaitDialog; }
    // The application-wide key handling of this window.
    mainKeyFilter *keyFilter() const { return m_pKeyFilter; }
    // The unfiled edits of every picture (<app folder>/data/drafts) and their keeper.
    draftStore *drafts() const { return m_pDraftStore; }
    draftKeeper *draftsKeeper() const { return m_pDraftKeeper; }

    // "标定生成" on the current picture: its checks and notices; true when it was filed.
    bool fileCurrentPicture() override;

public slots:
    void onOpenConfigDlg();
    void onCreateXmlAll();
    void onCreateXml();
    void onBiaoJiClick();
    void onYuanTuClick();
    void onselectPic();
    void onCheckClick();
    void onXmlPosProcessAll();
    void onUndoClick();
    void onRedoClick();
    void onXmlProcessFinish(bool bFileCheck, bool bFeatureCheck);
    void onCreateXmlAllFinish();
    void onPaintPicture();
    void onChartletPicture();
    void onRemovePicture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void checkFeatureFile();
    bool isRawTabChecked() const;
    // After 贴图 / 移除: the picture left its folder, so its draft goes with it.
    void dropDraftOfMovedPicture(const QString &strFolder, const QString &strName);
    // The window title and the status bar's picture name and place in the list, from the
    // picture shown now (none while the default picture is up).
    void updatePictureStatus();
    // Size of the crop check and post-processing windows: the screen without the side panels.
    QSize secondaryWindowSize() const;

    QStatusWidget *m_pStatus = nullptr;
    mainTitle *m_pTitle = nullptr;
    viewWidget *m_pView = nullptr;
    fileWidget *m_pFileWidget = nullptr;
    pushbuttonWidget *m_pAttrWidget = nullptr;
    // Wait dialog of the batch command that runs now; it deletes itself when closed.
    QPointer<xmlWaitDialog> m_pWaitDialog;
    bool m_bFeatureChecked = false;
    mainKeyFilter *m_pKeyFilter = nullptr;
    draftStore *m_pDraftStore = nullptr;
    draftKeeper *m_pDraftKeeper = nullptr;
    // The operator is told once per run that unfiled boxes are kept as drafts.
    bool m_bDraftsExplained = false;
};
