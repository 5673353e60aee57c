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

    QImage display = decodeForDisplay(viewSize);
    if (m_pictureSize.isEmpty()) {
        if (!m_bytes.isEmpty())
            qDebug("picWidget cannot read picture %s", qUtf8Printable(strPath));
        m_bytes.clear();
        m_pictureSize = QSize(0, 0);
        display = QImage();
    }

    m_strWidth = QString::number(m_pictureSize.width());
    m_strHeight = QString::number(m_pictureSize.height());
    gInitData->setPictureSize(m_pictureSize.width(), m_pictureSize.height());
    showDisplay(std::move(display), viewSize);
    return hasPicture();
}

void picWidget::setDisplaySize(const QSize &viewSize)
{
    const QSize size(qMax(viewSize.width(), 0), qMax(viewSize.height(), 0));
    showDisplay(hasPicture() ? decodeForDisplay(size) : QImage(), size);
}

QImage picWidget::decodeForDisplay(const QSize &viewSize)
{
    QImage display;
    if (m_bytes.isEmpty())
        return display;
    if (m_full.isNull()) {
        QBuffer buffer(&m_bytes);
        QImageReader reader(&buffer);
        const QSize headerSize = reader.size();
        if (headerSize.isValid() && !headerSize.isEmpty() && !viewSize.isEmpty()
            && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            reader.setScaledSize(viewSize);
            display = reader.read();
            if (!display.isNull()) {
                m_pictureSize = headerSize;
                return display;
            }
        }
        // No reduced-scale decoding for this format (or it failed): decode fully once and
        // scale that.
        m_full = decodeFull();
        m_pictureSize = m_full.size();
    }
    if (!m_full.isNull() && !viewSize.isEmpty())
        display = m_full.scaled(viewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return display;
}

void picWidget::showDisplay(QImage display, const QSize &viewSize)
{
    m_display = QPixmap::fromImage(std::move(display));
    m_pLabel->setFixedSize(viewSize);
    m_pLabel->setScaledContents(true);
    m_pLabel->setPixmap(m_display);
    // Take the new size now rather than on the next layout pass, so the embedding proxy
    // covers the scene rectangle as soon as the picture is shown.
    resize(viewSize);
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
