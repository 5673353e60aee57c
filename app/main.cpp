#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>

#include <cstdio>

#include "core/appfolder.h"
#include "core/logwriter.h"
#include "ui/mainwidget.h"

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
    QApplication app(argc, argv);

    // An installed program keeps its files under $XDG_DATA_HOME/vocdesk, never beside itself.
    const AppFolderChoice appFolderChoice = applyAppFolderChoice(appDirArgument(app.arguments()));
    if (!appFolderChoice.ok()) {
        std::fprintf(stderr, "vocdesk: %s\n", appFolderChoice.strError.toLocal8Bit().constData());
        return 2;
    }
    ensureFolder(appFolder() + QStringLiteral("/log"));
    ensureFolder(appFolder() + QStringLiteral("/data"));
    qInstallMessageHandler(logMessageHandler);
    appFolderChoice.writeToLog();

    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    QApplication::setFont(font);

    QFile styleFile(QStringLiteral(":/resource/skin.css"));
    if (styleFile.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromLatin1(styleFile.readAll().constData()));
        styleFile.close();
    }
    app.setWindowIcon(QIcon(QStringLiteral(":/resource/Icon.png")));

    // Builds every panel; its view container loads the configuration files.
    mainWidget window;
    window.show();
    qDebug("vocdesk started");

    return app.exec();
}
