#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "core/appdatalock.h"
#include "core/appfolder.h"
#include "core/logwriter.h"
#include "core/operatorreports.h"
#include "workspace/stores.h"
#include "workspace/workspace.h"
#include "ui/commonwidgetfunc.h"
#include "ui/mainwidget.h"
#include "ui/widgetfactory.h"

int main(int argc, char *argv[])
{
    // --version answers before anything else: no display is needed, no window opens and the
    // application folder is not touched. A failed write (stdout closed or full) is a failure.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0)
            return std::printf("vocdesk %s\n", VOCDESK_VERSION) > 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }

    Q_INIT_RESOURCE(resources);
    QApplication app(argc, argv);

    QApplication::setFont(widgetFactory::applicationFont());

    QFile styleFile(QStringLiteral(":/resource/skin.css"));
    if (styleFile.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromLatin1(styleFile.readAll().constData()));
        styleFile.close();
    }
    app.setWindowIcon(QIcon(QStringLiteral(":/resource/Icon.png")));

    // An installed program keeps its files under $XDG_DATA_HOME/vocdesk, never beside itself.
    AppFolderChoice appFolderChoice = applyAppFolderChoice(appDirArgument(app.arguments()));
    if (!appFolderChoice.ok()) {
        std::fprintf(stderr, "vocdesk: %s\n", appFolderChoice.strError.toUtf8().constData());
        commonWidgetFunc::showMessage(appFolderChoice.strError);
        return 2;
    }

    // One program at a time writes the application folder's counter and journal. The lock
    // comes first: a refused start writes nothing, not even a log line.
    ensureFolder(appFolder() + QStringLiteral("/data"));
    appDataLock lock;
    if (!lock.tryLock()) {
        std::fprintf(stderr, "vocdesk not started: %s\n", lock.errorText().toUtf8().constData());
        commonWidgetFunc::showMessage(lock.errorText());
        return 1;
    }
    appFolderChoice.seedShippedData();
    ensureFolder(appFolder() + QStringLiteral("/log"));
    qInstallMessageHandler(logMessageHandler);
    appFolderChoice.writeToLog();

    // A journal or configuration that exists but cannot be read is never taken as empty:
    // every picture would be filed again. The window is not built.
    Workspace workspace;
    createStores();
    const QStringList unreadable = workspace.unreadableFiles();
    if (!unreadable.isEmpty()) {
        const QString strText = QStringLiteral("文件存在但无法读取，程序未启动，请检查后再试：\n") + unreadable.join(QLatin1Char('\n'));
        qDebug("%s", qUtf8Printable(QStringLiteral("vocdesk not started: ") + unreadable.join(QStringLiteral("; "))));
        std::fprintf(stderr, "vocdesk not started: cannot read %s\n", unreadable.join(QStringLiteral("; ")).toUtf8().constData());
        commonWidgetFunc::showMessage(strText);
        return 2;
    }

    // Builds every panel; its view container loads the configuration files.
    mainWidget window;
    window.show();
    qDebug("vocdesk started");
    // What the stores found wrong while loading (files kept aside) is told once shown.
    const QStringList reports = takeOperatorReports();
    if (!reports.isEmpty())
        QTimer::singleShot(0, &window, [reports]() { commonWidgetFunc::showMessage(reports.join(QLatin1Char('\n'))); });

    return app.exec();
}
