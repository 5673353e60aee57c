#include "canvas/sceneshowfilter.h"

#include "canvas/myscene.h"
#include "canvas/rectwidget.h"

sceneShowFilter *gSceneShowFilter = nullptr;

sceneShowFilter::sceneShowFilter(myScene *pScene, QObject *parent)
    : QObject(parent)
    , m_pScene(pScene)
{
}

void sceneShowFilter::onSetFilter(const QString &strText)
{
    const bool bShowAll = strText == QStringLiteral("显示所有");
    const bool bHideAll = strText == QStringLiteral("隐藏所有");
    for (rectWidget *pBox : m_pScene->boxWidgets()) {
        // A detached box is not in the scene; showing it would open it as a window.
        if (!pBox->graphicsProxyWidget())
            continue;
        if (bShowAll)
            pBox->show();
        else if (bHideAll)
            pBox->hide();
        else
            pBox->setVisible(pBox->category() == strText);
    }
}
