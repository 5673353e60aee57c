#include "ui/thumbnailloader.h"

#include <QDebug>
#include <QImageReader>

thumbnailLoader::thumbnailLoader(int iGeneration, const QStringList &paths, const QSize &maxSize, QObject *parent)
    : QThread(parent)
    , m_iGeneration(iGeneration)
    , m_paths(paths)
    , m_maxSize(maxSize)
{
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
    for (int i = 0; i < m_paths.size(); ++i) {
        if (isInterruptionRequested())
            return;
        emit thumbnailReady(m_iGeneration, i, readThumbnail(m_paths.at(i), m_maxSize));
    }
}
