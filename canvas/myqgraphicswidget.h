#pragma once

#include <QGraphicsWidget>
#include <QString>

class QGraphicsScene;

// The graphics wrapper that places an embedded widget (box, picture, guide line) in the
// scene through a grid layout. For boxes it carries the box id and a copy of the category,
// so the wrappers of one box or one category can be found; it has no behaviour of its own.
class myQGraphicsWidget : public QGraphicsWidget
{
    Q_OBJECT
public:
    explicit myQGraphicsWidget(QGraphicsScene *pScene, QGraphicsItem *parent = nullptr);

    void setBoxId(const QString &strBoxId);
    void setCategory(const QString &strCategory);
    QString boxId() const { return m_strBoxId; }
    QString category() const { return m_strCategory; }
    QGraphicsScene *ownerScene() const { return m_pScene; }

private:
    QString m_strBoxId;
    QString m_strCategory;
    QGraphicsScene *m_pScene;
};
