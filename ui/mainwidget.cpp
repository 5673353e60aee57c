#include "ui/mainwidget.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "annotation/draftstore.h"
#include "annotation/initsignpicturexml.h"
#include "core/replacefile.h"
#include "batch/picoperate.h"
#include "batch/signcreateallthread.h"
#include "batch/xmlthread.h"
#include "canvas/draftkeeper.h"
#include "canvas/myscene.h"
#include "canvas/myview.h"
#include "canvas/pictureread.h"
#include "canvas/redoundooperation.h"
#include "canvas/sceneshowfilter.h"
#include "canvas/viewwidget.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/appfolder.h"
#include "core/initdata.h"
#include "core/picturecheck.h"
#include "ui/checkwidget.h"
#include "ui/commonwidgetfunc.h"
#include "ui/filetableview.h"
#include "ui/filewidget.h"
#include "ui/mainkeyfilter.h"
#include "ui/maintitle.h"
#include "ui/modalseam.h"
#include "ui/mycombobox.h"
#include "ui/paramdlg.h"
#include "ui/picturelistmodel.h"
#include "ui/pushbuttonwidget.h"
#include "ui/qstatuswidget.h"
#include "ui/widgetfactory.h"
#include "ui/xmlposprocesswidget.h"
#include "ui/xmlwaitdialog.h"

namespace {

const int kRawTabId = 1;
const QString kProgramTitle = QStringLiteral("图片标注");

} // namespace

mainWidget::mainWidget(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    m_pTitle = new mainTitle(this);
    m_pStatus = new QStatusWidget(this);

    auto *central = new QWidget(this);
    // The view container creates the scene, the view, every process-wide store and the
    // canvas companions.
    m_pView = new viewWidget(central);
    m_pTitle->attachView(m_pView);
    m_pFileWidget = new fileWidget(central);
    m_pAttrWidget = new pushbuttonWidget(central);

    auto *centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(m_pFileWidget, 1);
    if (gSystemConfigXml->featShowPosParm == 0) {
        centralLayout->addWidget(m_pView, 7);
        centralLayout->addWidget(m_pAttrWidget, 1);
    } else {
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(m_pView, 7);
        column->addWidget(m_pAttrWidget, 1);
        centralLayout->addLayout(column, 1);
        // The canvas column takes the width the picture list leaves.
        centralLayout->setStretch(1, 7);
    }

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(m_pTitle, 2);
    mainLayout->addWidget(central, 20);
    mainLayout->addWidget(m_pStatus, 1);
    setObjectName(QStringLiteral("MainWindow"));

    myScene *pScene = m_pView->scene();
    connect(m_pFileWidget, &fileWidget::selectPicMsg, this, &mainWidget::onselectPic);
    connect(m_pFileWidget, &fileWidget::browseClickMsg, pScene, &myScene::showDefaultPicture);
    connect(m_pFileWidget, &fileWidget::paintClickMsg, this, &mainWidget::onPaintPicture);
    connect(m_pFileWidget, &fileWidget::chartletClickMsg, this, &mainWidget::onChartletPicture);
    connect(m_pFileWidget, &fileWidget::removeClickMsg, this, &mainWidget::onRemovePicture);
    connect(m_pTitle->createXmlAllButton(), &QPushButton::clicked, this, &mainWidget::onCreateXmlAll);
    connect(m_pTitle->createXmlButton(), &QPushButton::clicked, this, &mainWidget::onCreateXml);
    connect(m_pTitle->biaoJiTabButton(), &QPushButton::clicked, this, &mainWidget::onBiaoJiClick);
    connect(m_pTitle->yuanTuTabButton(), &QPushButton::clicked, this, &mainWidget::onYuanTuClick);
    connect(m_pTitle->checkButton(), &QPushButton::clicked, this, &mainWidget::onCheckClick);
    connect(m_pTitle->xmlPosProcessButton(), &QPushButton::clicked, this, &mainWidget::onXmlPosProcessAll);
    connect(m_pTitle->exitButton(), &QPushButton::clicked, this, &QWidget::close);
    connect(m_pTitle->configButton(), &QPushButton::clicked, this, &mainWidget::onOpenConfigDlg);
    connect(m_pTitle->undoButton(), &QPushButton::clicked, this, &mainWidget::onUndoClick);
    connect(m_pTitle->redoButton(), &QPushButton::clicked, this, &mainWidget::onRedoClick);
    connect(m_pAttrWidget->filterBox(), &QComboBox::currentTextChanged, gSceneShowFilter,
            &sceneShowFilter::onSetFilter);
    connect(pScene, &myScene::sendRedoMsg, this, &mainWidget::onRedoClick);
    connect(pScene, &myScene::sendUndoMsg, this, &mainWidget::onUndoClick);

    // Where am I: the status bar and the window title follow the picture, the list and the
    // mouse.
    connect(pScene, &myScene::picturePlaced, this, &mainWidget::updatePictureStatus);
    connect(pScene, &myScene::cursorPixelMsg, m_pStatus, &QStatusWidget::onCursorPixel);
    connect(pScene, &myScene::boxSizeMsg, m_pStatus, &QStatusWidget::onBoxSize);
    QAbstractItemModel *pListModel = m_pFileWidget->table()->model();
    connect(pListModel, &QAbstractItemModel::modelReset, this, &mainWidget::updatePictureStatus);
    connect(pListModel, &QAbstractItemModel::rowsInserted, this, &mainWidget::updatePictureStatus);
    connect(pListModel, &QAbstractItemModel::rowsRemoved, this, &mainWidget::updatePictureStatus);
    connect(m_pFileWidget->table()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &mainWidget::updatePictureStatus);
    updatePictureStatus();

    m_pTitle->applyBatchButtonSetting();

    // Boxes drawn but not filed live on as drafts, beside the configuration (never under
    // results/, never in the journal); the list marks the pictures that have one.
    m_pDraftStore = new draftStore(appFolder() + QStringLiteral("/data/drafts"), this);
    m_pDraftKeeper = new draftKeeper(pScene, gPictureRead, m_pDraftStore, this);
    connect(gRedoUndoOperation, &redoUndoOperation::changed, m_pDraftKeeper, &draftKeeper::onCanvasChanged);
    connect(m_pDraftKeeper, &draftKeeper::draftStarted, this, [this]() {
        if (m_bDraftsExplained)
            return;
        m_bDraftsExplained = true;
        m_pStatus->showMessage(QStringLiteral("未标定的标记框已自动存为草稿，切换图片或退出都不会丢失"));
    });
    const draftStore *pDrafts = m_pDraftStore;
    m_pFileWidget->setDraftCheck(
        [pDrafts](const PictureInfo &record) { return pDrafts->contains(record.strPicPath, record.strPicName); });
    connect(m_pDraftStore, &draftStore::draftsChanged, m_pFileWidget, &fileWidget::refreshDraftMarks);

    // Every key of the application passes here first (no keyboard grab: other programs
    // keep their keys, and this program's dialogs and menus get theirs).
    m_pKeyFilter = new mainKeyFilter(this, this);
}

mainWidget::~mainWidget()
{
    // Keys must not reach a half-destroyed window, nor the list's and the scene's signals
    // while the children go.
    delete m_pKeyFilter;
    m_pDraftStore->flush();
    m_pFileWidget->table()->model()->disconnect(this);
    m_pFileWidget->table()->selectionModel()->disconnect(this);
    scene()->disconnect(this);
}

myScene *mainWidget::scene() const
{
    return m_pView->scene();
}

bool mainWidget::isRawTabChecked() const
{
    return m_pTitle->tabGroup()->checkedId() == kRawTabId;
}

void mainWidget::updatePictureStatus()
{
    const bool bShown = scene()->isPictureShown();
    const QString strName = bShown ? gInitData->strPicName : QString();
    setWindowTitle(strName.isEmpty() ? kProgramTitle : kProgramTitle + QStringLiteral(" - ") + strName);

    const fileTableView *pTable = m_pFileWidget->table();
    const auto *pModel = qobject_cast<const pictureListModel *>(pTable->model());
    const int iCount = pModel ? pModel->recordRowCount() : 0;
    int iPosition = 0;
    if (bShown && pTable->currentIndex().isValid()) {
        // The current row counts only while it stands for the picture shown.
        const PictureInfo *pRecord = m_pFileWidget->recordAtRow(pTable->currentIndex().row());
        if (pRecord && pRecord->strPicPath == gInitData->strPicPath && pRecord->strPicName == gInitData->strPicName)
            iPosition = pTable->currentIndex().row() + 1;
    }
    m_pStatus->setPicture(strName, iPosition, iCount);
}

void mainWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    widgetFactory::paintStyleBackground(this);
}

void mainWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_bFeatureChecked)
        return;
    m_bFeatureChecked = true;
    // Asked once the window is up, outside the resize handling: the message runs modally.
    QTimer::singleShot(0, this, &mainWidget::checkFeatureFile);
}

void mainWidget::closeEvent(QCloseEvent *event)
{
    // No question on quitting: the unfiled boxes are in their drafts already.
    m_pDraftStore->flush();
    if (m_pDraftStore->count() > 0) {
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget quit with the unfiled boxes of %1 picture(s) kept in "
                                                   "their drafts under ")
                                        .arg(m_pDraftStore->count())
                                    + m_pDraftStore->folder()));
        m_pStatus->showMessage(
            QStringLiteral("%1张图片未标定的标记框已存为草稿，下次打开图片时恢复").arg(m_pDraftStore->count()));
    }
    QWidget::closeEvent(event);
}

void mainWidget::checkFeatureFile()
{
    if (gFeaturePropertyXml && !gFeaturePropertyXml->isValid()) {
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget feature category file invalid: ")
                                    + gFeaturePropertyXml->filePath()));
        commonWidgetFunc::showExitMessage(QStringLiteral("特征属性配置文件有问题，请确认!"));
    }
}

void mainWidget::onselectPic()
{
    const QString strFolder = gInitData->strPicPath;
    const QString strFile = gInitData->strPicName;
    const QString strXml = gInitData->strXmlName;
    const QString strPicture = strFolder + QLatin1Char('/') + strFile;

    m_pKeyFilter->previousBoxes().remember(*scene());
    // The picture shown so far keeps its edits in its draft; its file need not wait.
    m_pDraftStore->flush();
    scene()->onSetShowPic(strPicture);
    m_pTitle->biaoJiTabButton()->setChecked(true);
    gInitData->bRawView = false;
    gInitData->bEditMode = true;
    m_pView->view()->applyMode();
    m_pAttrWidget->onInitCombobox();
    gSignPictureXml->clearRawObject();
    gSignPictureXml->clearDestObject();
    // A file without <size> must not be measured against the size of the one read before.
    for (AnnotationInfo *pSlot : {&gSignPictureXml->rawInfo, &gSignPictureXml->destInfo}) {
        pSlot->width.clear();
        pSlot->height.clear();
    }
    scene()->clearSceneObject();

    if (gInitData->iPicWidth <= 0 || gInitData->iPicHeight <= 0) {
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onselectPic cannot read picture ") + strPicture));
        commonWidgetFunc::showNotice(QStringLiteral("图片无法读取，请检查图片文件！"));
    }

    const bool bJournaled = gPictureListXml->containsPicture(strFolder, strFile);
    const QString strRawPath = strFolder + QLatin1Char('/') + strXml;
    QString strMarkedPath;
    bool bReadOk = true;
    QString strFailed;
    if (bJournaled) {
        strMarkedPath = gPictureListXml->newXmlPath(strFolder, strFile);
    } else if (gInitData->bErrorMarked) {
        // Without an annotation name there is no file to read (the path names the folder).
        if (!strXml.isEmpty())
            strMarkedPath = strRawPath;
    } else {
        if (!strXml.isEmpty() && !gSignPictureXml->loadSignXml(strRawPath, initSignPictureXml::RawSlot)) {
            bReadOk = false;
            strFailed = strRawPath;
        }
        gSignPictureXml->copyRawToDest();
        gPictureRead->loadRawBoxes();
    }
    if (bJournaled || gInitData->bErrorMarked) {
        if (!strMarkedPath.isEmpty() && !gSignPictureXml->loadSignXml(strMarkedPath, initSignPictureXml::DestSlot)) {
            bReadOk = false;
            strFailed = strMarkedPath;
        }
        if (!strXml.isEmpty() && !gSignPictureXml->loadSignXml(strRawPath, initSignPictureXml::RawSlot)
            && strFailed.isEmpty()) {
            bReadOk = false;
            strFailed = strRawPath;
        }
        gSignPictureXml->setDestObjectData();
        gPictureRead->loadAnnotationBoxes(true);
    }
    const QSize scaledFrom = gPictureRead->lastScaledFrom();
    // The boxes read are what the picture is shown with; its draft, if any, replaces them
    // and the history starts from the restored boxes.
    m_pDraftKeeper->pictureShown(strFolder, strFile);
    const int iRestored = m_pDraftKeeper->restoreDraft();
    gRedoUndoOperation->reset();

    if (!scaledFrom.isEmpty()) {
        // Never a silent change: the boxes were moved to fit the picture as it really is.
        const QString strText = QStringLiteral("xml文件的图片尺寸(%1×%2)与图片实际尺寸(%3×%4)不符，标记框已按比例缩放！")
                                    .arg(scaledFrom.width())
                                    .arg(scaledFrom.height())
                                    .arg(gInitData->iPicWidth)
                                    .arg(gInitData->iPicHeight);
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onselectPic ") + strPicture + QLatin1Char(' ')
                                    + strText));
        m_pStatus->showMessage(strText);
    }
    if (iRestored >= 0) {
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onselectPic draft restored for ") + strPicture));
        m_pStatus->showMessage(QStringLiteral("已恢复本图片未标定的草稿（%1个标记框）").arg(iRestored));
    }
    if (!bReadOk) {
        commonWidgetFunc::showNotice(QStringLiteral("图片的xml文件无法读取，请检查！"));
    } else {
        // A box whose tag no category has keeps that tag: shown and filed as it is, logged.
        for (const ObjectInfo *info : qAsConst(gSignPictureXml->destInfo.objects)) {
            if (!gFeaturePropertyXml || !gFeaturePropertyXml->isKnownName(info->name)) {
                qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onselectPic a box of ") + strPicture
                                            + QStringLiteral(" names no known category: ") + info->name));
                break;
            }
        }
    }
}

void mainWidget::onBiaoJiClick()
{
    if (!scene()->isPictureShown()) {
        commonWidgetFunc::showNotice(QStringLiteral("请先选择图片，再查看标图xml！"));
        return;
    }
    if (gInitData->bErrorMarked)
        return;
    // Clicking the tab already shown reloads the annotation list: it must hold the canvas's
    // menu edits first, or they would be undone.
    if (!gInitData->bRawView)
        gPictureRead->storeAnnotationBoxes();
    gInitData->bRawView = false;
    gInitData->bEditMode = true;
    m_pView->view()->applyMode();
    scene()->clearSceneObject();
    gPictureRead->loadAnnotationBoxes(false);
    gRedoUndoOperation->restoreHeldHistory();
}

void mainWidget::onYuanTuClick()
{
    if (!scene()->isPictureShown()) {
        commonWidgetFunc::showNotice(QStringLiteral("请先选择图片，再查看原图xml！"));
        m_pTitle->biaoJiTabButton()->setChecked(true);
        return;
    }
    if (gInitData->bErrorMarked) {
        m_pTitle->biaoJiTabButton()->setChecked(true);
        return;
    }
    // The labelled boxes leave the canvas; the tab "标记图" brings them back from the
    // annotation list, which is made to hold the menu edits (deletes, renames, attributes).
    if (!gInitData->bRawView) {
        gPictureRead->storeAnnotationBoxes();
        gRedoUndoOperation->holdHistory();
    }
    gInitData->bRawView = true;
    gInitData->bEditMode = false;
    m_pView->view()->applyMode();
    scene()->clearSceneObject();
    gPictureRead->loadRawBoxes();
}

void mainWidget::onCreateXml()
{
    fileCurrentPicture();
}

bool mainWidget::fileCurrentPicture()
{
    if (!scene()->isPictureShown()) {
        commonWidgetFunc::showNotice(QStringLiteral("请先选择图片，再做标定生成！"));
        return false;
    }
    if (m_pTitle->tabGroup()->checkedId() != 0) {
        commonWidgetFunc::showNotice(QStringLiteral("标记xml生成前，切换至标记图模式！"));
        return false;
    }
    const QString strPicture = gInitData->currentPicturePath();
    if (gInitData->iPicWidth <= 0 || gInitData->iPicHeight <= 0) {
        // Without a decoded picture there is no size to write: nothing is filed.
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onCreateXml picture not readable ") + strPicture));
        commonWidgetFunc::showNotice(QStringLiteral("图片无法读取，请检查图片文件！"));
        return false;
    }

    // A picture cut short (an interrupted copy) shows with its missing rows filled in: it is
    // not filed.
    QString strReason;
    if (!pictureCheck::fileComplete(strPicture, &strReason)) {
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onCreateXml picture not filed ") + strPicture
                                    + QStringLiteral(": ") + strReason));
        commonWidgetFunc::showNotice(QStringLiteral("图片无法读取，请检查图片文件！"));
        return false;
    }

    gSignPictureXml->clearDestObject();
    gPicOperate->createObjectList(scene()->boxRecords(), gInitData->iPicWidth, gInitData->iPicHeight);
    // A new copy (not the rewrite of a journaled picture's own result, nor a picture of the
    // crop check that is rewritten in place) is undone when the filing fails.
    const bool bNewCopy = !gPictureListXml->containsPicture(gInitData->strPicPath, gInitData->strPicName)
        && !gInitData->bErrorMarked;
    gPicOperate->saveLabelledPicture();
    const QString strCopy = gInitData->strResultPath + QLatin1Char('/') + gInitData->strResultName;
    const QFileInfo copyInfo(strCopy);
    if (!copyInfo.isFile() || copyInfo.size() != QFileInfo(strPicture).size()) {
        // The copy is not on disk: journaling it would point at nothing.
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onCreateXml labelled copy missing ") + strCopy));
        gSystemConfigXml->saveSystemConfig();
        // No copy is made before its name is in the journal's log.
        if (gPicOperate->lastPlacement() == picOperate::Placement::JournalFailed)
            commonWidgetFunc::showMessage(QStringLiteral("图片标记失败，记录文件写入不成功！"));
        else
            commonWidgetFunc::showMessage(QStringLiteral("图片标记失败，图片复制不成功！"));
        return false;
    }
    // All or nothing: the copy and its annotation file first, then the journal and the mark.
    gSignPictureXml->createSignXml(0);
    const bool bAnnotationOk = gSignPictureXml->lastSaveOk();
    // The result folder's entries reach the disk before the journal counts the filing.
    const bool bJournalOk = bAnnotationOk && replaceFile::syncFolder(gInitData->strResultPath)
        && gPictureListXml->appendCurrentPicture();
    if (!bJournalOk) {
        if (bNewCopy) {
            // The copy's name was this filing's own (never another program's file).
            QFile::remove(strCopy);
            if (!bAnnotationOk)
                QFile::remove(gSignPictureXml->signXmlPath(0));
            initPictureListXml::discardStaged(strCopy);
            gPictureListXml->abandonFiling();
        }
        gSystemConfigXml->saveSystemConfig();
        if (!bAnnotationOk) {
            qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onCreateXml annotation file not written ")
                                        + gSignPictureXml->signXmlPath(0)));
            commonWidgetFunc::showMessage(QStringLiteral("图片标记失败，xml文件写入不成功！"));
        } else {
            if (bNewCopy)
                QFile::remove(gSignPictureXml->signXmlPath(0));
            qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onCreateXml journal not written ")
                                        + gPictureListXml->lastError()));
            commonWidgetFunc::showMessage(QStringLiteral("图片标记失败，记录文件写入不成功！"));
        }
        return false;
    }
    m_pFileWidget->markCurrentSigned();
    // Filed: the draft has done its work.
    m_pDraftKeeper->pictureFiled();
    if (!gSystemConfigXml->saveSystemConfig()) {
        commonWidgetFunc::showMessage(QStringLiteral("图片已标记，但系统配置文件写入不成功！"));
        // Filed all the same: the picture, its annotation file and the journal entry are there.
        return true;
    }
    // In the status bar, not a notice over the canvas: the next stroke may start at once.
    m_pStatus->showMessage(QStringLiteral("图片标记成功！"));
    return true;
}

void mainWidget::onChartletPicture()
{
    if (!scene()->isPictureShown()) {
        commonWidgetFunc::showNotice(QStringLiteral("请先选择图片，再做贴图！"));
        return;
    }
    const QString strFolder = gInitData->strPicPath;
    const QString strFile = gInitData->strPicName;
    gPicOperate->chartletOperate();
    dropDraftOfMovedPicture(strFolder, strFile);
}

void mainWidget::onRemovePicture()
{
    if (!scene()->isPictureShown()) {
        commonWidgetFunc::showNotice(QStringLiteral("请先选择图片，再做移除！"));
        return;
    }
    const QString strFolder = gInitData->strPicPath;
    const QString strFile = gInitData->strPicName;
    gPicOperate->removeOperate();
    dropDraftOfMovedPicture(strFolder, strFile);
}

void mainWidget::dropDraftOfMovedPicture(const QString &strFolder, const QString &strName)
{
    // A move that failed left the picture where it was, with its draft.
    if (!QFileInfo::exists(strFolder + QLatin1Char('/') + strName))
        m_pDraftStore->remove(strFolder, strName);
}

QString mainWidget::paintProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral("mspaint.exe");
#else
    const QString strChosen = QString::fromLocal8Bit(qgetenv("VOCDESK_PAINT"));
    if (!strChosen.isEmpty())
        return strChosen;
    for (const char *name : {"kolourpaint", "pinta", "mtpaint", "gimp"}) {
        const QString strFound = QStandardPaths::findExecutable(QLatin1String(name));
        if (!strFound.isEmpty())
            return strFound;
    }
    return QString();
#endif
}

void mainWidget::onPaintPicture()
{
    if (!scene()->isPictureShown()) {
        commonWidgetFunc::showNotice(QStringLiteral("请先选择图片，再做涂抹！"));
        return;
    }
    const QString strPicture = gInitData->currentPicturePath();
    const QString strProgram = paintProgram();
    if (strProgram.isEmpty()) {
        qDebug("mainWidget::onPaintPicture no paint program found (VOCDESK_PAINT, kolourpaint, pinta, mtpaint, gimp)");
        commonWidgetFunc::showNotice(QStringLiteral("未找到画图程序，无法涂抹！"));
        return;
    }
    // The window waits until the paint program ends (it keeps painting, under the wait
    // dialog): meanwhile the picture can be neither filed, moved nor removed, so the paint
    // program's save lands on the picture that is then shown again.
    if (!modalSeam::runProgram(strProgram, {QDir::toNativeSeparators(strPicture)}, this,
                               QStringLiteral("涂抹中,关闭画图程序后继续......"))) {
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onPaintPicture cannot start ") + strProgram));
        commonWidgetFunc::showNotice(QStringLiteral("画图程序启动失败，无法涂抹！"));
        return;
    }
    scene()->onSetShowPic(strPicture);
}

void mainWidget::onUndoClick()
{
    // Over the default picture the history is the last picture's: it must not come back there.
    if (!isRawTabChecked() && scene()->isPictureShown())
        gRedoUndoOperation->undo();
}

void mainWidget::onRedoClick()
{
    if (!isRawTabChecked() && scene()->isPictureShown())
        gRedoUndoOperation->redo();
}

// Batch commands and secondary windows: the settings dialog, batch annotation, the crop check
// and XML post-processing. The workers run the batch engines on their own thread and touch no
// widget; everything visible (the wait dialog, the picture view, the list) changes here, on
// the GUI thread, through their queued completion signals.

QSize mainWidget::secondaryWindowSize() const
{
    QRect available(0, 0, 1920, 1080);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    return QSize(available.width() - gInitData->iAttrSize - gInitData->iFileWidth + 200,
                 available.height() - gInitData->iStatusHeight - gInitData->iTitleHeight);
}

void mainWidget::onOpenConfigDlg()
{
    paramDlg::runFramed(this);
}

void mainWidget::onCreateXmlAll()
{
    if (m_pFileWidget->records().isEmpty()) {
        commonWidgetFunc::showMessage(QStringLiteral("请先选择标记图片"));
        return;
    }
    // Filing is never repeated for a journaled picture: without the categories it does not start.
    if (!gFeaturePropertyXml || !gFeaturePropertyXml->isValid()) {
        qDebug("%s", qUtf8Printable(QStringLiteral("mainWidget::onCreateXmlAll feature category file invalid, nothing filed")));
        commonWidgetFunc::showMessage(QStringLiteral("特征属性配置文件有问题，请确认!"));
        return;
    }
    m_pWaitDialog = new xmlWaitDialog(this);
    m_pWaitDialog->setMessageText(QStringLiteral("标定生成处理中,请稍后......"));

    // The worker copies the records: the list stays the panel's own while the run reads them.
    auto *pWorker = new signCreateAllThread(m_pFileWidget->records());
    connect(pWorker, &signCreateAllThread::signCreateAllFinish, m_pFileWidget, &fileWidget::onShowTableStatus);
    connect(pWorker, &signCreateAllThread::signCreateAllFinish, this, &mainWidget::onCreateXmlAllFinish);
    connect(pWorker, &signCreateAllThread::progressMsg, m_pWaitDialog.data(), &xmlWaitDialog::onProgress);
    connect(pWorker, &QThread::finished, pWorker, &QObject::deleteLater);
    m_pWaitDialog->holdOpenFor(pWorker);
    pWorker->start(QThread::InheritPriority);
    m_pWaitDialog->exec();
}

void mainWidget::onCheckClick()
{
    checkWidget window;
    window.setFixedSize(secondaryWindowSize());
    window.move(gInitData->iFileWidth - 100, gInitData->iTitleHeight);
    connect(&window, &checkWidget::errorPictureMsg, m_pFileWidget, &fileWidget::onErrorPicture);
    window.exec();
}

void mainWidget::onXmlPosProcessAll()
{
    m_pTitle->xmlPosProcessButton()->clearFocus();
    QString strRoot;
    {
        xmlPosProcessWidget window;
        window.setFixedSize(secondaryWindowSize());
        window.move(gInitData->iFileWidth - 100, gInitData->iTitleHeight);
        if (window.exec() != QDialog::Accepted)
            return;
        strRoot = window.pathText();
    }

    m_pWaitDialog = new xmlWaitDialog(this);
    auto *pWorker = new xmlThread(strRoot);
    connect(pWorker, &xmlThread::msgFinish, m_pFileWidget, &fileWidget::onShowSelTableInfo);
    connect(pWorker, &xmlThread::msgFinish, this, &mainWidget::onXmlProcessFinish);
    connect(pWorker, &xmlThread::progressMsg, m_pWaitDialog.data(), &xmlWaitDialog::onProgress);
    connect(pWorker, &QThread::finished, pWorker, &QObject::deleteLater);
    // The run reuses the shared annotation objects; the picture view stays hidden meanwhile.
    m_pView->view()->hide();
    m_pWaitDialog->holdOpenFor(pWorker);
    pWorker->start(QThread::InheritPriority);
    m_pWaitDialog->exec();
}

void mainWidget::onXmlProcessFinish(bool bFileCheck, bool bFeatureCheck)
{
    m_pView->view()->show();
    if (m_pWaitDialog)
        m_pWaitDialog->finish();
    // The worker's full result: failed writes and unreadable names are never shown as success.
    PostProcessResult result;
    if (const auto *pWorker = qobject_cast<const xmlThread *>(sender()))
        result = pWorker->result();
    result.bFileCheck = bFileCheck;
    result.bFeatureCheck = bFeatureCheck;
    QStringList lines = result.messageLines();
    if (!result.linkedFolders.isEmpty())
        lines << QStringLiteral("已跳过%1个链接文件夹（不跟随链接），请查看日志").arg(result.linkedFolders.size());
    commonWidgetFunc::showMessage(lines.join(QLatin1Char('\n')));
}

void mainWidget::onCreateXmlAllFinish()
{
    if (m_pWaitDialog)
        m_pWaitDialog->finish();
    // A run that could not write everything (journal, counter, a copy) is not a success.
    const auto *pWorker = qobject_cast<const signCreateAllThread *>(sender());
    if (pWorker && pWorker->result().bFeatureFileInvalid) {
        commonWidgetFunc::showMessage(QStringLiteral("特征属性配置文件有问题，请确认!"));
        return;
    }
    if (pWorker && !pWorker->result().allWritten()) {
        commonWidgetFunc::showMessage(QStringLiteral("标定批处理失败，有文件或记录写入不成功，请查看日志！"));
        return;
    }
    if (pWorker && !pWorker->result().unreadableNames.isEmpty()) {
        commonWidgetFunc::showMessage(pWorker->result().unreadableNamesMessage());
        return;
    }
    commonWidgetFunc::showMessage(QStringLiteral("标定批处理成功！"));
}
