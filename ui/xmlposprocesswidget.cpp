/*
 * Implements the post-processing dialog: a path row, file and box counts, and an 8-column table of
 * the annotation files found. Choosing a folder lists its .xml files into the table and then
 * counts their boxes in batches. scanMore reads up to 40 files and updates the box total; if files
 * remain, it restarts a zero-interval single-shot timer so the next batch runs after pending
 * events. The browse and confirm buttons stay disabled until the last batch, when scanFinished is
 * emitted. Confirming accepts the dialog only with a path and a nonzero file count.
 */
#include "ui/xmlposprocesswidget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "annotation/initsignpicturexml.h"
#include "core/commonfunc.h"
#include "ui/commonwidgetfunc.h"
#include "ui/modalseam.h"
#include "ui/titledragfilter.h"
#include "ui/widgetfactory.h"
#include "ui/windowtitlebar.h"

namespace {
// Annotation files read per pass of the event loop while counting boxes.
const int kFilesPerPass = 40;
}

xmlPosProcessWidget::xmlPosProcessWidget(QWidget *parent)
    : QDialog(parent)
{
    // Frameless, because the windowTitleBar below supplies the title and close button and
    // titleDragFilter turns the title label into the drag area.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("checkWidget"));

    auto *pLayout = new QVBoxLayout(this);

    auto *pTitleBar = new windowTitleBar(QStringLiteral("xml后处理"), 35, this);
    m_pTitleLabel = pTitleBar->titleLabel();
    m_pCloseBtn = pTitleBar->closeButton();
    connect(m_pCloseBtn, &QPushButton::clicked, this, &QDialog::close);
    // The filter is parented to this dialog, which owns and deletes it, so no pointer to it needs
    // to be kept.
    new titleDragFilter(this, m_pTitleLabel);

    auto *pPathRow = new QWidget(this);
    pPathRow->setFixedHeight(40);
    auto *pPathLayout = new QHBoxLayout(pPathRow);
    pPathLayout->setContentsMargins(0, 10, 0, 0);
    m_pPathEdit = new QTextEdit(pPathRow);
    m_pPathEdit->setReadOnly(true);
    m_pBrowseBtn = widgetFactory::makeInfoButton(QStringLiteral("浏览"), pPathRow);
    m_pConfirmBtn = widgetFactory::makeInfoButton(QStringLiteral("确定"), pPathRow);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pPathLayout->addWidget(widgetFactory::makeInfoLabel(QStringLiteral("xml后处理文件夹路径: "), pPathRow));
    pPathLayout->addWidget(m_pPathEdit);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pPathLayout->addWidget(m_pBrowseBtn);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pPathLayout->addWidget(m_pConfirmBtn);
    pPathLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    connect(m_pBrowseBtn, &QPushButton::clicked, this, &xmlPosProcessWidget::onScanPathClicked);
    connect(m_pConfirmBtn, &QPushButton::clicked, this, &xmlPosProcessWidget::onConfirmClicked);

    auto *pCountLayout = new QHBoxLayout;
    pCountLayout->setContentsMargins(10, 10, 10, 10);
    auto *pFileText = widgetFactory::makeInfoLabel(QStringLiteral("xml文件个数: "), this);
    pFileText->setFixedWidth(100);
    m_pFileCountLabel = widgetFactory::makeInfoLabel(QStringLiteral("0"), this);
    m_pFileCountLabel->setFixedWidth(40);
    auto *pBoxText = widgetFactory::makeInfoLabel(QStringLiteral("标注框个数: "), this);
    pBoxText->setFixedWidth(100);
    m_pBoxCountLabel = widgetFactory::makeInfoLabel(QStringLiteral("0"), this);
    m_pBoxCountLabel->setFixedWidth(40);
    m_pStatusLabel = widgetFactory::makeInfoLabel(QString(), this);
    pCountLayout->addWidget(pFileText);
    pCountLayout->addWidget(m_pFileCountLabel);
    pCountLayout->addWidget(pBoxText);
    pCountLayout->addWidget(m_pBoxCountLabel);
    pCountLayout->addStretch();
    pCountLayout->addWidget(m_pStatusLabel);
    pCountLayout->addSpacerItem(new QSpacerItem(150, 25, QSizePolicy::Fixed, QSizePolicy::Minimum));

    auto *pTableLayout = new QVBoxLayout;
    pTableLayout->setContentsMargins(10, 10, 10, 10);
    // Starts with m_iRows (5) rows of m_iColumns (8) columns; onScanPathClicked later sets the row
    // count to fit the files found.
    m_pTable = commonWidgetFunc::makeTable(m_iRows, m_iColumns, 40, false, false, this, false);
    m_pTable->setObjectName(QStringLiteral("checkWidgetTable"));
    m_pTable->setShowGrid(true);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Annotation names differ in their last characters (the counter): keep the end visible.
    m_pTable->setTextElideMode(Qt::ElideMiddle);
    pTableLayout->addWidget(m_pTable);

    pLayout->addWidget(pTitleBar);
    pLayout->addWidget(pPathRow);
    pLayout->addLayout(pCountLayout);
    pLayout->addLayout(pTableLayout);

    // A single shot with zero interval runs scanMore once, as soon as the event loop has handled
    // what is pending, so painting and input get a turn between batches.
    m_pScanTimer = new QTimer(this);
    m_pScanTimer->setSingleShot(true);
    m_pScanTimer->setInterval(0);
    connect(m_pScanTimer, &QTimer::timeout, this, &xmlPosProcessWidget::scanMore);
}

QString xmlPosProcessWidget::pathText() const
{
    return m_pPathEdit->toPlainText();
}

QString xmlPosProcessWidget::fileCountText() const
{
    return m_pFileCountLabel->text();
}

QString xmlPosProcessWidget::boxCountText() const
{
    return m_pBoxCountLabel->text();
}

QString xmlPosProcessWidget::statusText() const
{
    return m_pStatusLabel->text();
}

void xmlPosProcessWidget::setButtonsEnabled(bool bEnabled)
{
    m_pBrowseBtn->setEnabled(bEnabled);
    m_pConfirmBtn->setEnabled(bEnabled);
}

void xmlPosProcessWidget::onScanPathClicked()
{
    // An empty result, as from a cancelled choice, leaves the earlier folder, table and counts as
    // they were.
    const QString strPath = modalSeam::chooseFolder(this, QStringLiteral("选择路径"));
    if (strPath.isEmpty())
        return;
    // Stops a batch still pending from an earlier folder before m_files and m_iScanned are
    // replaced under it.
    m_pScanTimer->stop();
    m_pPathEdit->setText(strPath);

    m_files = gCommonFunc->findFiles(strPath, QStringLiteral("*.xml"));
    m_pFileCountLabel->setText(QString::number(m_files.size()));
    if (m_files.isEmpty())
        qDebug() << "xmlPosProcessWidget no annotation file under" << strPath;

    // Ceiling division: 17 files in 8 columns give (17 + 7) / 8 = 3 rows, and no files give 0
    // rows.
    m_iRows = (m_files.size() + m_iColumns - 1) / m_iColumns;
    m_pTable->clear();
    m_pTable->setRowCount(m_iRows);
    for (int i = 0; i < m_files.size(); ++i) {
        QTableWidgetItem *pItem = commonWidgetFunc::makeTableItem(m_files.at(i).fileName());
        pItem->setToolTip(m_files.at(i).fileName());
        // File i goes to row i / 8, column i % 8, so rows fill left to right; for example, file 10
        // lands in row 1, column 2.
        m_pTable->setItem(i / m_iColumns, i % m_iColumns, pItem);
    }

    m_iBoxCount = 0;
    m_pBoxCountLabel->setText(QStringLiteral("0"));
    m_iScanned = 0;
    // Both buttons stay disabled until scanMore reaches the last file, so neither a new folder nor
    // confirm can interrupt the count.
    setButtonsEnabled(false);
    // The first batch runs right away and later ones come through the timer; with no files, this
    // call re-enables the buttons and emits scanFinished at once.
    scanMore();
}

void xmlPosProcessWidget::scanMore()
{
    // For example, 95 files give batches ending at 40, 80 and 95; the third call reaches the end
    // and finishes.
    const int iEnd = qMin(m_files.size(), m_iScanned + kFilesPerPass);
    // Each file is read into a document of this window's own: the process-wide annotation
    // document holds the current picture's boxes and must not take another tree's.
    initSignPictureXml counter;
    for (; m_iScanned < iEnd; ++m_iScanned) {
        counter.loadSignXml(m_files.at(m_iScanned).absoluteFilePath(), initSignPictureXml::DestSlot);
        m_iBoxCount += counter.destObjectCount();
        counter.clearDestObject();
    }
    // The label shows the running total after every batch, not only at the end.
    m_pBoxCountLabel->setText(QString::number(m_iBoxCount));
    // If files remain, schedule the next batch and return with the buttons still disabled.
    if (m_iScanned < m_files.size()) {
        m_pScanTimer->start();
        return;
    }
    setButtonsEnabled(true);
    emit scanFinished();
}

void xmlPosProcessWidget::onConfirmClicked()
{
    if (pathText().isEmpty()) {
        commonWidgetFunc::showMessage(QStringLiteral("请先选择路径"));
        return;
    }
    // Reads the count back from the label, which onScanPathClicked set from the number of files
    // found.
    if (fileCountText().toInt() <= 0) {
        commonWidgetFunc::showMessage(QStringLiteral("选择的路径下没有jpg文件"));
        return;
    }
    // Hides confirm and shows the in-progress text before accept() closes the dialog with the
    // Accepted result.
    m_pConfirmBtn->hide();
    m_pStatusLabel->setText(QStringLiteral("xml后处理正在进行中...... "));
    accept();
}

void xmlPosProcessWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // Paints the style-sheet background for the "checkWidget" object name through the shared
    // helper.
    widgetFactory::paintStyleBackground(this);
}
