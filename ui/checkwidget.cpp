/*
 * Runs the crop-check dialog: Browse takes a folder whose path contains "crop", lists its jpg
 * files and shows those whose names contain '_' as thumbnails with check boxes in a table of fixed
 * columns, and Confirm turns the ticked crops into one PictureInfo per source picture sent through
 * errorPictureMsg. Only rows near the visible area hold cell widgets; updateLiveRows builds and
 * drops them as the table scrolls, resizes or is shown, and m_checked keeps every tick by cell
 * index. Thumbnails come from a thumbnailLoader; each fillTable raises m_iGeneration, and
 * requests, replies and tick handlers carry the generation they were made for, so anything from an
 * earlier folder is ignored.
 */
#include "ui/checkwidget.h"

#include <QCheckBox>
#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "config/initpicturelistxml.h"
#include "core/commonfunc.h"
#include "ui/commonwidgetfunc.h"
#include "ui/modalseam.h"
#include "ui/pictureunitwidget.h"
#include "ui/thumbnailloader.h"
#include "ui/titledragfilter.h"
#include "ui/widgetfactory.h"
#include "ui/windowtitlebar.h"

namespace {
// Row height handed to makeTable; thumbnailSize makes pictures 120 pixels high, leaving 30 pixels
// for the rest of the cell.
const int kRowHeight = 150;
}

checkWidget::checkWidget(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("checkWidget"));

    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(2, 0, 2, 2);

    auto *pTitleBar = new windowTitleBar(QStringLiteral("裁剪后图片检查"), 40, this);
    m_pTitleLabel = pTitleBar->titleLabel();
    m_pCloseBtn = pTitleBar->closeButton();
    connect(m_pCloseBtn, &QPushButton::clicked, this, &QDialog::close);
    // Parented to the dialog, which owns and deletes it.
    new titleDragFilter(this, m_pTitleLabel);

    auto *pPathRow = new QWidget(this);
    pPathRow->setFixedHeight(40);
    auto *pPathLayout = new QHBoxLayout(pPathRow);
    pPathLayout->setContentsMargins(3, 3, 3, 3);
    m_pPathEdit = new QTextEdit(pPathRow);
    m_pPathEdit->setReadOnly(true);
    m_pStatusLabel = widgetFactory::makeInfoLabel(QString(), pPathRow);
    m_pStatusLabel->setFixedWidth(200);
    m_pBrowseBtn = widgetFactory::makeInfoButton(QStringLiteral("浏览"), pPathRow);
    m_pConfirmBtn = widgetFactory::makeInfoButton(QStringLiteral("确定"), pPathRow);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pPathLayout->addWidget(widgetFactory::makeInfoLabel(QStringLiteral("裁剪图片文件夹路径: "), pPathRow));
    pPathLayout->addWidget(m_pPathEdit);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pPathLayout->addWidget(m_pStatusLabel);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pPathLayout->addWidget(m_pBrowseBtn);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pPathLayout->addWidget(m_pConfirmBtn);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    connect(m_pBrowseBtn, &QPushButton::clicked, this, &checkWidget::onSelPicClicked);
    connect(m_pConfirmBtn, &QPushButton::clicked, this, &checkWidget::onConfirmClicked);

    // Built with the initial m_iRows and m_iColumns; fillTable later resets the row count, while
    // nothing here changes m_iColumns.
    m_pTable = commonWidgetFunc::makeTable(m_iRows, m_iColumns, kRowHeight, false, false, this, false);
    m_pTable->setObjectName(QStringLiteral("checkWidgetTable"));
    // With the scroll bar always shown, the viewport width, and with it thumbnailSize, does not
    // change when rows appear.
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    pLayout->addWidget(pTitleBar);
    pLayout->addWidget(pPathRow);
    pLayout->addWidget(m_pTable);

    m_pLoader = new thumbnailLoader(this);
    // Queued, so onThumbnailReady runs from the event loop, never nested inside the loader call
    // that produced the result.
    connect(m_pLoader, &thumbnailLoader::thumbnailReady, this, &checkWidget::onThumbnailReady, Qt::QueuedConnection);
    connect(m_pTable->verticalScrollBar(), &QScrollBar::valueChanged, this, &checkWidget::updateLiveRows);
}

checkWidget::~checkWidget()
{
    // Stopped in the destructor body, before the dialog's children, the table and its cells among
    // them, are deleted.
    m_pLoader->stop();
}

QString checkWidget::pathText() const
{
    return m_pPathEdit->toPlainText();
}

pictureUnitWidget *checkWidget::cellAt(int iIndex) const
{
    // Index k sits in row k / m_iColumns and column k % m_iColumns; the result is null where that
    // row holds no cell widget, as outside the live rows.
    return qobject_cast<pictureUnitWidget *>(m_pTable->cellWidget(iIndex / m_iColumns, iIndex % m_iColumns));
}

QString checkWidget::sourceName(const QString &strCropName)
{
    // Drops the last four characters (the extension) and everything from the last '_' on:
    // "car12_3.jpg" gives "car12.jpg", "a_b_7.jpg" gives "a_b.jpg", and a name without '_' such as
    // "x.jpg" stays "x.jpg".
    QString strBase = strCropName.left(strCropName.size() - 4);
    const int iCut = strBase.lastIndexOf(QLatin1Char('_'));
    if (iCut >= 0)
        strBase = strBase.left(iCut);
    return strBase + QStringLiteral(".jpg");
}

QString checkWidget::sourceFolder(const QString &strCropFolder, const QString &strSourceName)
{
    // An empty crop folder gives an empty source folder.
    if (strCropFolder.isEmpty())
        return strCropFolder;
    // Cuts the last path part: "/d/set" gives "/d", "/d" gives "/", and a path without '/' gives
    // an empty string.
    auto cutLast = [](const QString &strPath) {
        const int iCut = strPath.lastIndexOf(QLatin1Char('/'));
        return iCut > 0 ? strPath.left(iCut) : (iCut == 0 ? QStringLiteral("/") : QString());
    };
    const QString strOneUp = cutLast(strCropFolder);
    // For "/d/set/crop/car" one up is "/d/set/crop" and two up is "/d/set", the usual source
    // folder.
    const QString strTwoUp = cutLast(strOneUp);
    // A box without a category tag is cut straight into the crop root, so its source lies
    // one folder up, not two; take that folder only when the picture is really there.
    if (!QFileInfo::exists(strTwoUp + QLatin1Char('/') + strSourceName)
        && QFileInfo(strCropFolder).fileName() == QStringLiteral("crop")
        && QFileInfo::exists(strOneUp + QLatin1Char('/') + strSourceName))
        return strOneUp;
    return strTwoUp;
}

void checkWidget::setButtonsEnabled(bool bEnabled)
{
    // The close button is disabled too, so it cannot end the dialog during the search pause.
    m_pCloseBtn->setEnabled(bEnabled);
    m_pBrowseBtn->setEnabled(bEnabled);
    m_pConfirmBtn->setEnabled(bEnabled);
}

void checkWidget::onSelPicClicked()
{
    const QString strPath = modalSeam::chooseFolder(this, QStringLiteral("选择路径"));
    // An empty path means the chooser was cancelled; nothing changes.
    if (strPath.isEmpty())
        return;
    // Any path containing "crop" anywhere passes, not only a folder named crop.
    if (!strPath.contains(QStringLiteral("crop"))) {
        commonWidgetFunc::showNotice(QStringLiteral("请选择xml后处理的crop图片！"));
        return;
    }

    // The path shows at once; if no jpg is found below it, the edit keeps this path while the
    // table and m_strCellFolder stay on the previous folder.
    m_pPathEdit->setText(strPath);
    setButtonsEnabled(false);
    m_pStatusLabel->setText(QStringLiteral("图片检索中，请稍候......."));
    // A 300 ms local event loop lets the status text paint before the listing starts; m_bSearching
    // marks that pause for reject().
    m_bSearching = true;
    QEventLoop pause;
    QTimer::singleShot(300, &pause, &QEventLoop::quit);
    pause.exec();
    m_bSearching = false;

    const QStringList files = gCommonFunc->listFiles(strPath, QStringLiteral("*.jpg"));
    // No jpg found: the status clears, the buttons come back and a message asks for another
    // folder.
    if (files.isEmpty()) {
        m_pStatusLabel->clear();
        setButtonsEnabled(true);
        qDebug() << "checkWidget no jpg file in" << strPath;
        commonWidgetFunc::showMessage(QStringLiteral("所选路径下不存在jpg文件，请重新选择！"));
        return;
    }
    m_files = files;
    fillTable();
    m_pStatusLabel->clear();
    setButtonsEnabled(true);
}

QSize checkWidget::thumbnailSize() const
{
    int iWidth = m_pTable->columnWidth(0);
    // Before the table is laid out the column may be 6 pixels wide or less; then the viewport's
    // share per column is used, and failing that 200.
    if (iWidth <= 6)
        iWidth = m_pTable->viewport()->width() / m_iColumns;
    if (iWidth <= 6)
        iWidth = 200;
    // Six pixels stay free inside the column: a 206-pixel column gives a 200 × 120 thumbnail.
    return QSize(iWidth - 6, 120);
}

void checkWidget::fillTable()
{
    // A new generation with an empty request list replaces the loader's work for the last folder;
    // any reply still carrying the old number is ignored.
    ++m_iGeneration;
    m_pLoader->setRequests(m_iGeneration, {}, thumbnailSize());

    m_cellNames.clear();
    // Only names containing '_' become cells; the folder's other jpg files are left out of the
    // table and of Confirm.
    for (const QString &strName : qAsConst(m_files)) {
        if (strName.contains(QLatin1Char('_')))
            m_cellNames.append(strName);
    }
    m_strCellFolder = pathText();
    m_iCellCount = m_cellNames.size();
    // Rounds up: 12 cells in 5 columns give (12 + 4) / 5 = 3 rows, the last holding 2 cells.
    m_iRows = (m_iCellCount + m_iColumns - 1) / m_iColumns;
    // Ticks and the unreadable marks both start empty for the new folder.
    m_checked = QVector<bool>(m_iCellCount, false);
    m_unreadable.clear();

    m_pTable->clear();
    // Dropping to zero rows first removes every old cell widget, and resetting the live bounds to
    // -1 makes updateLiveRows build the new window from nothing.
    m_pTable->setRowCount(0);
    m_iFirstLive = -1;
    m_iLastLive = -1;
    m_pTable->setRowCount(m_iRows);
    m_pTable->scrollToTop();
    updateLiveRows();
    // With no cells no thumbnail will ever arrive, so the loaded signal is sent here.
    if (m_iCellCount == 0)
        emit thumbnailsLoaded();
}

void checkWidget::makeCell(int iIndex)
{
    auto *pCell = new pictureUnitWidget(m_strCellFolder, m_cellNames.at(iIndex), this);
    // A rebuilt cell takes the tick stored for its index, so ticks survive a row leaving and
    // re-entering the window.
    pCell->setChecked(m_checked.at(iIndex));
    const int iGeneration = m_iGeneration;
    // The handler keeps the generation and index it was made for; a toggle from a cell of an older
    // fill, or for an index past the current m_checked, writes nothing.
    connect(pCell->checkBox(), &QCheckBox::toggled, this, [this, iIndex, iGeneration](bool bChecked) {
        if (iGeneration == m_iGeneration && iIndex < m_checked.size())
            m_checked[iIndex] = bChecked;
    });
    // The table takes ownership of the cell.
    m_pTable->setCellWidget(iIndex / m_iColumns, iIndex % m_iColumns, pCell);
}

void checkWidget::updateLiveRows()
{
    int iFirst = -1;
    int iLast = -1;
    if (m_iRows > 0) {
        // rowAt gives -1 where there is no row; the top clamps to 0, and a missing bottom, as when
        // the rows end inside the viewport, becomes the last row.
        const int iTop = qMax(m_pTable->rowAt(0), 0);
        int iBottom = m_pTable->rowAt(m_pTable->viewport()->height() - 1);
        if (iBottom < 0)
            iBottom = m_iRows - 1;
        // Two extra rows on each side: with rows 10–13 visible out of 40, rows 8–15 are live.
        iFirst = qMax(iTop - 2, 0);
        iLast = qMin(iBottom + 2, m_iRows - 1);
    }
    // Same window as before: nothing to build, drop or request.
    if (iFirst == m_iFirstLive && iLast == m_iLastLive)
        return;

    // Rows that leave the window give up their cells; their ticks stay in m_checked.
    if (m_iFirstLive >= 0) {
        for (int iRow = m_iFirstLive; iRow <= m_iLastLive; ++iRow) {
            if (iRow >= iFirst && iRow <= iLast)
                continue;
            for (int iColumn = 0; iColumn < m_iColumns; ++iColumn)
                m_pTable->removeCellWidget(iRow, iColumn);
        }
    }
    // Rows already live keep their cells, so only rows new to the window are built, and the last
    // row stops at m_iCellCount; with no rows iFirst is -1 and the loop does not run.
    for (int iRow = iFirst; iRow >= 0 && iRow <= iLast; ++iRow) {
        if (m_iFirstLive >= 0 && iRow >= m_iFirstLive && iRow <= m_iLastLive)
            continue;
        for (int iColumn = 0; iColumn < m_iColumns; ++iColumn) {
            const int iIndex = iRow * m_iColumns + iColumn;
            if (iIndex < m_iCellCount)
                makeCell(iIndex);
        }
    }
    m_iFirstLive = iFirst;
    m_iLastLive = iLast;
    // Every change of window renews the loader's request list.
    requestThumbnails();
}

void checkWidget::requestThumbnails()
{
    QVector<thumbnailLoader::Request> requests;
    if (m_iFirstLive >= 0) {
        // Covers the live rows, cut at the last cell: live rows 2–3 with 5 columns and 17 cells
        // give indices 10–16.
        const int iEnd = qMin(m_iCellCount, (m_iLastLive + 1) * m_iColumns);
        for (int iIndex = m_iFirstLive * m_iColumns; iIndex < iEnd; ++iIndex) {
            const pictureUnitWidget *pCell = cellAt(iIndex);
            // Cells that already show a picture or were found unreadable are not asked for again.
            if (pCell && !pCell->hasPicture() && !m_unreadable.contains(iIndex))
                requests.append({iIndex, m_strCellFolder + QLatin1Char('/') + m_cellNames.at(iIndex)});
        }
    }
    // Carries the current generation, so replies to this list pass the generation check in
    // onThumbnailReady.
    m_pLoader->setRequests(m_iGeneration, requests, thumbnailSize());
}

bool checkWidget::isLoadingThumbnails() const
{
    if (m_iFirstLive < 0)
        return false;
    const int iEnd = qMin(m_iCellCount, (m_iLastLive + 1) * m_iColumns);
    // Uses the same test as requestThumbnails: a live cell still waiting counts, an unreadable one
    // does not, so one bad file cannot keep loading pending.
    for (int iIndex = m_iFirstLive * m_iColumns; iIndex < iEnd; ++iIndex) {
        const pictureUnitWidget *pCell = cellAt(iIndex);
        if (pCell && !pCell->hasPicture() && !m_unreadable.contains(iIndex))
            return true;
    }
    return false;
}

void checkWidget::onThumbnailReady(int iGeneration, int iIndex, const QImage &image)
{
    // Replies for an earlier fill are dropped.
    if (iGeneration != m_iGeneration)
        return;
    pictureUnitWidget *pCell = cellAt(iIndex);
    // The row may have left the window since the request; when it comes back, its new cell has no
    // picture and is requested again.
    if (!pCell)
        return;
    // A null image marks the index unreadable for this fill, so it is not requested again until
    // the next fillTable.
    if (image.isNull())
        m_unreadable.insert(iIndex);
    else if (!pCell->hasPicture())
        pCell->setImage(image);
    // Sent each time the last waiting live cell is settled, so scrolling new rows in can send it
    // again.
    if (!isLoadingThumbnails())
        emit thumbnailsLoaded();
}

void checkWidget::onConfirmClicked()
{
    QList<PictureInfo *> pictures;
    QSet<QString> made;
    // Walks every cell, not just the live ones, since all ticks are kept in m_checked.
    for (int k = 0; k < m_iCellCount; ++k) {
        if (!m_checked.at(k))
            continue;
        const QString strName = sourceName(m_cellNames.at(k));
        // Several ticked crops of one source picture give a single record.
        if (made.contains(strName))
            continue;
        made.insert(strName);
        const QString strFolder = sourceFolder(m_strCellFolder, strName);
        auto *pInfo = new PictureInfo;
        pInfo->strPicName = strName;
        pInfo->strXmlName = commonFunc::annotationNameOf(strName);
        pInfo->strPicPath = strFolder;
        // bJournaled records whether the journal already lists this picture in that folder; every
        // record is marked as an error.
        pInfo->bJournaled = gPictureListXml->containsPicture(strFolder, strName);
        pInfo->bErrorMarked = true;
        pictures.append(pInfo);
    }
    // The receiver takes the records over; without one they would be lost.
    if (isSignalConnected(QMetaMethod::fromSignal(&checkWidget::errorPictureMsg)))
        emit errorPictureMsg(pictures);
    else
        qDeleteAll(pictures);
    // Accepts even when nothing is ticked; the list sent is then empty.
    accept();
}

void checkWidget::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The viewport height decides which rows are live, so a resize can add or drop rows.
    updateLiveRows();
}

void checkWidget::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Before the first show the viewport may have no real size, so the live rows are worked out
    // again once shown.
    updateLiveRows();
}

void checkWidget::reject()
{
    // Ignored during the search pause in onSelPicClicked, so Escape or a close cannot end the
    // dialog inside that nested event loop.
    if (m_bSearching)
        return;
    QDialog::reject();
}

void checkWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    widgetFactory::paintStyleBackground(this);
}
