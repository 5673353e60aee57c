#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

#include "core/pictureinfo.h"

class QCheckBox;
class QModelIndex;
class QPushButton;
class QTextEdit;
class fileTableView;
class pictureListModel;

// The picture list panel: lists the JPEG pictures of the chosen folder as PictureInfo records,
// marks those the journal already holds, can hide them, and turns a pressed row into the data
// model's current picture. It owns its records. Table row k always stands for the k-th record
// that passes the unlabelled-only filter; every row-to-record step goes through that mapping,
// which the table's model (pictureListModel) holds. The table has no item per cell, so
// folders of 100,000 pictures list at once.
class fileWidget : public QWidget
{
    Q_OBJECT
public:
    explicit fileWidget(QWidget *parent = nullptr);
    ~fileWidget() override;

    // All records of the list, in scan order (read by the main window and the batch worker).
    const QList<PictureInfo *> &records() const { return m_records; }

    // Fills the records from the jpg files of strPath; false (notice, records kept) when none.
    bool loadFolder(const QString &strPath);
    void refreshTable();
    void setCurrentFromRow();
    void markCurrentSigned();
    void removeCurrentRow();

    // The record shown in table row iRow, or nullptr.
    PictureInfo *recordAtRow(int iRow) const;
    // Tells the list which pictures have unfiled boxes (a draft); they get the draft mark.
    void setDraftCheck(std::function<bool(const PictureInfo &)> check);
    int selectedRow() const { return m_iSelectedRow; }
    QString folderText() const;

    fileTableView *table() const { return m_pTable; }
    QCheckBox *unlabelledOnlyBox() const { return m_pNoSignBox; }
    QPushButton *browseButton() const { return m_pBrowseBtn; }
    QPushButton *chartletButton() const { return m_pChartletBtn; }
    QPushButton *paintButton() const { return m_pPaintBtn; }
    QPushButton *removeButton() const { return m_pRemoveBtn; }

signals:
    void selectPicMsg();
    void browseClickMsg();
    void paintClickMsg();
    void chartletClickMsg();
    void removeClickMsg();

public slots:
    void onPictureBtnClicked();
    void onTableClick(int iRow, int Cloumn);
    void onNoSignPicBtn(int iSatus);
    void onErrorPicture(QList<PictureInfo *> list);
    void onTableEntered(int row, int col);
    void onShowSelTableInfo(bool bFileCheck, bool bFeatureCheck);
    void onShowTableStatus();
    void onPaintBtnClicked();
    void onChartletBtnClicked();
    void onRemoveBtnClicked();
    // Some picture got or lost its draft: the draft marks are drawn again.
    void refreshDraftMarks();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void deleteRecords();
    // Whether pRecord lies in m_storage (ours, not deleted on its own).
    bool isStored(const PictureInfo *pRecord) const;

    fileTableView *m_pTable = nullptr;
    pictureListModel *m_pModel = nullptr;
    const int m_iInitRowCount = 5;
    int m_iSelectedRow = -1;
    QTextEdit *m_pFolderEdit = nullptr;
    QList<PictureInfo *> m_records;
    // The records of a scanned folder, in one block; m_records points into it.
    QVector<PictureInfo> m_storage;
    // Records handed over one by one (from the crop check), deleted one by one.
    QSet<PictureInfo *> m_adopted;
    QCheckBox *m_pNoSignBox = nullptr;
    QPushButton *m_pBrowseBtn = nullptr;
    QPushButton *m_pChartletBtn = nullptr;
    QPushButton *m_pPaintBtn = nullptr;
    QPushButton *m_pRemoveBtn = nullptr;
};
