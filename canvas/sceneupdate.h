#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "canvas/rectwidget.h"

class myScene;

// The target of the right-button menu and the menu commands on it. The target is chosen
// among the boxes under the pointer when the menu opens (the innermost of nested boxes) and
// cleared after every command. Commands reach every box that shares the target's id (or,
// for the category commands, its category), hidden boxes included; they never touch the
// annotation document, and boxes keep their pixel texts.
class sceneUpdate : public QObject
{
    Q_OBJECT
public:
    explicit sceneUpdate(myScene *pScene, QObject *parent = nullptr);

    rectWidget *target() const { return m_pTarget; }
    void setTarget(rectWidget *pTarget) { m_pTarget = pTarget; }
    void clearTarget() { m_pTarget = nullptr; }

    // The menu's choice among boxes under the pointer: the innermost of nested boxes, the one
    // starting furthest right; nullptr for an empty list.
    static rectWidget *innermost(const QList<rectWidget *> &boxes);
    void pickTarget();
    void highlightTarget();
    void restoreTarget();
    void deleteTarget();
    void deleteTargetCategory();
    void renameTarget(const QString &strName);
    void renameTargetCategory(const QString &strName);
    void setTargetPose(const QString &strValue);
    void setTargetTruncated(const QString &strValue);
    void setTargetDifficult(const QString &strValue);
    void setTargetOccluded(const QString &strValue);

private:
    // Sets one attribute on every box sharing the target's id and rebuilds their labels.
    void setTargetAttribute(QString rectWidget::*pField, const QString &strValue);

    myScene *m_pScene;
    QPointer<rectWidget> m_pTarget;
};

extern sceneUpdate *gSceneUpdate;
