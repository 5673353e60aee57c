#pragma once

#include <QGraphicsView>
#include <QPoint>
#include <QPointF>

class viewWidget;

// The view on the annotation scene. It keeps the zoom level (scale 1.1^level, never below
// 0) and switches between edit mode (rubber band, arrow) and move mode (hand scrolling,
// open hand); the edit-mode flag and the raw-view lock live in the data model. Zoom in
// always enters move mode; reaching level 0 returns to edit mode unless the lock holds.
// A zoom step keeps one scene point at one viewport point (the point under the cursor for
// the wheel, the view's centre for the buttons); repeated steps at the same place keep the
// same scene point, so it does not drift with the scroll bars' whole-pixel rounding. The
// middle button drags the picture in either mode.
class myView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit myView(viewWidget *pContainer, QWidget *parent = nullptr);

    int zoomLevel() const { return m_iZoomLevel; }
    // Applies the data model's edit-mode flag to the view, the background and the guides.
    void applyMode();
    // One zoom step in or out keeping the scene point under viewportPos where it is.
    void zoomInAt(const QPointF &viewportPos);
    void zoomOutAt(const QPointF &viewportPos);
    bool isPanning() const { return m_bPanning; }

signals:
    void scaleMsg(int iZoomIn);
    // The mode now in force (after every applyMode, and after a refused toggle).
    void editModeMsg(bool bEditMode);

public slots:
    void onChangeBigScale();
    void onChangeSmallScale();
    void onAdaptScale();
    void onEidtUpdate();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    // Scales by dFactor (level 0: the fitted state exactly) and scrolls so that the anchored
    // scene point lies at viewportPos again.
    void zoomAround(double dFactor, const QPointF &viewportPos);
    QPointF anchorScenePoint(const QPointF &viewportPos) const;

    viewWidget *m_pContainer;
    int m_iZoomLevel = 0;
    // The scene point the last zoom step kept, the viewport point it kept it at and the
    // scroll position it left: the next step at the same place keeps the same point.
    QPointF m_anchorScene;
    QPointF m_anchorViewport;
    QPoint m_anchorScroll;
    bool m_bAnchorValid = false;
    // Middle-button drag.
    bool m_bPanning = false;
    QPoint m_panLast;
};
