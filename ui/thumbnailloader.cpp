/*
 * Runs a worker thread that decodes queued picture paths one at a time into scaled images.
 * setRequests replaces the queue, generation and target size under the mutex, then wakes or starts
 * the thread. run takes the first request with the current generation and size under the mutex,
 * decodes outside it and emits thumbnailReady, so a receiver can drop results of a stale
 * generation. stop sets the flag, empties the queue and blocks until run returns.
 */
#include "ui/thumbnailloader.h"

#include <QDebug>
#include <QImageReader>
#include <QMutexLocker>

thumbnailLoader::thumbnailLoader(QObject *parent)
    : QThread(parent)
{
}

thumbnailLoader::~thumbnailLoader()
{
    stop();
}

void thumbnailLoader::setRequests(int iGeneration, const QVector<Request> &requests, const QSize &maxSize)
{
    {
        QMutexLocker lock(&m_mutex);
        m_iGeneration = iGeneration;
        m_requests = requests;
        m_maxSize = maxSize;
        // Clears a flag left by an earlier stop, so the loader can run again.
        m_bStop = false;
    }
    m_wake.wakeAll();
    if (!isRunning())
        start(QThread::LowPriority);
}

void thumbnailLoader::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bStop = true;
        m_requests.clear();
    }
    m_wake.wakeAll();
    wait();
}

QImage thumbnailLoader::readThumbnail(const QString &strPath, const QSize &maxSize)
{
    QImageReader reader(strPath);
    const QSize size = reader.size();
    // Scaled decoding lets the JPEG decoder skip most of the work for large crops.
    if (size.isValid() && maxSize.isValid()
        && (size.width() > maxSize.width() || size.height() > maxSize.height()))
        reader.setScaledSize(size.scaled(maxSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        qDebug() << "crop picture cannot be read" << strPath << reader.errorString();
    return image;
}

void thumbnailLoader::run()
{
    forever {
        Request request;
        int iGeneration = 0;
        QSize maxSize;
        {
            QMutexLocker lock(&m_mutex);
            while (m_requests.isEmpty() && !m_bStop)
                m_wake.wait(&m_mutex);
            if (m_bStop)
                return;
            request = m_requests.takeFirst();
            iGeneration = m_iGeneration;
            maxSize = m_maxSize;
        }
        emit thumbnailReady(iGeneration, request.first, readThumbnail(request.second, maxSize));
    }
}
