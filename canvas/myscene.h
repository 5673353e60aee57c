#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

#include "batch/boxset.h"
#include "core/currentboxinfo.h"
#include "core/objectinfo.h"

class QAction;
class boxEditGesture;
class QMenu;
class QWidget;
class myQGraphicsWidget;
class picWidget;
class rectWidget;
class rulerWidget;
class viewWidget;
struct menuCmd;

// The annotation canvas. It shows the current picture with its top-left corner at the scene
// origin, over the shown picture size of the data model: stretched over the whole view
// (scene rectangle (0, 0, W, H)), or with its proportions kept and centred in the view, the
// scene rectangle then reaching into the margins around it. It holds the boxes drawn on it,
// turns a left drag into a new box (at least 5 x 5 scene units; with kept proportions cut to
// the picture), offers the right-button menu over boxes and turns Ctrl+Z / Ctrl+Y into
// undo / redo requests. Its box-widget list is the one truth about the current picture's
// boxes: saving, the undo history and the category filter read it. The box-item list holds
// the wrappers of the shown boxes, in the same order. Each shown box's label sits in an item
// of its own that keeps its screen size when the view zooms.
class myScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // The container passes itself; it becomes the scene's parent. It may be null (the
    // scene then works without a view).
    explicit myScene(viewWidget *pContainer);
    ~myScene() override;

    picWidget *background() const { return m_pBackground; }
    myQGraphicsWidget *backgroundItem() const { return m_pBackgroundItem; }
    const QList<rectWidget *> &boxWidgets() const { return m_boxWidgets; }
    const QList<myQGraphicsWidget *> &boxItems() const { return m_boxItems; }
    const QList<rectWidget *> &hitBoxes() const { return m_hitBoxes; }
    const QList<menuCmd *> &menuCommands() const { return m_menuCommands; }
    bool isPictureShown() const { return m_bPictureShown; }
    viewWidget *container() const { return m_pContainer; }

    // Builds a box from the record. registerInDocument appends its record to the annotation
    // document; unless suppressUndo, an undo snapshot is pushed afterwards.
    void addBox(const CurrentBoxInfo &box, bool bRegisterInDocument, bool bSuppressUndo);
    // A box that only joins the box-widget list: no wrapper, never shown, no undo.
    rectWidget *addDetachedBox(const CurrentBoxInfo &box);
    // Removes every box, wrappers first.
    void clearSceneObject();
    // Removes the wrappers matching itemMatch and then the box widgets matching
    // widgetMatch, from the lists and the scene, and destroys them.
    void removeBoxes(const std::function<bool(const myQGraphicsWidget &)> &itemMatch,
                     const std::function<bool(const rectWidget &)> &widgetMatch);
    // Fills the hit list with every box whose rectangle holds the point (edges included),
    // in list order, and returns its length.
    int hitTest(const QPointF &point);

    // The boxes as records (toObjectInfo), in list order: what the folder operations, the
    // crop cutter and the undo history work on.
    QList<ObjectInfo> boxRecords() const;
    // The records with the full-size picture and the data model's picture and view sizes:
    // everything the crop cutter needs to cut the boxes of the shown picture.
    BoxSet boxSet() const;

    // The view was resized: every box, the picture and the guide lines follow the new shown
    // picture size (the data model already holds it), so each box covers the same picture
    // pixels. The factors are new shown size / old shown size.
    void followViewResize(double dFactorX, double dFactorY);
    // Sets the scene rectangle (and the views') to the view size with the picture's area,
    // (0, 0) to the shown picture size, centred in it; emits picturePlaced.
    void placePicture();
    // The picture's area in scene units: (0, 0) to the shown picture size.
    QRectF pictureArea() const;

    // The box labels (H hides and shows them); new boxes follow the setting.
    void setLabelsShown(bool bShown);
    bool labelsShown() const { return m_bLabelsShown; }
    // The mouse left the canvas: the status loses the cursor's picture coordinates.
    void pointerLeft();

    // Guide lines.
    void rebuildGuides();
    void moveGuides(const QPointF &point);
    void showGuides(bool bShow);
    bool hasGuides() const { return m_pHorizontalItem != nullptr; }
    rulerWidget *horizontalGuide() const { return m_pHorizontalGuide; }
    rulerWidget *verticalGuide() const { return m_pVerticalGuide; }
    myQGraphicsWidget *horizontalGuideItem() const { return m_pHorizontalItem; }
    myQGraphicsWidget *verticalGuideItem() const { return m_pVerticalItem; }
    QPointF lastGuidePoint() const { return m_lastGuidePoint; }

    // Builds the right-button menu for the current menu target (object name
    // "rightButtonMenu", menu commands kept in the command list). The caller owns the menu.
    QMenu *buildMenu();
    // Runs the right-button menu at a scene point: hit test, target, highlight, the modal
    // menu at the screen position, then clean-up. Does nothing without a shown picture or
    // without a box under the point.
    void openMenuAt(const QPointF &scenePoint, const QPoint &screenPos);
    // Runs one menu command (menuCmd type and argument) on the box the menu would take at a
    // scene point, as if chosen from its menu: one undo step. False when no box is there.
    // ppChanged, when given, receives that box if it is still on the canvas afterwards.
    bool runCommandAt(const QPointF &scenePoint, int iType, const QString &strArg,
                      rectWidget **ppChanged = nullptr);

    // Shift + drag on a box moves or resizes it.
    boxEditGesture *editGesture() const { return m_pEditGesture; }

signals:
    void sendUndoMsg();
    void sendRedoMsg();
    // A picture was shown (or the default one), or took a new size with the view.
    void picturePlaced();
    // The mouse moved over the canvas: the picture pixel under it, and whether it is over
    // the picture at all (a real picture shown, the point within its area).
    void cursorPixelMsg(const QPoint &pixel, bool bOverPicture);
    // The size in picture pixels of the box being drawn, moved or resized; an invalid size
    // when none is.
    void boxSizeMsg(const QSize &pixels);

public slots:
    void onSetShowPic(const QString &strFile);
    void onSelectMenu(QAction *pAction);
    void showDefaultPicture();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    myQGraphicsWidget *embedWidget(QWidget *pWidget, qreal dZValue);
    // Embeds a box at its place (z-value 1) with its label item; returns the wrapper.
    myQGraphicsWidget *embedBox(rectWidget *pBox);
    // The picture-pixel size of the rectangle between two scene points.
    static QSize pixelSpan(const QPointF &from, const QPointF &to);
    // The point itself, or with kept proportions the nearest point of the picture's area.
    QPointF keptInPicture(const QPointF &point) const;
    void destroyWrapper(myQGraphicsWidget *pItem);
    void loadBackground(const QString &strPath);
    void freeMenuCommands();
    // The menu command of type iType on the current target, then the target is cleared and
    // an undo snapshot pushed.
    void runCommand(int iType, const QString &strArg);
    QWidget *viewport() const;

    picWidget *m_pBackground = nullptr;
    myQGraphicsWidget *m_pBackgroundItem = nullptr;
    rulerWidget *m_pHorizontalGuide = nullptr;
    rulerWidget *m_pVerticalGuide = nullptr;
    myQGraphicsWidget *m_pHorizontalItem = nullptr;
    myQGraphicsWidget *m_pVerticalItem = nullptr;
    QList<rectWidget *> m_boxWidgets;
    QList<myQGraphicsWidget *> m_boxItems;
    QList<rectWidget *> m_hitBoxes;
    bool m_bLeftPressed = false;
    QPointF m_pressPoint;
    QPointF m_currentPoint;
    QPointF m_lastGuidePoint;
    bool m_bPictureShown = false;
    bool m_bLabelsShown = true;
    viewWidget *m_pContainer;
    QList<menuCmd *> m_menuCommands;
    boxEditGesture *m_pEditGesture;
};
