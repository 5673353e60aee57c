#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>
#include <QThread>

// Decodes a list of pictures on its own thread, each scaled down to fit a cell, and hands
// every result over as a QImage (a null image for a picture that cannot be read). It never
// touches a widget or a pixmap; the receiver turns the images into pixmaps on its thread.
class thumbnailLoader : public QThread
{
    Q_OBJECT
public:
    thumbnailLoader(int iGeneration, const QStringList &paths, const QSize &maxSize, QObject *parent = nullptr);

    // The picture at strPath, decoded at a size that fits maxSize (smaller pictures keep
    // their own size); null when it cannot be read.
    static QImage readThumbnail(const QString &strPath, const QSize &maxSize);

signals:
    void thumbnailReady(int iGeneration, int iIndex, const QImage &image);

protected:
    void run() override;

private:
    int m_iGeneration;
    QStringList m_paths;
    QSize m_maxSize;
};
