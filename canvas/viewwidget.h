#pragma once

#include <QWidget>

class myScene;
class myView;

// The view container the main window places in its centre. It owns the scene and the view,
// sizes the scene to itself (the scene rectangle is W x H of its last resize, the picture's
// area centred in it; (0, 0, W, H) for a stretched picture),
// turns Ctrl+wheel into zoom steps and, at construction, makes sure the stores exist
// (createStores) and creates the canvas companions in their fixed order (box loader,
// category filter, menu command executor, undo history), setting their global pointers.
// The title bar is wired to it from above (mainTitle::attachView).
class viewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit viewWidget(QWidget *parent = nullptr);
    ~viewWidget() override;

    myScene *scene() const { return m_pScene; }
    myView *view() const { return m_pView; }

    // Edit mode gives the picture the arrow cursor, move mode the open hand; both hide the
    // guide lines until the mouse next moves over the canvas.
    void applyModeToScene(bool bEditMode);
    // The true scale of the shown picture (screen pixels per picture pixel at zoom level 0)
    // when it keeps its proportions; 1 for a stretched picture.
    static double pictureScale();

signals:
    // A picture was placed: its scale (pictureScale()) for the zoom percentage.
    void pictureScaleChanged(double dPictureScale);

private slots:
    void onPicturePlaced();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    myView *m_pView = nullptr;
    myScene *m_pScene = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
