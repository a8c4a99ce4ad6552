#include "ZorimAppEntry.h"

#include "Bundle.h"
#include "Containers.h"
#include "PrivateFiles.h"
#include "RunningCopy.h"
#include "ZorimApp.h"
#include "ZorimUserDefaults.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QWindow>

namespace {

void raiseWindows(const QQmlApplicationEngine& engine)
{
    for (QObject* root : engine.rootObjects()) {
        if (auto* window = qobject_cast<QWindow*>(root)) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    }
}

} // namespace

int runZorimApp(int argc, char* argv[])
{
    // The settings framework and the application share one identifier.
    Platform::Bundle::setMain(Platform::Bundle(
        ZorimUserDefaults::serviceIdentifier(),
        {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ZORIM_VERSION)}}));
    QGuiApplication application(argc, argv);
    Platform::RunningCopy runningCopy;
    if (!runningCopy.claim()) {
        qInfo("Zorim already runs on this data folder; raising its window");
        return runningCopy.sendToRunningCopy(QCoreApplication::arguments().mid(1)) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    // What an earlier run left open to other users of the machine.
    Platform::PrivateFiles::tighten(Platform::Containers::home());
    ZorimApp app(nullptr);
    QQmlApplicationEngine engine;
    // The app's QML module lies beside the program in the build tree.
    engine.addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qml")));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/ZorimApp/Sources/State/Main.qml")));
    QObject::connect(&runningCopy, &Platform::RunningCopy::argumentsReceived, &engine,
                     [&engine] { raiseWindows(engine); });
    return application.exec();
}
