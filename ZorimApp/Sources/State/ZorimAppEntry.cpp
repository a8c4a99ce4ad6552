#include "ZorimAppEntry.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int runZorimApp(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // The app's QML module lies beside the program in the build tree.
    engine.addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qml")));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/ZorimApp/Sources/State/Main.qml")));
    return app.exec();
}
