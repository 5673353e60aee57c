/*
 * Builds the picture list panel: a folder line with browse and an unlabelled-only filter, action
 * buttons, and a table over pictureListModel whose first column is painted by fileMarkDelegate.
 * Records live in m_storage, one contiguous block filled by a folder scan, and in m_adopted,
 * separate heap records taken over from a crop check list; m_records orders pointers into either.
 * The model holds the address of m_records plus the indices shown, so each change to the records
 * first detaches it with setRows(nullptr, {}) and ends in refreshTable. Choosing a row copies its
 * record's fields into gInitData before emitting selectPicMsg.
 */
#include "ui/filewidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

#include "batch/batchannotateengine.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/initdata.h"
#include "ui/commonwidgetfunc.h"
#include "ui/filemarkdelegate.h"
#include "ui/filetableview.h"
#include "ui/picturelistmodel.h"
#include "ui/modalseam.h"
#include "ui/widgetfactory.h"

fileWidget::fileWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fileWidget"));
    // The panel never resizes horizontally; its width comes from gInitData.
    setFixedWidth(gInitData->iFileWidth);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(2, 10, 2, 10);
    mainLayout->setSpacing(5);

    auto *folderSection = new QWidget(this);
    folderSection->setFixedHeight(100);
    auto *folderLayout = new QVBoxLayout(folderSection);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(widgetFactory::makeInfoLabel(QStringLiteral("标记图片文件夹路径:"), folderSection));
    m_pFolderEdit = new QTextEdit(folderSection);
    m_pFolderEdit->setReadOnly(true);
    // One line, scrolled to its end: the folder's own name shows, the whole path is the tooltip.
    m_pFolderEdit->setLineWrapMode(QTextEdit::NoWrap);
    m_pFolderEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pFolderEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    folderLayout->addWidget(m_pFolderEdit);
    auto *browseRow = new QHBoxLayout;
    browseRow->setContentsMargins(3, 3, 3, 3);
    m_pNoSignBox = new QCheckBox(QStringLiteral("未标记图片"), folderSection);
    m_pBrowseBtn = widgetFactory::makeInfoButton60(QStringLiteral("浏览"), folderSection);
    browseRow->addWidget(m_pNoSignBox);
    browseRow->addWidget(m_pBrowseBtn);
    folderLayout->addLayout(browseRow);
    mainLayout->addWidget(folderSection);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(3, 3, 3, 3);
    buttonRow->setSpacing(9);
    m_pChartletBtn = widgetFactory::makeInfoButton50(QStringLiteral("贴图"), this);
    buttonRow->addWidget(m_pChartletBtn);
    // The paint and remove buttons are created only when the system configuration enables them,
    // and the connections below test the pointers.
    if (gSystemConfigXml->paintBtnShow != 0) {
        m_pPaintBtn = widgetFactory::makeInfoButton50(QStringLiteral("涂抹"), this);
        buttonRow->addWidget(m_pPaintBtn);
    }
    if (gSystemConfigXml->removeBtnShow != 0) {
        m_pRemoveBtn = widgetFactory::makeInfoButton50(QStringLiteral("移除"), this);
        buttonRow->addWidget(m_pRemoveBtn);
    }
    buttonRow->addStretch();
    mainLayout->addLayout(buttonRow);

    m_pTable = new fileTableView(this);
    // Header shown and whole-row selection; the calls below turn back on the grid and the vertical
    // scroll bar that setUpTable turned off.
    commonWidgetFunc::setUpTable(m_pTable, 35, false, true, true);
    // The model is parented to the table, so it is destroyed with the table.
    m_pModel = new pictureListModel(m_iInitRowCount, m_pTable);
    m_pTable->setModel(m_pModel);
    m_pTable->setObjectName(QStringLiteral("fileWidgetTable"));
    m_pTable->setShowGrid(true);
    m_pTable->setMouseTracking(true);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pTable->setWordWrap(true);
    // Only column 0 gets the mark delegate; the model's markRole and draftRole data there decide
    // whether the check and the dot show.
    m_pTable->setItemDelegateForColumn(0, new fileMarkDelegate(m_pTable));
    QHeaderView *header = m_pTable->horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(0, 25);
    // Column 0 is fixed at 25 pixels for the mark, column 2 is kept at zero width (the minimum
    // section size of 0 allows it) and column 1 stretches over the rest.
    header->resizeSection(2, 0);
    mainLayout->addWidget(m_pTable);

    connect(m_pBrowseBtn, &QPushButton::clicked, this, &fileWidget::onPictureBtnClicked);
    connect(m_pNoSignBox, &QCheckBox::stateChanged, this, &fileWidget::onNoSignPicBtn);
    connect(m_pChartletBtn, &QPushButton::clicked, this, &fileWidget::onChartletBtnClicked);
    if (m_pPaintBtn)
        connect(m_pPaintBtn, &QPushButton::clicked, this, &fileWidget::onPaintBtnClicked);
    if (m_pRemoveBtn)
        connect(m_pRemoveBtn, &QPushButton::clicked, this, &fileWidget::onRemoveBtnClicked);
    connect(m_pTable, &QAbstractItemView::pressed, this,
            [this](const QModelIndex &index) { onTableClick(index.row(), index.column()); });
    // entered fires on hover only because mouse tracking was switched on above.
    connect(m_pTable, &QAbstractItemView::entered, this,
            [this](const QModelIndex &index) { onTableEntered(index.row(), index.column()); });
}

fileWidget::~fileWidget()
{
    // The model is a child of the table and still exists here, so it can be detached before the
    // records go.
    deleteRecords();
}

void fileWidget::deleteRecords()
{
    // The model forgets the rows first: it must never point at deleted records.
    m_pModel->setRows(nullptr, {});
    // Only adopted records are separate heap objects; stored ones are freed with the vector.
    qDeleteAll(m_adopted);
    m_adopted.clear();
    m_records.clear();
    m_storage.clear();
}

bool fileWidget::isStored(const PictureInfo *pRecord) const
{
    // std::less gives a total order on any pointers, so testing one against the block's bounds is
    // well defined; a block of 10 records starting at A accepts A to A+9 and rejects A+10.
    const std::less<const PictureInfo *> before;
    return !m_storage.isEmpty() && !before(pRecord, m_storage.constData())
        && before(pRecord, m_storage.constData() + m_storage.size());
}

QString fileWidget::folderText() const
{
    return m_pFolderEdit->toPlainText();
}

bool fileWidget::loadFolder(const QString &strPath)
{
    // A folder of a million files takes seconds: the listing runs on a thread of its own,
    // and the records are made here with pauses in which the window paints (input waits
    // until the list is there).
    QList<QStringList> lists;
    // lists is captured by reference, which needs this function not to read it or return before
    // the thread has finished.
    QThread *pLister = QThread::create([&lists, strPath] { lists = batchAnnotateEngine::listFolder(strPath); });
    pLister->start();
    bool bWaitCursor = false;
    // A listing done within 100 ms shows no wait cursor; otherwise the loop polls every 50 ms,
    // letting painting through while input is held back.
    if (!pLister->wait(100)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bWaitCursor = true;
        while (!pLister->wait(50))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The thread has finished, so it can be deleted here.
    delete pLister;
    QVector<PictureInfo> found;
    const bool bFound = batchAnnotateEngine::buildRecords(
        strPath, lists, found, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    if (bWaitCursor)
        QApplication::restoreOverrideCursor();
    // On failure the old records, storage and folder text stay as they were.
    if (!bFound) {
        qDebug("%s", qUtf8Printable(QStringLiteral("fileWidget::loadFolder no jpg file in ") + strPath));
        commonWidgetFunc::showNotice(batchAnnotateEngine::noPictureNotice());
        return false;
    }
    // The old records are freed only once the new ones are ready.
    deleteRecords();
    m_iSelectedRow = -1;
    m_storage = std::move(found);
    m_records.reserve(m_storage.size());
    PictureInfo *pFirst = m_storage.data();
    // One pointer per stored record, in scan order; these pointers rely on m_storage not being
    // resized while they are in use.
    for (int i = 0; i < m_storage.size(); ++i)
        m_records.append(pFirst + i);
    return true;
}

void fileWidget::refreshTable()
{
    QVector<int> shown;
    shown.reserve(m_records.size());
    // Example: of five records where the second and fourth are journaled, the filter shows record
    // indices 0, 2 and 4.
    const bool bUnlabelledOnly = m_pNoSignBox->isChecked();
    for (int i = 0; i < m_records.size(); ++i) {
        if (!bUnlabelledOnly || !m_records.at(i)->bJournaled)
            shown.append(i);
    }
    m_iSelectedRow = -1;
    // A rebuilt table has no current row: the old one may now stand for another record.
    m_pTable->setCurrentCell(-1, -1);
    m_pModel->setRows(&m_records, std::move(shown));
}

PictureInfo *fileWidget::recordAtRow(int iRow) const
{
    return m_pModel->recordAt(iRow);
}

void fileWidget::setDraftCheck(std::function<bool(const PictureInfo &)> check)
{
    m_pModel->setDraftCheck(std::move(check));
}

void fileWidget::refreshDraftMarks()
{
    m_pModel->marksChanged();
}

void fileWidget::setCurrentFromRow()
{
    // When no record stands at the current row, gInitData keeps its earlier values.
    const PictureInfo *record = recordAtRow(m_pTable->currentRow());
    if (!record)
        return;
    gInitData->bJournaled = record->bJournaled;
    gInitData->bErrorMarked = record->bErrorMarked;
    gInitData->strPicPath = record->strPicPath;
    gInitData->strPicName = record->strPicName;
    gInitData->strXmlName = record->strXmlName;
}

void fileWidget::markCurrentSigned()
{
    const int iRow = m_pTable->currentRow();
    PictureInfo *record = recordAtRow(iRow);
    // An already journaled record causes no model notice, so the row repaints only on a real
    // change.
    if (!record || record->bJournaled)
        return;
    record->bJournaled = true;
    m_pModel->rowChanged(iRow);
}

void fileWidget::removeCurrentRow()
{
    const int iIndex = m_pModel->recordIndexAt(m_pTable->currentRow());
    if (iIndex < 0)
        return;
    // The model is detached before takeAt shifts the list, since its shown indices would otherwise
    // name the wrong records.
    m_pModel->setRows(nullptr, {});
    // A stored record stays in its block until the next scan; nothing refers to it.
    PictureInfo *pRecord = m_records.takeAt(iIndex);
    // remove succeeds only for adopted records, which are separate heap objects and are freed
    // here.
    if (m_adopted.remove(pRecord))
        delete pRecord;
    m_iSelectedRow = -1;
    refreshTable();
}

void fileWidget::onPictureBtnClicked()
{
    const QString chosen = modalSeam::chooseFolder(this, QStringLiteral("选择路径"), folderText());
    if (chosen.isEmpty())
        return;
    // The chosen path is made absolute and cleaned before it is scanned, shown and later
    // rescanned.
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    if (loadFolder(path)) {
        m_pFolderEdit->setPlainText(path);
        m_pFolderEdit->setToolTip(path);
        m_pFolderEdit->moveCursor(QTextCursor::End);
        m_pFolderEdit->ensureCursorVisible();
    }
    // The table is rebuilt even when loading failed, from the records that were kept.
    refreshTable();
    emit browseClickMsg();
}

void fileWidget::onTableClick(int iRow, int Cloumn)
{
    Q_UNUSED(Cloumn)
    m_iSelectedRow = iRow;
    // A row with empty name text loads nothing and emits nothing.
    if (m_pTable->text(iRow, 1).isEmpty())
        return;
    if (m_pTable->currentRow() != iRow)
        m_pTable->setCurrentCell(iRow, 1);
    setCurrentFromRow();
    emit selectPicMsg();
}

void fileWidget::onNoSignPicBtn(int iSatus)
{
    Q_UNUSED(iSatus)
    // The picture shown stays, with its boxes and history, while its row is still listed.
    const PictureInfo *pCurrent = recordAtRow(m_pTable->currentRow());
    refreshTable();
    // rowOf gives where the previous picture now sits in the filtered list; a negative result
    // means the filter hid it, and browseClickMsg is emitted instead.
    const int iRow = m_pModel->rowOf(pCurrent);
    if (iRow >= 0) {
        m_pTable->setCurrentCell(iRow, 1);
        m_pTable->scrollTo(m_pTable->cell(iRow, 1));
        m_iSelectedRow = iRow;
        return;
    }
    emit browseClickMsg();
}

void fileWidget::onErrorPicture(QList<PictureInfo *> list)
{
    emit browseClickMsg();
    // An empty list still emits browseClickMsg but leaves the current list as it is.
    if (list.isEmpty())
        return;
    // A record handed back may be one of ours; it must survive the clean-up.
    const QSet<PictureInfo *> incoming(list.cbegin(), list.cend());
    m_pModel->setRows(nullptr, {});
    // Adopted records that are not in the incoming list are freed; those that came back are
    // adopted again below.
    for (PictureInfo *record : qAsConst(m_adopted)) {
        if (!incoming.contains(record))
            delete record;
    }
    m_adopted.clear();
    m_records.clear();
    bool bKeepsStored = false;
    QSet<PictureInfo *> taken;
    for (PictureInfo *record : qAsConst(list)) {
        // Null entries and repeats are skipped, so each record is listed once and adopted at most
        // once.
        if (!record || taken.contains(record))
            continue;
        taken.insert(record);
        m_records.append(record);
        // A stored record stays owned by m_storage; any other record is taken over and later freed
        // by this widget.
        if (isStored(record))
            bKeepsStored = true;
        else
            m_adopted.insert(record);
    }
    // The block goes when none of its records came back.
    if (!bKeepsStored)
        m_storage.clear();
    m_iSelectedRow = -1;
    // An empty folder text marks the list as handed back, which makes onShowTableStatus refresh
    // marks instead of rescanning.
    m_pFolderEdit->clear();
    m_pFolderEdit->setToolTip(QString());
    refreshTable();
}

void fileWidget::onTableEntered(int row, int col)
{
    // Only the name column shows a tooltip.
    if (col != 1)
        return;
    if (m_pTable->cell(row, col).isValid())
        QToolTip::showText(QCursor::pos(), m_pTable->text(row, col));
}

void fileWidget::onShowSelTableInfo(bool bFileCheck, bool bFeatureCheck)
{
    Q_UNUSED(bFileCheck)
    Q_UNUSED(bFeatureCheck)
    if (m_iSelectedRow == -1) {
        emit browseClickMsg();
        return;
    }
    // The stored row is checked against the current table before use; a row out of range or
    // without a name does nothing.
    if (m_iSelectedRow < m_pTable->rowCount() && !m_pTable->text(m_iSelectedRow, 1).isEmpty()) {
        if (m_pTable->currentRow() != m_iSelectedRow)
            m_pTable->setCurrentCell(m_iSelectedRow, 1);
        setCurrentFromRow();
        emit selectPicMsg();
    }
}

void fileWidget::onShowTableStatus()
{
    const QString folder = folderText();
    if (!folder.isEmpty()) {
        // Rescanning reloads the journaled marks; a failed scan keeps the old records.
        loadFolder(folder);
    } else {
        // A list handed back by the crop check has no folder to rescan: refresh its marks.
        for (PictureInfo *record : qAsConst(m_records))
            record->bJournaled = gPictureListXml->containsPicture(record->strPicPath, record->strPicName);
    }
    refreshTable();
    emit browseClickMsg();
}

void fileWidget::onPaintBtnClicked()
{
    emit paintClickMsg();
}

void fileWidget::onChartletBtnClicked()
{
    // The current row is dropped from the list first, and the signals follow.
    removeCurrentRow();
    emit chartletClickMsg();
    emit browseClickMsg();
}

void fileWidget::onRemoveBtnClicked()
{
    // Same order as the chartlet button: the row is removed, then removeClickMsg and
    // browseClickMsg go out.
    removeCurrentRow();
    emit removeClickMsg();
    emit browseClickMsg();
}

void fileWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    widgetFactory::paintStyleBackground(this);
}
