#pragma once

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QGraphicsView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include "annotation/initsignpicturexml.h"
#include "canvas/myscene.h"
#include "canvas/myview.h"
#include "canvas/rectwidget.h"
#include "canvas/redoundooperation.h"
#include "canvas/viewwidget.h"
#include "core/initdata.h"
#include "workspace/stores.h"
#include "tests/support/menudriver.h"
#include "tests/support/testsandbox.h"

// Feature categories used by the canvas tests: two shown categories with distinct colours,
// one that is not offered in the interface.
inline QByteArray canvasFeatureXml()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<feature>\n"
        "    <item name=\"行人\" tag=\"person\" color=\"#00FF00\" isDisplay=\"true\"/>\n"
        "    <item name=\"汽车\" tag=\"car\" color=\"#0000FF\" isDisplay=\"true\"/>\n"
        "    <item name=\"自行车\" tag=\"bike\" color=\"#FFAA00\" isDisplay=\"false\"/>\n"
        "</feature>\n");
}

inline QByteArray canvasSystemConfigXml(const QString &strTextShow, int iBatchBtnShow = 0)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<systemConfig>\n"
                          "    <textShowParm value=\"%1\"/>\n    <batchBtnShow value=\"%2\"/>\n</systemConfig>\n")
        .arg(strTextShow)
        .arg(iBatchBtnShow)
        .toUtf8();
}

// A sandbox application folder with the test configuration, fresh stores, an empty
// annotation document and a data model in its start state.
struct StoreFixture
{
    explicit StoreFixture(const QString &strTextShow = QStringLiteral("2"),
                          const QByteArray &featureXml = canvasFeatureXml())
    {
        sandbox.writeFile(QStringLiteral("data/featureConfig/featureCategory.xml"), featureXml);
        sandbox.writeFile(QStringLiteral("data/systemConfig/systemConfig.xml"), canvasSystemConfigXml(strTextShow));
        sandbox.writeJpeg(QStringLiteral("data/pic/dufaultPic.jpg"), 320, 240, Qt::white);
        resetStoresForTest();
        if (!gSignPictureXml)
            gSignPictureXml = new initSignPictureXml;
        gSignPictureXml->clearDestObject();
        gSignPictureXml->clearRawObject();

        gInitData->bEditMode = true;
        gInitData->bRawView = false;
        gInitData->strFeature = QStringLiteral("行人");
        gInitData->resetAttributes();
    }

    TestSandbox sandbox;
};

// A shown view container of 800 x 600 showing a 1600 x 1200 picture: scene units are view
// pixels, picture pixels are twice the scene units.
struct CanvasFixture : StoreFixture
{
    explicit CanvasFixture(const QString &strTextShow = QStringLiteral("2"),
                           const QByteArray &featureXml = canvasFeatureXml(), bool bShowPicture = true)
        : StoreFixture(strTextShow, featureXml)
        , container(new viewWidget(nullptr))
    {
        container->resize(800, 600);
        container->show();
        if (!QTest::qWaitForWindowExposed(container.get()))
            qWarning("canvas test container was not exposed");
        picturePath = sandbox.filePath(QStringLiteral("pics/图片 一.jpg"));
        sandbox.writeJpeg(picturePath, 1600, 1200, QColor(90, 120, 150));
        if (bShowPicture)
            scene()->onSetShowPic(picturePath);
        gRedoUndoOperation->reset();
    }

    myScene *scene() const { return container->scene(); }
    myView *view() const { return container->view(); }
    QWidget *viewport() const { return container->view()->viewport(); }

    // Builds a box from explicit edges through a box record, as a loader does.
    rectWidget *addBox(const QString &strName, double dXmin, double dYmin, double dXmax, double dYmax,
                       bool bRegister = false, bool bSuppressUndo = true)
    {
        CurrentBoxInfo box;
        box.setTexts(strName, QStringLiteral("Unspecified"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0"));
        box.setRect(dXmin, dYmin, dXmax, dYmax);
        box.setPixels(false, QString(), QString(), QString(), QString());
        scene()->addBox(box, bRegister, bSuppressUndo);
        return scene()->boxWidgets().last();
    }

    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), button, buttons, modifiers);
        QApplication::sendEvent(viewport(), &event);
    }

    // A left drag on the viewport: press, two moves, release.
    void drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }

    void hover(const QPoint &pos) const { mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }

    // A wheel turn over the viewport, delivered as the window system delivers it
    // (spontaneous, so an ignored event travels on to the parent widgets).
    void wheel(int iDelta, Qt::KeyboardModifiers modifiers, const QPoint &pos = QPoint(400, 300)) const
    {
        QWheelEvent event(QPointF(pos), QPointF(viewport()->mapToGlobal(pos)), QPoint(), QPoint(0, iDelta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(viewport(), &event);
    }

    // A right press at a viewport point. While the menu runs, onMenu receives it; whatever
    // onMenu does, the menu is closed afterwards. False when no menu opened.
    bool rightClick(const QPoint &pos, const std::function<void(QMenu *)> &onMenu) const
    {
        return onPopupMenu(
            [&]() {
                mouse(QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
                mouse(QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
            },
            onMenu, 10, 2000);
    }

    // Triggers the entry whose text path (submenu title, entry) matches, as a click would.
    static bool triggerEntry(QMenu *menu, const QStringList &path) { return triggerMenuPath(menu, path); }

    std::unique_ptr<viewWidget> container;
    QString picturePath;
};
