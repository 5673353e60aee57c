#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

// The background picture of the scene, shown stretched to the view size in a label.
// The stretched copy is made once per loaded picture, straight from the file at display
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
    // data model and shows it stretched to iWidth x iHeight. An unreadable file leaves no
    // picture, of size 0 x 0, and returns false.
    bool loadPicture(const QString &strPath, int iWidth, int iHeight);
    // Shows the loaded picture stretched to a new view size (the view was resized).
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
    // The picture stretched to viewSize, decoded from the kept bytes; sets the picture size.
    QImage decodeForDisplay(const QSize &viewSize);
    void showDisplay(QImage display, const QSize &viewSize);

    QLabel *m_pLabel;
    QByteArray m_bytes;
    QSize m_pictureSize;
    QImage m_full;
    QPixmap m_display;
    QString m_strWidth;
    QString m_strHeight;
};
