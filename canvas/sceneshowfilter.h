#pragma once

#include <QObject>
#include <QString>

class myScene;

// Hides and shows the scene's boxes by category, driven by the attribute panel's filter
// box: "显示所有" shows every box, "隐藏所有" hides every box, any other text shows only
// the boxes of that category. It only touches visibility: lists, history and saving stay.
class sceneShowFilter : public QObject
{
    Q_OBJECT
public:
    explicit sceneShowFilter(myScene *pScene, QObject *parent = nullptr);

public slots:
    void onSetFilter(const QString &strText);

private:
    myScene *m_pScene;
};

extern sceneShowFilter *gSceneShowFilter;
