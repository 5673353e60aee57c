#include "ui/pictureunitwidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/elidedlabel.h"
#include "ui/widgetfactory.h"

pictureUnitWidget::pictureUnitWidget(const QString &strFolder, const QString &strName, QWidget *parent)
    : QWidget(parent)
    , m_strFolder(strFolder)
    , m_strName(strName)
{
    setObjectName(QStringLiteral("pictureUnitWidget"));

    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(3, 3, 3, 3);
    pLayout->setSpacing(2);

    m_pImageStrip = new QWidget(this);
    m_pImageStrip->setFixedHeight(120);
    auto *pImageLayout = new QHBoxLayout(m_pImageStrip);
    pImageLayout->setContentsMargins(0, 0, 0, 0);
    m_pImageLabel = new QLabel(m_pImageStrip);
    pImageLayout->addStretch();
    pImageLayout->addWidget(m_pImageLabel);
    pImageLayout->addStretch();

    auto *pNameRow = new QHBoxLayout;
    m_pCheckBox = new QCheckBox(this);
    m_pCheckBox->setFixedSize(20, 20);
    m_pCheckBox->setChecked(false);
    // Crop names differ only in their last characters (the box counter): shortened in the
    // middle, the counter stays visible; the whole name is the tooltip.
    auto *pNameLabel = new elidedLabel(strName, Qt::ElideMiddle, this);
    pNameLabel->setObjectName(QStringLiteral("pictureName"));
    pNameRow->addStretch();
    pNameRow->addWidget(m_pCheckBox);
    pNameRow->addWidget(pNameLabel);
    pNameRow->addStretch();

    pLayout->addWidget(m_pImageStrip);
    pLayout->addLayout(pNameRow);
}

bool pictureUnitWidget::isChecked() const
{
    return m_pCheckBox->checkState() == Qt::Checked;
}

void pictureUnitWidget::setChecked(bool bChecked)
{
    m_pCheckBox->setChecked(bChecked);
}

void pictureUnitWidget::setImage(const QImage &image)
{
    m_picture = QPixmap::fromImage(image);
    m_pImageLabel->setPixmap(m_picture);
    fitPicture();
}

void pictureUnitWidget::fitPicture()
{
    if (m_picture.isNull())
        return;
    const QSize room(qMax(width() - 6, 1), m_pImageStrip->height());
    // Once the cell is smaller than its picture the label scales the picture into the
    // room it has; it never switches back, so the grid does not jump on a later widening.
    if (!m_pImageLabel->hasScaledContents()
        && (room.width() < m_picture.width() || room.height() < m_picture.height()))
        m_pImageLabel->setScaledContents(true);
    if (m_pImageLabel->hasScaledContents())
        m_pImageLabel->setMaximumSize(room);
}

void pictureUnitWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPicture();
}

void pictureUnitWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    widgetFactory::paintStyleBackground(this);
}
