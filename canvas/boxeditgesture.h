#pragma once

#include <QPointer>
#include <QPointF>
#include <QRect>

#include "canvas/rectwidget.h"

class myQGraphicsWidget;
class myScene;

// Shift + left drag on a box of the canvas: inside the box it moves the box, within
// kGrabPixels screen pixels of an edge or a corner it moves that edge or corner. While Shift
// is held over a box, the box shows the matching move or size cursor. Geometry is worked out
// in whole picture pixels: the box's pixel rectangle is what the annotation file will hold,
// and its scene rectangle follows from it. A box never leaves the picture (pixels 1 to size - 1,
// the range an annotation file holds) and never gets smaller than the minimum box size (5
// scene units each way). A finished gesture that changed
// the box is one undo step.
class boxEditGesture
{
public:
    // What a press grabs: edges as bits, or the whole box.
    enum Part { None = 0, LeftEdge = 1, RightEdge = 2, TopEdge = 4, BottomEdge = 8, Whole = 16 };

    static constexpr double kGrabPixels = 6.0;
    static constexpr double kMinSceneSize = 5.0;

    explicit boxEditGesture(myScene *pScene);

    // A left press: starts a gesture when Shift is held, a real picture is shown in edit mode
    // and a box is under the point (or within reach of its edge). True when it started.
    bool press(const QPointF &scenePoint, Qt::KeyboardModifiers modifiers);
    void move(const QPointF &scenePoint);
    // Ends the gesture; true when one was running (the release is then the gesture's own).
    bool release(const QPointF &scenePoint);
    bool isActive() const { return !m_pBox.isNull(); }

    // The mouse moved over the canvas (or Shift changed while it rests there): the box under
    // it shows the move or size cursor while Shift is held, and no box shows one otherwise.
    void hover(const QPointF &scenePoint, bool bShiftHeld);
    void clearHover();
    // The cursor the gesture shows now (the arrow when it shows none).
    Qt::CursorShape shownCursor() const;

    // The box a press at the point would take and the part of it; nullptr when none.
    rectWidget *boxAt(const QPointF &scenePoint, int *pPart) const;
    static Qt::CursorShape cursorFor(int iPart);
    // The wrapper item that places the box in the scene.
    static myQGraphicsWidget *wrapperOf(const rectWidget *pBox);

    // The box's rectangle in picture pixels, as the annotation file would hold it.
    static QRect pixelRect(const rectWidget &box);
    // Gives the box a picture-pixel rectangle: scene rectangle, widget, wrapper and pixel texts.
    static void applyPixelRect(rectWidget *pBox, const QRect &pixels);

private:
    // Screen pixels to scene units at the view's zoom.
    double grabDistance() const;
    QRect adjusted(const QPointF &scenePoint) const;
    // Gives the picture, the guide lines, the boxes and the view one cursor.
    void applyCursor(Qt::CursorShape shape);
    // Tells the scene's listeners the size of the box the gesture changes (boxSizeMsg).
    void showSize() const;

    myScene *m_pScene;
    QPointer<rectWidget> m_pBox;
    int m_iPart = None;
    QPointF m_pressPoint;
    QRect m_startPixels;
    bool m_bCursorShown = false;
    Qt::CursorShape m_shownCursor = Qt::ArrowCursor;
};
