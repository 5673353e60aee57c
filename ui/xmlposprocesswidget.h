#pragma once

#include <QDialog>
#include <QFileInfo>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTimer;

// The post-processing window: the operator picks the folder tree to post-process, sees how
// many annotation files and boxes it holds, and confirms the start. The main window reads
// the chosen folder from the path box after acceptance. The boxes are counted a few files
// per pass of the event loop, so a large tree never freezes the window.
class xmlPosProcessWidget : public QDialog
{
    Q_OBJECT
public:
    explicit xmlPosProcessWidget(QWidget *parent = nullptr);

    QString pathText() const;
    QString fileCountText() const;
    QString boxCountText() const;
    QString statusText() const;
    QTableWidget *table() const { return m_pTable; }
    QPushButton *browseButton() const { return m_pBrowseBtn; }
    QPushButton *confirmButton() const { return m_pConfirmBtn; }
    QPushButton *closeButton() const { return m_pCloseBtn; }
    QLabel *titleLabel() const { return m_pTitleLabel; }
    QList<QFileInfo> files() const { return m_files; }
    bool isScanning() const { return m_iScanned < m_files.size(); }

signals:
    // Every annotation file of the chosen tree has been read and counted.
    void scanFinished();

public slots:
    void onScanPathClicked();
    void onConfirmClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void scanMore();

private:
    void setButtonsEnabled(bool bEnabled);

    QLabel *m_pTitleLabel;
    QTextEdit *m_pPathEdit;
    QTableWidget *m_pTable;
    int m_iRows = 5;
    const int m_iColumns = 8;
    QLabel *m_pFileCountLabel;
    QLabel *m_pBoxCountLabel;
    QLabel *m_pStatusLabel;
    QPushButton *m_pConfirmBtn;
    QList<QFileInfo> m_files;

    QPushButton *m_pBrowseBtn;
    QPushButton *m_pCloseBtn;
    QTimer *m_pScanTimer;
    int m_iScanned = 0;
    qint64 m_iBoxCount = 0;
};
