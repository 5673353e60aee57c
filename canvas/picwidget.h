#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

// The background picture of the scene, shown in a label at the size it takes in the scene:
// stretched to the view size, or fitted into it with its proportions kept (keepAspectParm).
// The display copy is made once per loaded picture, straight from the file at display
// size (a JPEG is decoded at reduced scale), so neither loading nor painting - which
// happens on every guide-line move - ever rescales the full-size picture. The file's bytes
// are kept, and the full-size picture is decoded from them only when someone asks for it
// (cutting boxes out of the shown picture).
class picWidget : public QWidget
{
    Q_OBJECT
public:
    explicit picWidget(QWidget *parent = nullptr);

    // Reads the file (format guessed from its content), records its pixel size in the
    // data model and shows it on a view of iWidth x iHeight (stretched or fitted). An
    // unreadable file leaves no picture, of size 0 x 0, and returns false.
    bool loadPicture(const QString &strPath, int iWidth, int iHeight);
    // Shows the loaded picture on a new view size (the view was resized).
    void setDisplaySize(const QSize &viewSize);

    bool hasPicture() const { return !m_pictureSize.isEmpty(); }
    QSize pictureSize() const { return m_pictureSize; }
    // The picture at its own size, decoded on first use; null without a picture.
    QImage fullPicture();
    const QPixmap &displayPicture() const { return m_display; }
    QString widthText() const { return m_strWidth; }
    QString heightText() const { return m_strHeight; }
    QLabel *label() const { return m_pLabel; }

    // Arrow in edit mode, open hand in move mode.
    void setEditCursor(bool bEditMode);

private:
    QImage decodeFull() const;
    // The size the picture takes on a view of viewSize (initData::fittedPictureSize).
    QSize shownSize(const QSize &viewSize) const;
    // Sets the picture size from the kept bytes: the file header's, else a full decoding's.
    void readPictureSize();
    // The picture scaled to displaySize, decoded from the kept bytes.
    QImage decodeForDisplay(const QSize &displaySize);
    void showDisplay(QImage display, const QSize &displaySize);

    QLabel *m_pLabel;
    QByteArray m_bytes;
    QSize m_pictureSize;
    QImage m_full;
    QPixmap m_display;
    QString m_strWidth;
    QString m_strHeight;
};
