#pragma once

#include <QObject>
#include <QPointer>
#include <QPointF>

#include "canvas/previouspictureboxes.h"
#include "ui/keysheet.h"

class QAbstractItemView;
class QKeyEvent;
class keyTarget;

// The main window's first look at every key of the application: an event filter on the
// application object (no keyboard grab, so other programs keep their keys). Keys count only
// when they are meant for the main window and no dialog or menu is open; Escape closes an
// open menu or popup. Space alone is swallowed; Ctrl+Z / Ctrl+Y (exactly Ctrl) are undo and
// redo wherever the focus is. The labelling keys act only when no text field has the focus:
// D / A next and previous picture, Ctrl+S file, Ctrl+Enter file and open the next unlabelled
// picture, 1-9 the category of the next boxes (never an existing box), Alt+1-9 relabel the box
// under the mouse (it flashes), Delete the box under the mouse, Ctrl+D the previous picture's
// boxes, H hides and shows the box labels, F1 the key sheet. Shift updates the box cursor.
class mainKeyFilter : public QObject
{
    Q_OBJECT
public:
    // Installs itself on the application; pParent (the window) owns it.
    mainKeyFilter(keyTarget *pTarget, QObject *pParent);
    ~mainKeyFilter() override;

    // The boxes of the picture shown before the current one (Ctrl+D).
    previousPictureBoxes &previousBoxes() { return m_previous; }
    keySheet *keySheetWindow() const { return m_pKeySheet; }

    // Opens the list row iStep rows away from the current one (in the unlabelled-only mode
    // the next unlabelled one), as a click on it would; false at the ends of the list.
    bool openNeighbourRow(int iStep);
    // Opens the first row after the current one whose picture is not labelled yet.
    bool openNextUnlabelledRow();

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    bool handleKeyPress(QKeyEvent *pEvent);
    bool textFieldHasFocus() const;
    // The scene point under the mouse when the mouse is over the canvas.
    bool mouseScenePoint(QPointF *pPoint) const;
    QAbstractItemView *listView() const;
    void openRow(int iRow);
    void fileAndOpenNext();
    void categoryKey(int iIndex);
    void relabelKey(int iIndex);
    void deleteBoxUnderMouse();
    void copyPreviousBoxes();
    void showKeySheet();
    void updateShiftCursor(bool bShiftHeld);

    keyTarget *m_pTarget;
    previousPictureBoxes m_previous;
    QPointer<keySheet> m_pKeySheet;
};
