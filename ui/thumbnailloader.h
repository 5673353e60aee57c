#pragma once

#include <QImage>
#include <QMutex>
#include <QPair>
#include <QSize>
#include <QString>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

// Decodes pictures on its own thread, each scaled down to fit a cell, and hands every result
// over as a QImage (a null image for a picture that cannot be read). The owner replaces the
// list of waiting requests whenever other pictures come into view. It never touches a widget
// or a pixmap; the receiver turns the images into pixmaps on its own thread.
class thumbnailLoader : public QThread
{
    Q_OBJECT
public:
    using Request = QPair<int, QString>; // index, picture path

    explicit thumbnailLoader(QObject *parent = nullptr);
    ~thumbnailLoader() override;

    // Replaces the waiting requests with these, handled in order; starts the thread at need.
    void setRequests(int iGeneration, const QVector<Request> &requests, const QSize &maxSize);
    // Ends the thread after the picture in work, and waits for it.
    void stop();

    // The picture at strPath, decoded at a size that fits maxSize (smaller pictures keep
    // their own size); null when it cannot be read.
    static QImage readThumbnail(const QString &strPath, const QSize &maxSize);

signals:
    void thumbnailReady(int iGeneration, int iIndex, const QImage &image);

protected:
    void run() override;

private:
    QMutex m_mutex;
    QWaitCondition m_wake;
    QVector<Request> m_requests;
    int m_iGeneration = 0;
    QSize m_maxSize;
    bool m_bStop = false;
};
