#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/pictureinfo.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QResizeEvent;
class QShowEvent;
class QTextEdit;
class pictureUnitWidget;
class thumbnailLoader;

// The crop check window: shows the cut-out pictures of one crop category folder in a grid
// of eight columns, lets the operator tick the wrong ones and sends their source pictures
// back as error-marked picture list records. Only the rows on screen (and two on either
// side) hold cell widgets, and their thumbnails are decoded on a worker at cell size; the
// ticks live in the window, so a folder of thousands of crops opens and scrolls without a
// stall and without keeping thousands of pictures in memory.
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
    // The cell of position k (row k / 8, column k % 8) while its row holds widgets, else none.
    pictureUnitWidget *cellAt(int iIndex) const;
    bool isChecked(int iIndex) const { return iIndex >= 0 && iIndex < m_checked.size() && m_checked.at(iIndex); }
    // Rows that hold cell widgets now; -1 and -1 when none does.
    int firstLiveRow() const { return m_iFirstLive; }
    int lastLiveRow() const { return m_iLastLive; }
    // Some cell on screen still waits for its thumbnail.
    bool isLoadingThumbnails() const;

    // Source picture name of a crop name: p_3.jpg gives p.jpg, a_b_12.jpg gives a_b.jpg.
    static QString sourceName(const QString &strCropName);
    // Folder of the source picture of a crop in strCropFolder (F/crop/car gives F).
    static QString sourceFolder(const QString &strCropFolder, const QString &strSourceName);

signals:
    void errorPictureMsg(QList<PictureInfo *> pictures);
    // Every cell on screen shows its thumbnail (or is known to be unreadable).
    void thumbnailsLoaded();

public slots:
    void onSelPicClicked();
    void onConfirmClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Ignored while the folder search runs, as the buttons are.
    void reject() override;

private slots:
    void onThumbnailReady(int iGeneration, int iIndex, const QImage &image);
    // Gives cell widgets to the rows on screen and takes them from the others.
    void updateLiveRows();

private:
    void setButtonsEnabled(bool bEnabled);
    void fillTable();
    void makeCell(int iIndex);
    void requestThumbnails();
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
    QLabel *m_pTitleLabel;

    // The cells of the current folder: names, folder and ticks in cell order; the crops
    // that could not be read; the live rows and the thumbnail worker.
    QStringList m_cellNames;
    QString m_strCellFolder;
    QVector<bool> m_checked;
    QSet<int> m_unreadable;
    int m_iFirstLive = -1;
    int m_iLastLive = -1;
    thumbnailLoader *m_pLoader;
    int m_iGeneration = 0;
    bool m_bSearching = false;
};
