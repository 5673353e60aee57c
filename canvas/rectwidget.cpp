/*
 * Implements the canvas box widget and the helpers that turn it into an annotation record, rescale
 * record edges and make box ids. The widget's fixed size follows its scene-unit edges through
 * spanToSize. setCategory is the one place that recolours the frame and the label and rebuilds the
 * label text, so the constructor and every attribute change end with it. The flash timer is
 * created on first use and only toggles a flag that paintEvent reads.
 */
#include "canvas/rectwidget.h"

#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include "annotation/scenegeometry.h"
#include "canvas/boxlabel.h"
#include "config/initfeaturepropertyxml.h"
#include "config/initsystemconfigxml.h"
#include "core/appclock.h"
#include "core/currentboxinfo.h"

namespace {

// Truncates a span to a widget size. A degenerate record (edges swapped, not numbers or
// beyond any screen) must give neither a negative size nor an out-of-range conversion.
int spanToSize(double dSpan)
{
    // Written as a negated comparison so that NaN, zero and negative spans all give 0.
    if (!(dSpan > 0.0))
        return 0;
    if (dSpan >= rectWidget::kMaxSide)
        return rectWidget::kMaxSide;
    // Truncation, not rounding: a span of 99.9 gives a side of 99.
    return static_cast<int>(dSpan);
}

} // namespace

rectWidget::rectWidget(const CurrentBoxInfo &box)
    : QWidget(nullptr)
    , left(box.xmin)
    , right(box.xmax)
    , top(box.ymin)
    , bottom(box.ymax)
    , pose(box.pose)
    , truncated(box.truncated)
    , difficult(box.difficult)
    , occluded(box.occluded)
    , pixelCoordsValid(box.pixelCoordsValid)
    , pixelXmin(box.pixelXmin)
    , pixelXmax(box.pixelXmax)
    , pixelYmin(box.pixelYmin)
    , pixelYmax(box.pixelYmax)
    , m_pLabel(new boxLabel)
{
    setWindowOpacity(0.9);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(spanToSize(right - left), spanToSize(bottom - top));

    // Runs last so the colour, label text and label visibility are applied to the fully built
    // widget.
    setCategory(box.name);
}

rectWidget::~rectWidget()
{
    // The label is not a child, so it is not deleted with this widget; the QPointer reads null if
    // an embedding proxy already deleted it, and deleting null does nothing.
    delete m_pLabel.data();
}

void rectWidget::setBoxId(const QString &strBoxId)
{
    m_strBoxId = strBoxId;
}

void rectWidget::setRect(double dLeft, double dTop, double dRight, double dBottom)
{
    left = dLeft;
    top = dTop;
    right = dRight;
    bottom = dBottom;
    setFixedSize(spanToSize(right - left), spanToSize(bottom - top));
}

void rectWidget::setCategory(const QString &strName)
{
    m_strCategory = strName;
    // Red is used when no feature store exists.
    QString strColor = QStringLiteral("#FF0000");
    if (gFeaturePropertyXml) {
        strColor = gFeaturePropertyXml->isKnownName(strName) ? gFeaturePropertyXml->colorByName(strName)
                                                              : initFeaturePropertyXml::unknownTagColor();
    }
    setStyleSheet(QStringLiteral("border:2px solid %1").arg(strColor));
    // The label may already be gone with its proxy; only the frame is restyled then.
    if (!m_pLabel)
        return;
    m_pLabel->setStyleSheet(QStringLiteral("border:none;color:%1;font:10pt;font-weight:500;padding:0px 3px;")
                                .arg(strColor));
    m_pLabel->setText(labelText());
    m_pLabel->adjustSize();
    applyLabelVisibility();
}

QLabel *rectWidget::label() const
{
    return m_pLabel.data();
}

void rectWidget::setLabelShown(bool bShown)
{
    m_bLabelShown = bShown;
    applyLabelVisibility();
}

void rectWidget::applyLabelVisibility()
{
    // Not embedded, the label is a window of its own: it must never be shown then.
    if (m_pLabel && m_pLabel->graphicsProxyWidget())
        m_pLabel->setVisible(m_bLabelShown && !m_pLabel->text().isEmpty());
}

QString rectWidget::labelText() const
{
    const QString strShow = gSystemConfigXml ? gSystemConfigXml->textShowParm : QStringLiteral("2");
    if (strShow == QLatin1String("0"))
        return QString();
    if (strShow == QLatin1String("2"))
        return m_strCategory + QLatin1Char('\n') + pose + QLatin1Char('\n') + truncated + QLatin1Char('_')
               + difficult + QLatin1Char('_') + occluded;
    return m_strCategory;
}

void rectWidget::flash()
{
    // Created on first use with this widget as parent. A flash during a running one restarts the
    // single-shot timer, so the highlight lasts a full kFlashMs from the latest call.
    if (!m_pFlashTimer) {
        m_pFlashTimer = new QTimer(this);
        m_pFlashTimer->setSingleShot(true);
        m_pFlashTimer->setInterval(kFlashMs);
        connect(m_pFlashTimer, &QTimer::timeout, this, [this]() {
            m_bFlashing = false;
            update();
        });
    }
    m_bFlashing = true;
    m_pFlashTimer->start();
    update();
}

void rectWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Draws the style-sheet frame; a QWidget subclass with its own paintEvent paints no
    // style-sheet background otherwise.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (m_bFlashing) {
        // A light wash and a thick white frame over the box's own look.
        painter.fillRect(rect(), QColor(255, 255, 255, 110));
        painter.setPen(QPen(Qt::white, 4));
        painter.drawRect(rect().adjusted(2, 2, -2, -2));
    }
}

ObjectInfo toObjectInfo(const rectWidget &box)
{
    ObjectInfo info;
    info.name = box.category();
    info.pose = box.pose;
    info.truncated = box.truncated;
    info.difficult = box.difficult;
    info.occluded = box.occluded;
    // Fixed notation with 20 decimals writes the edges as plain decimals, never in exponent form.
    info.xmin = QString::number(box.left, 'f', 20);
    info.xmax = QString::number(box.right, 'f', 20);
    info.ymin = QString::number(box.top, 'f', 20);
    info.ymax = QString::number(box.bottom, 'f', 20);
    info.pixelCoordsValid = box.pixelCoordsValid;
    info.pixelXmin = box.pixelXmin;
    info.pixelXmax = box.pixelXmax;
    info.pixelYmin = box.pixelYmin;
    info.pixelYmax = box.pixelYmax;
    return info;
}

void scaleSceneEdges(ObjectInfo &info, double dFactorX, double dFactorY)
{
    auto scaled = [](const QString &strValue, double dFactor) {
        // Each edge is parsed, multiplied and written back in the same 20-decimal form; the pixel
        // texts are not touched.
        return QString::number(SceneGeometry::sceneValue(strValue) * dFactor, 'f', 20);
    };
    info.xmin = scaled(info.xmin, dFactorX);
    info.xmax = scaled(info.xmax, dFactorX);
    info.ymin = scaled(info.ymin, dFactorY);
    info.ymax = scaled(info.ymax, dFactorY);
}

QString newBoxId()
{
    // Masking the top bit keeps the number at most 2147483647, ten digits, and it is appended to
    // the timestamp without a separator.
    const quint32 uRandom = QRandomGenerator::global()->generate() & 0x7fffffffu;
    return appNow().toString(QStringLiteral("yyyyMMddhhmmss")) + QString::number(uRandom);
}
