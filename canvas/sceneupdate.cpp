/*
 * Carries out the right-button menu on one target box, held in a QPointer so it reads null once
 * that widget is destroyed. pickTarget chooses the target from the scene's hit list. The delete
 * and rename commands match boxes by the target's id or category, copied first, across both the
 * scene items and the box widgets. The attribute setters change the box widgets only.
 */
#include "canvas/sceneupdate.h"

#include <cmath>

#include "canvas/myqgraphicswidget.h"
#include "canvas/myscene.h"
#include "canvas/rectwidget.h"

sceneUpdate *gSceneUpdate = nullptr;

sceneUpdate::sceneUpdate(myScene *pScene, QObject *parent)
    : QObject(parent)
    , m_pScene(pScene)
{
}

rectWidget *sceneUpdate::innermost(const QList<rectWidget *> &boxes)
{
    // An empty list gives nullptr through value's default, and a single box is returned as it is.
    if (boxes.size() <= 1)
        return boxes.value(0, nullptr);
    // The box starting furthest right wins; the comparison value keeps only the integer part
    // of the last winner's left edge.
    double dCompare = 0.0;
    rectWidget *pChosen = nullptr;
    // Example: with lefts 10.7, 5.2 and 30.4, 10.7 wins and the bar becomes 10, 5.2 loses, and
    // 30.4 wins. If no left edge is above 0, the first box is returned.
    for (rectWidget *pBox : boxes) {
        if (pBox->left > dCompare) {
            pChosen = pBox;
            dCompare = std::trunc(pBox->left);
        }
    }
    return pChosen ? pChosen : boxes.first();
}

void sceneUpdate::pickTarget()
{
    m_pTarget = innermost(m_pScene->hitBoxes());
}

void sceneUpdate::highlightTarget()
{
    if (m_pTarget)
        m_pTarget->setStyleSheet(QStringLiteral("background-color:#9699B2;"));
}

void sceneUpdate::restoreTarget()
{
    if (!m_pTarget)
        return;
    m_pTarget->setStyleSheet(QStringLiteral("background-color:transparent;"));
    // setCategory sets the frame style sheet again, replacing the transparent one, and rebuilds
    // the label.
    m_pTarget->setCategory(m_pTarget->category());
}

void sceneUpdate::deleteTarget()
{
    if (!m_pTarget)
        return;
    const QString strId = m_pTarget->boxId();
    m_pScene->removeBoxes([&strId](const myQGraphicsWidget &item) { return item.boxId() == strId; },
                          [&strId](const rectWidget &box) { return box.boxId() == strId; });
}

void sceneUpdate::deleteTargetCategory()
{
    if (!m_pTarget)
        return;
    // The target is among the matched boxes, so the predicates compare against this copy rather
    // than read through it.
    const QString strCategory = m_pTarget->category();
    m_pScene->removeBoxes([&strCategory](const myQGraphicsWidget &item) { return item.category() == strCategory; },
                          [&strCategory](const rectWidget &box) { return box.category() == strCategory; });
}

void sceneUpdate::renameTarget(const QString &strName)
{
    if (!m_pTarget)
        return;
    const QString strId = m_pTarget->boxId();
    for (myQGraphicsWidget *pItem : m_pScene->boxItems()) {
        if (pItem->boxId() == strId)
            pItem->setCategory(strName);
    }
    for (rectWidget *pBox : m_pScene->boxWidgets()) {
        if (pBox->boxId() == strId)
            pBox->setCategory(strName);
    }
}

void sceneUpdate::renameTargetCategory(const QString &strName)
{
    if (!m_pTarget)
        return;
    // Copied first: once the target is renamed inside the loop, reading its category again would
    // give the new name and miss the remaining boxes.
    const QString strCategory = m_pTarget->category();
    for (myQGraphicsWidget *pItem : m_pScene->boxItems()) {
        if (pItem->category() == strCategory)
            pItem->setCategory(strName);
    }
    for (rectWidget *pBox : m_pScene->boxWidgets()) {
        if (pBox->category() == strCategory)
            pBox->setCategory(strName);
    }
}

void sceneUpdate::setTargetAttribute(QString rectWidget::*pField, const QString &strValue)
{
    if (!m_pTarget)
        return;
    const QString strId = m_pTarget->boxId();
    for (rectWidget *pBox : m_pScene->boxWidgets()) {
        if (pBox->boxId() == strId) {
            pBox->*pField = strValue;
            // Re-applying the unchanged category rebuilds the label text with the new attribute.
            pBox->setCategory(pBox->category());
        }
    }
}

void sceneUpdate::setTargetPose(const QString &strValue)
{
    setTargetAttribute(&rectWidget::pose, strValue);
}

void sceneUpdate::setTargetTruncated(const QString &strValue)
{
    setTargetAttribute(&rectWidget::truncated, strValue);
}

void sceneUpdate::setTargetDifficult(const QString &strValue)
{
    setTargetAttribute(&rectWidget::difficult, strValue);
}

void sceneUpdate::setTargetOccluded(const QString &strValue)
{
    setTargetAttribute(&rectWidget::occluded, strValue);
}
