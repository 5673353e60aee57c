#include "canvas/picwidget.h"

#include <QBuffer>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

#include "core/initdata.h"

picWidget::picWidget(QWidget *parent)
    : QWidget(parent)
    , m_pLabel(new QLabel(this))
    , m_strWidth(QStringLiteral("0"))
    , m_strHeight(QStringLiteral("0"))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pLabel);
    m_pLabel->setScaledContents(true);
    setCursor(Qt::ArrowCursor);
}

bool picWidget::loadPicture(const QString &strPath, int iWidth, int iHeight)
{
    m_bytes.clear();
    m_full = QImage();
    m_pictureSize = QSize();
    const QSize viewSize(qMax(iWidth, 0), qMax(iHeight, 0));

    QFile file(strPath);
    if (file.open(QIODevice::ReadOnly))
        m_bytes = file.readAll();
    else
        qDebug("picWidget cannot open picture %s", qUtf8Printable(strPath));

    readPictureSize();
    QImage display = hasPicture() ? decodeForDisplay(shownSize(viewSize)) : QImage();
    if (hasPicture() && display.isNull() && m_full.isNull()) {
        // Nothing was decoded (a damaged file behind a valid header, or no view size yet to
        // decode for): the picture counts only when its data decodes.
        m_full = decodeFull();
        if (m_full.isNull())
            m_pictureSize = QSize();
    }
    if (m_pictureSize.isEmpty()) {
        if (!m_bytes.isEmpty())
            qDebug("picWidget cannot read picture %s", qUtf8Printable(strPath));
        m_bytes.clear();
        m_full = QImage();
        m_pictureSize = QSize(0, 0);
        display = QImage();
    }

    m_strWidth = QString::number(m_pictureSize.width());
    m_strHeight = QString::number(m_pictureSize.height());
    gInitData->setPictureSize(m_pictureSize.width(), m_pictureSize.height());
    showDisplay(std::move(display), shownSize(viewSize));
    return hasPicture();
}

void picWidget::setDisplaySize(const QSize &viewSize)
{
    const QSize size = shownSize(QSize(qMax(viewSize.width(), 0), qMax(viewSize.height(), 0)));
    showDisplay(hasPicture() ? decodeForDisplay(size) : QImage(), size);
}

QSize picWidget::shownSize(const QSize &viewSize) const
{
    return initData::fittedPictureSize(m_pictureSize, viewSize, gInitData->bKeepAspect);
}

void picWidget::readPictureSize()
{
    if (m_bytes.isEmpty())
        return;
    QBuffer buffer(&m_bytes);
    QImageReader reader(&buffer);
    const QSize headerSize = reader.size();
    if (headerSize.isValid() && !headerSize.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        m_pictureSize = headerSize;
        return;
    }
    // No size in the header, or no reduced-scale decoding for this format: decode fully once.
    m_full = decodeFull();
    m_pictureSize = m_full.size();
}

QImage picWidget::decodeForDisplay(const QSize &displaySize)
{
    QImage display;
    if (m_bytes.isEmpty() || displaySize.isEmpty())
        return display;
    if (m_full.isNull()) {
        QBuffer buffer(&m_bytes);
        QImageReader reader(&buffer);
        reader.setScaledSize(displaySize);
        display = reader.read();
        if (!display.isNull())
            return display;
        // The reduced-scale decoding failed: decode fully once and scale that.
        m_full = decodeFull();
    }
    if (!m_full.isNull())
        display = m_full.scaled(displaySize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return display;
}

void picWidget::showDisplay(QImage display, const QSize &displaySize)
{
    m_display = QPixmap::fromImage(std::move(display));
    m_pLabel->setFixedSize(displaySize);
    m_pLabel->setScaledContents(true);
    m_pLabel->setPixmap(m_display);
    // Take the new size now rather than on the next layout pass, so the embedding proxy
    // covers the picture's scene area as soon as the picture is shown.
    resize(displaySize);
}

QImage picWidget::decodeFull() const
{
    QByteArray bytes = m_bytes;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    return reader.read();
}

QImage picWidget::fullPicture()
{
    if (m_full.isNull() && !m_bytes.isEmpty())
        m_full = decodeFull();
    return m_full;
}

void picWidget::setEditCursor(bool bEditMode)
{
    setCursor(bEditMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
}
