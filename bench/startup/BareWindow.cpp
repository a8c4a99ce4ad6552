// The yardstick for the app's start-up: a bare Qt Quick window of the app's size, started the
// same way as the app, with nothing in it.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        Window { width: 390; height: 844; visible: true; title: "Bare"; color: "white" }
    )");
    return application.exec();
}
