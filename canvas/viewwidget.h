#pragma once

#include <QWidget>

class mainTitle;
class myScene;
class myView;

// The view container the main window places in its centre. It owns the scene and the view,
// sizes the scene to itself (the scene rectangle is always (0, 0, W, H) of its last resize),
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
