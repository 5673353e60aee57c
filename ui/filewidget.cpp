#include "ui/filewidget.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include "batch/batchannotateengine.h"
#include "config/initpicturelistxml.h"
#include "config/initsystemconfigxml.h"
#include "core/initdata.h"
#include "ui/commonwidgetfunc.h"
#include "ui/filemarkdelegate.h"
#include "ui/modalseam.h"
#include "ui/widgetfactory.h"

fileWidget::fileWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fileWidget"));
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

    m_pTable = commonWidgetFunc::makeTable(m_iInitRowCount, 3, 35, false, true, this, true);
    m_pTable->setObjectName(QStringLiteral("fileWidgetTable"));
    m_pTable->setShowGrid(true);
    m_pTable->setMouseTracking(true);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pTable->setWordWrap(true);
    m_pTable->setItemDelegateForColumn(0, new fileMarkDelegate(m_pTable));
    QHeaderView *header = m_pTable->horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(0, 25);
    header->resizeSection(2, 0);
    mainLayout->addWidget(m_pTable);

    connect(m_pBrowseBtn, &QPushButton::clicked, this, &fileWidget::onPictureBtnClicked);
    connect(m_pNoSignBox, &QCheckBox::stateChanged, this, &fileWidget::onNoSignPicBtn);
    connect(m_pChartletBtn, &QPushButton::clicked, this, &fileWidget::onChartletBtnClicked);
    if (m_pPaintBtn)
        connect(m_pPaintBtn, &QPushButton::clicked, this, &fileWidget::onPaintBtnClicked);
    if (m_pRemoveBtn)
        connect(m_pRemoveBtn, &QPushButton::clicked, this, &fileWidget::onRemoveBtnClicked);
    connect(m_pTable, &QTableWidget::cellPressed, this, &fileWidget::onTableClick);
    connect(m_pTable, &QTableWidget::cellEntered, this, &fileWidget::onTableEntered);

    // The empty table: a few blank rows, ignored when pressed.
    m_pTable->setHorizontalHeaderLabels({QString(), QStringLiteral("图片名称"), QString()});
    for (int row = 0; row < m_iInitRowCount; ++row)
        m_pTable->setItem(row, 1, commonWidgetFunc::makeTableItem(QString()));
}

fileWidget::~fileWidget()
{
    deleteRecords();
}

void fileWidget::deleteRecords()
{
    qDeleteAll(m_records);
    m_records.clear();
    m_shownRows.clear();
}

QString fileWidget::folderText() const
{
    return m_pFolderEdit->toPlainText();
}

bool fileWidget::loadFolder(const QString &strPath)
{
    QList<PictureInfo> found;
    if (!batchAnnotateEngine::loadFolder(strPath, found)) {
        qDebug("%s", qUtf8Printable(QStringLiteral("fileWidget::loadFolder no jpg file in ") + strPath));
        commonWidgetFunc::showNotice(batchAnnotateEngine::noPictureNotice());
        return false;
    }
    deleteRecords();
    m_iSelectedRow = -1;
    m_records.reserve(found.size());
    for (const PictureInfo &record : qAsConst(found))
        m_records.append(new PictureInfo(record));
    return true;
}

void fileWidget::rebuildShownRows()
{
    m_shownRows.clear();
    m_shownRows.reserve(m_records.size());
    const bool bUnlabelledOnly = m_pNoSignBox->isChecked();
    for (int i = 0; i < m_records.size(); ++i) {
        if (!bUnlabelledOnly || !m_records.at(i)->bJournaled)
            m_shownRows.append(i);
    }
}

void fileWidget::setMark(int iRow, bool bMarked)
{
    QTableWidgetItem *item = m_pTable->item(iRow, 0);
    if (!item) {
        item = commonWidgetFunc::makeTableItem(QString());
        m_pTable->setItem(iRow, 0, item);
    }
    item->setData(fileMarkDelegate::markRole, bMarked);
}

void fileWidget::refreshTable()
{
    rebuildShownRows();
    m_iSelectedRow = -1;
    m_pTable->setUpdatesEnabled(false);
    // A rebuilt table has no current row: the old one may now stand for another record.
    m_pTable->setCurrentCell(-1, -1);
    m_pTable->clearSelection();
    m_pTable->clear();
    m_pTable->setHorizontalHeaderLabels({QString(), QStringLiteral("图片名称"), QString()});
    m_pTable->setRowCount(m_shownRows.size());
    for (int row = 0; row < m_shownRows.size(); ++row) {
        const PictureInfo *record = m_records.at(m_shownRows.at(row));
        QTableWidgetItem *markItem = commonWidgetFunc::makeTableItem(QString());
        markItem->setData(fileMarkDelegate::markRole, record->bJournaled);
        m_pTable->setItem(row, 0, markItem);
        m_pTable->setItem(row, 1, commonWidgetFunc::makeTableItem(record->strPicName));
        m_pTable->setItem(row, 2, commonWidgetFunc::makeTableItem(record->strXmlName));
    }
    m_pTable->setUpdatesEnabled(true);
}

PictureInfo *fileWidget::recordAtRow(int iRow) const
{
    if (iRow < 0 || iRow >= m_shownRows.size())
        return nullptr;
    return m_records.value(m_shownRows.at(iRow), nullptr);
}

void fileWidget::setCurrentFromRow()
{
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
    if (!record || record->bJournaled)
        return;
    record->bJournaled = true;
    setMark(iRow, true);
}

void fileWidget::removeCurrentRow()
{
    const int iRow = m_pTable->currentRow();
    if (iRow < 0 || iRow >= m_shownRows.size())
        return;
    delete m_records.takeAt(m_shownRows.at(iRow));
    m_iSelectedRow = -1;
    refreshTable();
}

void fileWidget::onPictureBtnClicked()
{
    const QString chosen = modalSeam::chooseFolder(this, QStringLiteral("选择路径"), folderText());
    if (chosen.isEmpty())
        return;
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    if (loadFolder(path)) {
        m_pFolderEdit->setPlainText(path);
        m_pFolderEdit->setToolTip(path);
        m_pFolderEdit->moveCursor(QTextCursor::End);
        m_pFolderEdit->ensureCursorVisible();
    }
    refreshTable();
    emit browseClickMsg();
}

void fileWidget::onTableClick(int iRow, int Cloumn)
{
    Q_UNUSED(Cloumn)
    m_iSelectedRow = iRow;
    const QTableWidgetItem *nameItem = m_pTable->item(iRow, 1);
    if (!nameItem || nameItem->text().isEmpty())
        return;
    if (m_pTable->currentRow() != iRow)
        m_pTable->setCurrentCell(iRow, 1);
    setCurrentFromRow();
    emit selectPicMsg();
}

void fileWidget::onNoSignPicBtn(int iSatus)
{
    Q_UNUSED(iSatus)
    emit browseClickMsg();
    m_iSelectedRow = -1;
    refreshTable();
}

void fileWidget::onErrorPicture(QList<PictureInfo *> list)
{
    emit browseClickMsg();
    if (list.isEmpty())
        return;
    // A record handed back may be one of ours; it must survive the clean-up.
    const QSet<PictureInfo *> incoming(list.cbegin(), list.cend());
    for (PictureInfo *record : qAsConst(m_records)) {
        if (!incoming.contains(record))
            delete record;
    }
    m_records.clear();
    m_shownRows.clear();
    for (PictureInfo *record : qAsConst(list)) {
        if (record && !m_records.contains(record))
            m_records.append(record);
    }
    m_iSelectedRow = -1;
    m_pFolderEdit->clear();
    m_pFolderEdit->setToolTip(QString());
    refreshTable();
}

void fileWidget::onTableEntered(int row, int col)
{
    if (col != 1)
        return;
    const QTableWidgetItem *item = m_pTable->item(row, col);
    if (item)
        QToolTip::showText(QCursor::pos(), item->text());
}

void fileWidget::onShowSelTableInfo(bool bFileCheck, bool bFeatureCheck)
{
    Q_UNUSED(bFileCheck)
    Q_UNUSED(bFeatureCheck)
    if (m_iSelectedRow == -1) {
        emit browseClickMsg();
        return;
    }
    const QTableWidgetItem *nameItem = m_pTable->item(m_iSelectedRow, 1);
    if (m_iSelectedRow < m_pTable->rowCount() && nameItem && !nameItem->text().isEmpty()) {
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
    removeCurrentRow();
    emit chartletClickMsg();
    emit browseClickMsg();
}

void fileWidget::onRemoveBtnClicked()
{
    removeCurrentRow();
    emit removeClickMsg();
    emit browseClickMsg();
}

void fileWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    widgetFactory::paintStyleBackground(this);
}
