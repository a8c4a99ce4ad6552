#include "ZorimAppEntry.h"

#include "Bundle.h"
#include "ZorimApp.h"
#include "ZorimUserDefaults.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int runZorimApp(int argc, char* argv[])
{
    // The settings framework and the application share one identifier.
    Platform::Bundle::setMain(Platform::Bundle(
        ZorimUserDefaults::serviceIdentifier(),
        {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ZORIM_VERSION)}}));
    QGuiApplication application(argc, argv);
    ZorimApp app(nullptr);
    QQmlApplicationEngine engine;
    // The app's QML module lies beside the program in the build tree.
    engine.addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qml")));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/ZorimApp/Sources/State/Main.qml")));
    return application.exec();
}
