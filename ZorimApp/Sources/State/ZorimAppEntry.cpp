#include "ZorimAppEntry.h"

#include "Bundle.h"
#include "Common/QtTranslations.h"
#include "Containers.h"
#include "DesktopIdentity.h"
#include "GraphicsWarmUp.h"
#include "IdleHeapTrim.h"
#include "PrivateFiles.h"
#include "NotificationAgent.h"
#include "NotificationRecord.h"
#include "RunningCopy.h"
#include "TerminationRequests.h"
#include "UserNotificationCenter.h"
#include "ZRNotification.h"
#include "ZorimApp.h"
#include "ZorimUserDefaults.h"

#include <QDir>
#include <cstdio>
#include <optional>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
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

// A notification the agent showed was opened: the centre's delegate hears of it as of a tap.
void openNotifications(const QStringList& arguments)
{
    for (qsizetype i = arguments.indexOf(Platform::NotificationAgent::openOption); i >= 0 && i + 1 < arguments.size();
         i = arguments.indexOf(Platform::NotificationAgent::openOption, i + 2)) {
        const auto notification =
            Platform::DeliveredNotification::fromJson(QJsonDocument::fromJson(arguments.at(i + 1).toUtf8()).object());
        if (notification)
            Platform::UserNotificationCenter::current().receive(Platform::NotificationResponse{*notification});
    }
}

int runNotificationAgent(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    Platform::NotificationAgent::setProgram(QCoreApplication::applicationFilePath());
    Platform::NotificationAgent agent({}, &ZRNotification::closedAppBadgeOutlook);
    QObject::connect(&agent, &Platform::NotificationAgent::finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!agent.start())
        return EXIT_SUCCESS;
    return application.exec();
}

// Qt Quick sizes the atlas that holds small images from the window (512 x 1024 pixels here)
// and allocates it whole with the first image. The screens' icons fill a fraction of 256 x 256;
// an image over half that side gets a texture of its own, as larger ones did before. A size
// given in the environment is kept.
void sizeImageAtlas()
{
    if (qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") || qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        return;
    qputenv("QSG_ATLAS_WIDTH", "256");
    qputenv("QSG_ATLAS_HEIGHT", "256");
}

// What --help and --version print; they need no window and no data folder. None for any
// other command line.
std::optional<QByteArray> informationAsked(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--version" || argument == "-v")
            return QByteArrayLiteral("Zorim " ZORIM_VERSION "\n");
        if (argument == "--help" || argument == "-h")
            return QByteArrayLiteral("Usage: zorim [--help | --version]\n"
                                     "Zorim, a personal to-do planner, opens its window.\n"
                                     "\n"
                                     "  -h, --help     print this help and exit\n"
                                     "  -v, --version  print the version and exit\n"
                                     "\n"
                                     "Data lives in $ZORIM_HOME, else in ~/.local/share/Zorim. One copy runs per\n"
                                     "data folder: a second start brings its window to the front.\n");
    }
    return std::nullopt;
}

} // namespace

int runZorimApp(int argc, char* argv[])
{
    if (const auto information = informationAsked(argc, argv)) {
        std::fwrite(information->constData(), 1, size_t(information->size()), stdout);
        return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    // The settings framework and the application share one identifier.
    Platform::Bundle::setMain(
        Platform::Bundle(ZorimUserDefaults::serviceIdentifier(),
                         {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ZORIM_VERSION)},
                          {QStringLiteral("CFBundleDisplayName"), DesktopIdentity::displayName}}));
    for (int i = 1; i < argc; ++i) {
        if (Platform::NotificationAgent::option == QLatin1String(argv[i]))
            return runNotificationAgent(argc, argv);
    }
    sizeImageAtlas();
    QGuiApplication application(argc, argv);
    DesktopIdentity::apply();
    Platform::NotificationAgent::setProgram(QCoreApplication::applicationFilePath());
    Platform::RunningCopy runningCopy;
    if (!runningCopy.claim()) {
        qInfo("Zorim already runs on this data folder; raising its window");
        return runningCopy.sendToRunningCopy(QCoreApplication::arguments().mid(1)) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    const GraphicsWarmUp graphicsWarmUp;
    // What an earlier run left open to other users of the machine.
    Platform::PrivateFiles::tighten(Platform::Containers::home());
    QtTranslations::install();
    ZorimApp app(nullptr);
    // The session ending asks the program to end: it ends as when its window is closed.
    Platform::TerminationRequests termination;
    QObject::connect(&termination, &Platform::TerminationRequests::received, &app, [&app] { app.closeScene(); });
    // The store opens while the window's QML loads; the launch screen then finds it open.
    app.coreData()->openInBackground();
    QQmlApplicationEngine engine;
    // The app's QML module lies beside the program in the build tree, under the libraries once installed.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    engine.addImportPath(programFolder.filePath(QStringLiteral("../qml")));
    engine.addImportPath(programFolder.filePath(QStringLiteral("../" ZORIM_QML_INSTALL_DIR)));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/ZorimApp/Sources/State/Main.qml")));
    IdleHeapTrim heapTrim(std::chrono::seconds(1));
    for (QObject* root : engine.rootObjects()) {
        if (auto* window = qobject_cast<QQuickWindow*>(root))
            QObject::connect(window, &QQuickWindow::frameSwapped, &heapTrim, &IdleHeapTrim::frameDrawn);
    }
    QObject::connect(&app, &ZorimApp::isLaunchChanged, &heapTrim, [&app, &heapTrim] {
        if (!app.isLaunch())
            heapTrim.launchEnded();
    });
    QObject::connect(&runningCopy, &Platform::RunningCopy::argumentsReceived, &engine,
                     [&engine](const QStringList& arguments) {
                         raiseWindows(engine);
                         openNotifications(arguments);
                     });
    openNotifications(QCoreApplication::arguments());
    // Alarms go on after the window closes.
    if (Platform::NotificationRecord().earliestTriggerDate())
        Platform::NotificationAgent::followPendingRequests(true);
    const int status = application.exec();
    // So does the badge, on a later day that changes it.
    const auto outlook = ZRNotification::closedAppBadgeOutlook();
    if (outlook && outlook->changesOnALaterDay)
        Platform::NotificationAgent::followPendingRequests(true);
    return status;
}
