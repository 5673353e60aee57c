#pragma once

#include <QWidget>

class mainTitle;
class myScene;
class myView;

// The view container the main window places in its centre. It owns the scene and the view,
// sizes the scene to itself (the scene rectangle is W x H of its last resize, the picture's
// area centred in it; (0, 0, W, H) for a stretched picture),
// turns Ctrl+wheel into zoom steps and, at construction, creates the process-wide stores
// and then the canvas companions in their fixed order (folder operations, box loader, crop
// cutter, category filter, menu command executor, undo history), setting their global
// pointers.
class viewWidget : public QWidget
{
    Q_OBJECT
public:
    // pTitle may be null (no toolbar to connect).
    explicit viewWidget(mainTitle *pTitle, QWidget *parent = nullptr);
    ~viewWidget() override;

    myScene *scene() const { return m_pScene; }
    myView *view() const { return m_pView; }
    mainTitle *title() const { return m_pTitle; }

    // Edit mode gives the picture the arrow cursor, move mode the open hand; both hide the
    // guide lines until the mouse next moves over the canvas.
    void applyModeToScene(bool bEditMode);
    // The true scale of the shown picture (screen pixels per picture pixel at zoom level 0)
    // when it keeps its proportions; 1 for a stretched picture.
    static double pictureScale();

private slots:
    // Gives the title bar the picture's scale for its percentage.
    void onPicturePlaced();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    mainTitle *m_pTitle;
    myView *m_pView = nullptr;
    myScene *m_pScene = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
