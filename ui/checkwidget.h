#pragma once

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/pictureinfo.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTimer;
class pictureUnitWidget;
class thumbnailLoader;

// The crop check window: shows the cut-out pictures of one crop category folder in a grid
// of eight columns, lets the operator tick the wrong ones and sends their source pictures
// back as error-marked picture list records. Cells are built a few rows at a time and the
// thumbnails decoded on a worker, so a folder of thousands of crops opens without a stall.
class checkWidget : public QDialog
{
    Q_OBJECT
public:
    explicit checkWidget(QWidget *parent = nullptr);
    ~checkWidget() override;

    QString pathText() const;
    int cellCount() const { return m_iCellCount; }
    int rowCount() const { return m_iRows; }
    QStringList files() const { return m_files; }
    QTableWidget *table() const { return m_pTable; }
    QPushButton *browseButton() const { return m_pBrowseBtn; }
    QPushButton *confirmButton() const { return m_pConfirmBtn; }
    QPushButton *closeButton() const { return m_pCloseBtn; }
    QLabel *titleLabel() const { return m_pTitleLabel; }
    QLabel *statusLabel() const { return m_pStatusLabel; }
    // The cell of position k (row k / 8, column k % 8), or none when not built yet.
    pictureUnitWidget *cellAt(int iIndex) const;
    bool isFillingCells() const { return m_iBuiltCells < m_iCellCount; }
    bool isLoadingThumbnails() const { return m_iLoadedThumbnails < m_iCellCount; }

    // Source picture name of a crop name: p_3.jpg gives p.jpg, a_b_12.jpg gives a_b.jpg.
    static QString sourceName(const QString &strCropName);
    // Folder of the source picture of a crop in strCropFolder (F/crop/car gives F).
    static QString sourceFolder(const QString &strCropFolder, const QString &strSourceName);

signals:
    void errorPictureMsg(QList<PictureInfo *> pictures);
    // Every cell of the current folder exists / every thumbnail has arrived.
    void cellsBuilt();
    void thumbnailsLoaded();

public slots:
    void onSelPicClicked();
    void onConfirmClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Ignored while the folder search runs, as the buttons are.
    void reject() override;

private slots:
    void onThumbnailReady(int iGeneration, int iIndex, const QImage &image);
    void buildMoreCells();

private:
    void setButtonsEnabled(bool bEnabled);
    void fillTable();
    void buildCells(int iCount);
    void stopLoader();
    QSize thumbnailSize() const;

    QPushButton *m_pCloseBtn;
    QPushButton *m_pBrowseBtn;
    QPushButton *m_pConfirmBtn;
    QTextEdit *m_pPathEdit;
    QLabel *m_pStatusLabel;
    QTableWidget *m_pTable;
    QStringList m_files;
    int m_iCellCount = 0;
    int m_iRows = 5;
    const int m_iColumns = 8;
    int m_iDragX = 0;
    int m_iDragY = 0;
    bool m_bDragging = false;
    QLabel *m_pTitleLabel;

    // Names of the cells in cell order, their thumbnails not yet placed, the loader.
    QStringList m_cellNames;
    QHash<int, QImage> m_pendingImages;
    thumbnailLoader *m_pLoader = nullptr;
    QTimer *m_pBuildTimer;
    bool m_bSearching = false;
    int m_iGeneration = 0;
    int m_iBuiltCells = 0;
    int m_iLoadedThumbnails = 0;
};
