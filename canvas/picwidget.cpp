#include "canvas/picwidget.h"

#include <QImage>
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
    QImageReader reader(strPath);
    QImage image = reader.read();
    if (image.isNull())
        qDebug("picWidget cannot read picture %s: %s", qUtf8Printable(strPath),
               qUtf8Printable(reader.errorString()));

    // The stretched copy is scaled from the decoded picture before it becomes the pixmap,
    // so the full picture is decoded and converted exactly once.
    QImage display;
    if (!image.isNull() && iWidth > 0 && iHeight > 0)
        display = image.scaled(iWidth, iHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_display = QPixmap::fromImage(std::move(display));
    m_picture = QPixmap::fromImage(std::move(image));

    m_strWidth = QString::number(m_picture.width());
    m_strHeight = QString::number(m_picture.height());
    gInitData->setPictureSize(m_picture.width(), m_picture.height());

    const QSize viewSize(qMax(iWidth, 0), qMax(iHeight, 0));
    m_pLabel->setFixedSize(viewSize);
    m_pLabel->setScaledContents(true);
    m_pLabel->setPixmap(m_display);
    // Take the new size now rather than on the next layout pass, so the embedding proxy
    // covers the scene rectangle as soon as the picture is shown.
    resize(viewSize);
    return !m_picture.isNull();
}

void picWidget::setEditCursor(bool bEditMode)
{
    setCursor(bEditMode ? Qt::ArrowCursor : Qt::OpenHandCursor);
}
