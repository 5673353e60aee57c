#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/objectinfo.h"

class QLabel;
class QTimer;
struct CurrentBoxInfo;

// One box on the canvas: a small top-level widget embedded in the scene that carries every
// attribute of the box. Its style sheet draws the 2-pixel frame in the category colour. The
// box text is a label it owns but does not hold as a child: the scene shows the label in an
// item of its own at the box's top-left corner, at the same screen size whatever the zoom,
// in the category colour on a dark translucent plate. Invariants: left <= right,
// top <= bottom; the widget's size is the rectangle's size truncated to integers. Every
// change of category or attribute is followed by setCategory so the look and the label text
// follow.
class rectWidget : public QWidget
{
    Q_OBJECT
public:
    // Built from the current-box record; the widget gets no parent.
    explicit rectWidget(const CurrentBoxInfo &box);
    ~rectWidget() override;

    void setBoxId(const QString &strBoxId);
    // New edges in scene units; the widget's size follows (its position is the wrapper's).
    void setRect(double dLeft, double dTop, double dRight, double dBottom);
    QString boxId() const { return m_strBoxId; }

    // Stores the category and re-applies the colour (category colour of the feature store;
    // the neutral colour for a name no category has, such as a tag carried through as it was
    // read) and the label text.
    void setCategory(const QString &strName);
    QString category() const { return m_strCategory; }

    // The label text for the system configuration's textShowParm: "0" nothing, "2" category,
    // pose and the three flags on three lines, anything else the category alone.
    QString labelText() const;
    QLabel *label() const;
    // Whether the label shows (H hides the labels of all boxes); an empty label never does.
    // Takes effect once the label is embedded in the scene.
    void setLabelShown(bool bShown);

    // Lights the box up briefly (kFlashMs) so that a change made without a menu, such as a
    // relabelling key, is seen where it happened.
    void flash();
    bool isFlashing() const { return m_bFlashing; }
    static constexpr int kFlashMs = 400;

    // Widget sides are bounded: a rectangle from a damaged file may be astronomically large.
    static constexpr int kMaxSide = 1 << 20;

    // The rectangle in scene units.
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    QString pose;
    QString truncated;
    QString difficult;
    QString occluded;
    bool pixelCoordsValid = false;
    QString pixelXmin;
    QString pixelXmax;
    QString pixelYmin;
    QString pixelYmax;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLabelVisibility();

    // Owned; guarded because an embedding proxy deletes its widget when it dies.
    QPointer<QLabel> m_pLabel;
    bool m_bLabelShown = true;
    QTimer *m_pFlashTimer = nullptr;
    bool m_bFlashing = false;
    QString m_strBoxId;
    QString m_strCategory;
};

// The box as a record: attributes copied, edges in fixed notation with 20 decimals, pixel
// texts and their flag copied unchanged.
ObjectInfo toObjectInfo(const rectWidget &box);

// Multiplies the record's scene-unit edges by the factors (the view was resized); the pixel
// texts of a record whose pixel coordinates are valid stay as they are.
void scaleSceneEdges(ObjectInfo &info, double dFactorX, double dFactorY);

// A new box id: local time "yyyyMMddhhmmss" followed by a pseudo-random number.
QString newBoxId();
