/*
 * Handles keys for one window through a single event filter on the application. eventFilter first
 * lets Escape close any open popup, then passes on every key not meant for the target window or
 * arriving while a modal dialog or popup is active. It turns Shift into a box-cursor hover update
 * and sends every other key press to handleKeyPress. handleKeyPress matches exact modifier sets
 * and dispatches either to list navigation, which goes through the list's table and
 * fileWidget::onTableClick, or to scene commands at the mouse's scene point. The key sheet is kept
 * in a QPointer, so only one exists at a time.
 */
#include "ui/mainkeyfilter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "canvas/boxeditgesture.h"
#include "canvas/menucmd.h"
#include "canvas/myscene.h"
#include "canvas/myview.h"
#include "canvas/rectwidget.h"
#include "canvas/viewwidget.h"
#include "core/initdata.h"
#include "ui/commonwidgetfunc.h"
#include "ui/filewidget.h"
#include "ui/keysheet.h"
#include "ui/keytarget.h"
#include "ui/pushbuttonwidget.h"

mainKeyFilter::mainKeyFilter(keyTarget *pTarget, QObject *pParent)
    : QObject(pParent)
    , m_pTarget(pTarget)
{
    // Installed at construction and removed in the destructor, so the filter sees no events after
    // it is gone.
    qApp->installEventFilter(this);
}

mainKeyFilter::~mainKeyFilter()
{
    qApp->removeEventFilter(this);
    // The sheet has no parent; if deleteLater already removed it, the QPointer is null and nothing
    // is deleted.
    delete m_pKeySheet;
}

bool mainKeyFilter::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    const QEvent::Type type = pEvent->type();
    // Returning false leaves every event that is not a key event, or that is not addressed to a
    // widget, to Qt's normal delivery.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !pWatched->isWidgetType())
        return false;
    auto *pKey = static_cast<QKeyEvent *>(pEvent);
    // This check comes before the window test, so Escape closes a popup whichever window it
    // belongs to, and the key is consumed.
    if (type == QEvent::KeyPress && pKey->key() == Qt::Key_Escape) {
        if (QWidget *pPopup = QApplication::activePopupWidget()) {
            pPopup->close();
            return true;
        }
    }
    const QWidget *pTarget = static_cast<QWidget *>(pWatched);
    // While the key sheet is open it is modal, so labelling keys pass through untouched until it
    // closes.
    if (pTarget->window() != m_pTarget->keyWindow() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return false;
    if (pKey->key() == Qt::Key_Shift) {
        // Both press and release are reported, and false lets the widgets still see Shift.
        updateShiftCursor(type == QEvent::KeyPress);
        return false;
    }
    // Releases of keys other than Shift always pass through.
    return type == QEvent::KeyPress && handleKeyPress(pKey);
}

bool mainKeyFilter::handleKeyPress(QKeyEvent *pEvent)
{
    // Removing the keypad flag lets keypad keys match like the main keys; for example, keypad 3
    // alone counts as NoModifier and selects the third category.
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers() & ~Qt::KeypadModifier;
    const int iKey = pEvent->key();
    myScene *pScene = m_pTarget->scene();
    if (modifiers == Qt::NoModifier && iKey == Qt::Key_Space)
        return true;
    // Undo and redo come before the text-field check, so Ctrl+Z goes to the scene even while a
    // line edit has focus; Ctrl+Shift+Z does not match.
    if (modifiers == Qt::ControlModifier && iKey == Qt::Key_Z) {
        emit pScene->sendUndoMsg();
        return true;
    }
    if (modifiers == Qt::ControlModifier && iKey == Qt::Key_Y) {
        emit pScene->sendRedoMsg();
        return true;
    }
    // From here on, an editable text field that has focus gets all of its keys.
    if (textFieldHasFocus())
        return false;
    // A held key repeats: moving through the list may, filing and copying must not.
    const bool bRepeat = pEvent->isAutoRepeat();
    if (modifiers == Qt::NoModifier) {
        if (iKey == Qt::Key_D) {
            openNeighbourRow(1);
        } else if (iKey == Qt::Key_A) {
            openNeighbourRow(-1);
        } else if (iKey >= Qt::Key_1 && iKey <= Qt::Key_9) {
            // For example, Key_3 minus Key_1 gives 2, the button with id 2.
            categoryKey(iKey - Qt::Key_1);
        } else if (iKey == Qt::Key_Delete) {
            if (!bRepeat)
                deleteBoxUnderMouse();
        } else if (iKey == Qt::Key_F1) {
            showKeySheet();
        } else if (iKey == Qt::Key_H) {
            if (!bRepeat)
                pScene->setLabelsShown(!pScene->labelsShown());
        } else {
            // Unhandled keys without modifiers return false and reach the focused widget.
            return false;
        }
        return true;
    }
    // Only Alt alone matches; Alt+Shift+1 passes through.
    if (modifiers == Qt::AltModifier && iKey >= Qt::Key_1 && iKey <= Qt::Key_9) {
        if (!bRepeat)
            relabelKey(iKey - Qt::Key_1);
        return true;
    }
    if (modifiers == Qt::ControlModifier) {
        if (iKey == Qt::Key_S) {
            if (!bRepeat)
                m_pTarget->fileCommand();
        } else if (iKey == Qt::Key_Return || iKey == Qt::Key_Enter) {
            if (!bRepeat)
                fileAndOpenNext();
        } else if (iKey == Qt::Key_D) {
            if (!bRepeat)
                copyPreviousBoxes();
        } else {
            return false;
        }
        return true;
    }
    // Any other modifier combination is left to the widgets.
    return false;
}

bool mainKeyFilter::textFieldHasFocus() const
{
    const QWidget *pFocus = QApplication::focusWidget();
    if (!pFocus)
        return false;
    // Line edits and spin boxes count even when they are read-only, while text edits and combo
    // boxes count only when they can be edited.
    if (qobject_cast<const QLineEdit *>(pFocus) || qobject_cast<const QAbstractSpinBox *>(pFocus))
        return true;
    if (const auto *pText = qobject_cast<const QTextEdit *>(pFocus))
        return !pText->isReadOnly();
    if (const auto *pPlain = qobject_cast<const QPlainTextEdit *>(pFocus))
        return !pPlain->isReadOnly();
    if (const auto *pCombo = qobject_cast<const QComboBox *>(pFocus))
        return pCombo->isEditable();
    return false;
}

bool mainKeyFilter::mouseScenePoint(QPointF *pPoint) const
{
    const myView *pView = m_pTarget->viewContainer()->view();
    const QWidget *pViewport = pView->viewport();
    // The cursor's global position is mapped to viewport coordinates and then to scene
    // coordinates; when it is off the viewport, *pPoint is left unchanged.
    const QPoint local = pViewport->mapFromGlobal(QCursor::pos());
    if (!pViewport->isVisible() || !pViewport->rect().contains(local))
        return false;
    *pPoint = pView->mapToScene(local);
    return true;
}

// Callers use the result without a null check, so the list must hold a view with this object name.
QAbstractItemView *mainKeyFilter::listView() const
{
    // The list's table by its object name, whatever item view class shows it.
    return m_pTarget->pictureList()->findChild<QAbstractItemView *>(QStringLiteral("fileWidgetTable"));
}

void mainKeyFilter::openRow(int iRow)
{
    fileWidget *pList = m_pTarget->pictureList();
    QAbstractItemView *pTable = listView();
    // Scrolling first keeps the opened row visible; the click handler then selects the row and
    // sets the current picture, as a mouse press would.
    pTable->scrollTo(pTable->model()->index(iRow, 1));
    pList->onTableClick(iRow, 1);
}

bool mainKeyFilter::openNeighbourRow(int iStep)
{
    fileWidget *pList = m_pTarget->pictureList();
    const QAbstractItemView *pTable = listView();
    const int iRows = pTable->model()->rowCount();
    // With no current row the walk starts from -1: D tries row 0 first, while A starts at -2 and
    // finds nothing.
    const int iCurrent = pTable->currentIndex().isValid() ? pTable->currentIndex().row() : -1;
    // A row filed since the list was built stays until the next rebuild; the unlabelled-only
    // mode passes over it.
    const bool bUnlabelledOnly = pList->unlabelledOnlyBox()->isChecked();
    // For example, from row 4 with step -1 the walk tries rows 3, 2, 1 and 0, skipping rows that
    // have no record, and it never wraps around.
    for (int iRow = iCurrent + iStep; iRow >= 0 && iRow < iRows; iRow += iStep) {
        const PictureInfo *pRecord = pList->recordAtRow(iRow);
        if (!pRecord || (bUnlabelledOnly && pRecord->bJournaled))
            continue;
        openRow(iRow);
        return true;
    }
    return false;
}

bool mainKeyFilter::openNextUnlabelledRow()
{
    fileWidget *pList = m_pTarget->pictureList();
    const QAbstractItemView *pTable = listView();
    const int iRows = pTable->model()->rowCount();
    const int iCurrent = pTable->currentIndex().isValid() ? pTable->currentIndex().row() : -1;
    // This walk goes forward only and ignores the unlabelled-only box, skipping every journaled
    // record.
    for (int iRow = iCurrent + 1; iRow < iRows; ++iRow) {
        const PictureInfo *pRecord = pList->recordAtRow(iRow);
        if (pRecord && !pRecord->bJournaled) {
            openRow(iRow);
            return true;
        }
    }
    return false;
}

void mainKeyFilter::fileAndOpenNext()
{
    // The next picture opens only when filing succeeded; if no unlabelled row remains after the
    // current one, the current picture stays open.
    if (m_pTarget->fileCurrentPicture())
        openNextUnlabelledRow();
}

void mainKeyFilter::categoryKey(int iIndex)
{
    // Only the next boxes: a box the mouse happens to rest on (the one just drawn, say) keeps
    // its category. The radio button follows, as a click on it would.
    if (QAbstractButton *pRadio = m_pTarget->attributePanel()->featureGroup()->button(iIndex))
        pRadio->click();
}

void mainKeyFilter::relabelKey(int iIndex)
{
    const QAbstractButton *pRadio = m_pTarget->attributePanel()->featureGroup()->button(iIndex);
    QPointF point;
    // This needs both a button with that id and the mouse over the canvas, and the button's text
    // becomes the new label.
    if (!pRadio || !mouseScenePoint(&point))
        return;
    rectWidget *pChanged = nullptr;
    // The flash happens only when the command reports success and gives back the box it changed.
    if (m_pTarget->scene()->runCommandAt(point, menuCmd::RenameOne, pRadio->text(), &pChanged) && pChanged)
        pChanged->flash();
}

void mainKeyFilter::deleteBoxUnderMouse()
{
    QPointF point;
    // With the mouse off the canvas, Delete does nothing.
    if (mouseScenePoint(&point))
        m_pTarget->scene()->runCommandAt(point, menuCmd::DeleteOne, QString());
}

void mainKeyFilter::copyPreviousBoxes()
{
    myScene *pScene = m_pTarget->scene();
    if (!pScene->isPictureShown()) {
        commonWidgetFunc::showNotice(QStringLiteral("请先选择图片，再复制上一张图片的标记框！"));
        return;
    }
    // The raw view shows the picture's own file; copied boxes belong to the labelled view.
    if (gInitData->bRawView)
        return;
    // copyOnto returns the number of boxes copied, and zero brings up the notice.
    if (m_previous.copyOnto(*pScene) == 0)
        commonWidgetFunc::showNotice(QStringLiteral("上一张图片没有标记框！"));
}

void mainKeyFilter::showKeySheet()
{
    if (m_pKeySheet) {
        m_pKeySheet->raise();
        return;
    }
    m_pKeySheet = new keySheet;
    // When the sheet finishes it is deleted later and the QPointer clears, so the next F1 builds a
    // fresh sheet.
    connect(m_pKeySheet.data(), &QDialog::finished, m_pKeySheet.data(), &QObject::deleteLater);
    m_pKeySheet->show();
}

void mainKeyFilter::updateShiftCursor(bool bShiftHeld)
{
    boxEditGesture *pGesture = m_pTarget->scene()->editGesture();
    QPointF point;
    // Off the canvas the hover is cleared rather than updated.
    if (mouseScenePoint(&point))
        pGesture->hover(point, bShiftHeld);
    else
        pGesture->clearHover();
}
