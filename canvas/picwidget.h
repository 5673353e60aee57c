#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

// The background picture of the scene. It keeps the picture at its own size (for its
// pixel size and for anyone who needs the full picture) and shows a copy stretched to the
// view size in a label. The stretched copy is made once per loaded picture, so painting
// (which happens on every guide-line move) never rescales the full picture.
class picWidget : public QWidget
{
    Q_OBJECT
public:
    explicit picWidget(QWidget *parent = nullptr);

    // Reads the file (format guessed from its content), records its pixel size in the
    // data model and shows it stretched to iWidth x iHeight. An unreadable file leaves a
    // null picture of size 0 x 0 and returns false.
    bool loadPicture(const QString &strPath, int iWidth, int iHeight);

    const QPixmap &picture() const { return m_picture; }
    const QPixmap &displayPicture() const { return m_display; }
    QString widthText() const { return m_strWidth; }
    QString heightText() const { return m_strHeight; }
    QLabel *label() const { return m_pLabel; }

    // Arrow in edit mode, open hand in move mode.
    void setEditCursor(bool bEditMode);

private:
    QLabel *m_pLabel;
    QPixmap m_picture;
    QPixmap m_display;
    QString m_strWidth;
    QString m_strHeight;
};
