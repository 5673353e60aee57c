/*
 * Holds a box id and a category copy set by the setters, and returns the scene pointer it was made
 * with.
 */
#include "canvas/myqgraphicswidget.h"

myQGraphicsWidget::myQGraphicsWidget(QGraphicsScene *pScene, QGraphicsItem *parent)
    : QGraphicsWidget(parent)
    , m_pScene(pScene)
{
}

void myQGraphicsWidget::setBoxId(const QString &strBoxId)
{
    m_strBoxId = strBoxId;
}

void myQGraphicsWidget::setCategory(const QString &strCategory)
{
    m_strCategory = strCategory;
}
