#pragma once

#include <QGraphicsView>

class viewWidget;

// The view on the annotation scene. It keeps the zoom level (scale 1.1^level, never below
// 0) and switches between edit mode (rubber band, arrow) and move mode (hand scrolling,
// open hand); the edit-mode flag and the raw-view lock live in the data model. Zoom in
// always enters move mode; reaching level 0 returns to edit mode unless the lock holds.
class myView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit myView(viewWidget *pContainer, QWidget *parent = nullptr);

    int zoomLevel() const { return m_iZoomLevel; }
    // Applies the data model's edit-mode flag to the view, the background and the guides.
    void applyMode();

signals:
    void scaleMsg(int iZoomIn);

public slots:
    void onChangeBigScale();
    void onChangeSmallScale();
    void onAdaptScale();
    void onEidtUpdate();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    viewWidget *m_pContainer;
    int m_iZoomLevel = 0;
};
