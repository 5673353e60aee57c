#pragma once

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// For GUI tests that open a context menu (header only: it needs QtWidgets). open() does what
// opens the menu (a right press, say); while the menu runs, onMenu receives it, and whatever
// onMenu does the menu is closed afterwards. Returns whether a menu opened: the poll gives up
// after iPolls empty looks 5 ms apart, so it never reaches into a later step.
inline bool onPopupMenu(const std::function<void()> &open, const std::function<void(QMenu *)> &onMenu,
                        int iPolls = 20, int iWaitMs = 3000)
{
    auto bSeen = std::make_shared<bool>(false);
    auto bDone = std::make_shared<bool>(false);
    auto iTries = std::make_shared<int>(0);
    auto *pPoll = new QTimer;
    pPoll->setInterval(5);
    QObject::connect(pPoll, &QTimer::timeout, [pPoll, bSeen, bDone, iTries, iPolls, onMenu]() {
        QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu && ++*iTries < iPolls)
            return;
        pPoll->stop();
        pPoll->deleteLater();
        *bDone = true;
        if (!menu)
            return;
        *bSeen = true;
        onMenu(menu);
        if (menu)
            menu->close();
    });
    pPoll->start();
    open();
    if (!QTest::qWaitFor([bDone]() { return *bDone; }, iWaitMs))
        return false;
    return *bSeen;
}

// Triggers the entry of pMenu reached by its text path (submenu titles, then the entry), as a
// click would; false when some step of the path is not there.
inline bool triggerMenuPath(QMenu *pMenu, const QStringList &path)
{
    QMenu *pCurrent = pMenu;
    for (int i = 0; i < path.size() && pCurrent; ++i) {
        QAction *pFound = nullptr;
        for (QAction *pAction : pCurrent->actions()) {
            if (pAction->text() == path.at(i))
                pFound = pAction;
        }
        if (!pFound)
            return false;
        if (i + 1 == path.size()) {
            pFound->trigger();
            return true;
        }
        pCurrent = pFound->menu();
    }
    return false;
}
