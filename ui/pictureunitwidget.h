#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

// One cell of the crop check grid: a cut-out picture, a tick box and the file name.
// The picture arrives later as an image decoded elsewhere at cell size; a crop that
// cannot be read stays an empty cell that can still be ticked.
class pictureUnitWidget : public QWidget
{
    Q_OBJECT
public:
    pictureUnitWidget(const QString &strFolder, const QString &strName, QWidget *parent = nullptr);

    QString folder() const { return m_strFolder; }
    QString name() const { return m_strName; }
    bool isChecked() const;
    void setChecked(bool bChecked);
    QCheckBox *checkBox() const { return m_pCheckBox; }
    QLabel *imageLabel() const { return m_pImageLabel; }
    QPixmap picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // Runs on the GUI thread: the only place the decoded image becomes a pixmap.
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPicture();

    QLabel *m_pImageLabel;
    QCheckBox *m_pCheckBox;
    QString m_strFolder;
    QString m_strName;
    QPixmap m_picture;
    QWidget *m_pImageStrip;
};
