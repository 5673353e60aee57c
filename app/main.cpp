#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QWidget>

#include "core/appfolder.h"
#include "core/logwriter.h"

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
    QApplication app(argc, argv);

    ensureFolder(appFolder() + QStringLiteral("/log"));
    ensureFolder(appFolder() + QStringLiteral("/data"));
    qInstallMessageHandler(logMessageHandler);

    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    QApplication::setFont(font);

    QFile styleFile(QStringLiteral(":/resource/skin.css"));
    if (styleFile.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromLatin1(styleFile.readAll().constData()));
        styleFile.close();
    }
    app.setWindowIcon(QIcon(QStringLiteral(":/resource/Icon.png")));

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setObjectName(QStringLiteral("MainWindow"));
    window.resize(1024, 768);
    window.show();
    qDebug("vocdesk started");

    return app.exec();
}
