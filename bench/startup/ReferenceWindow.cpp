// The yardsticks for the app's start-up and its screens, windows of the app's size started the
// same way as the app: bare, with nothing in it, or, given "--drawn", drawing one text, one
// rounded rectangle and one icon, the least a screen of the app draws; a tap on its rectangle
// changes its text, the least an answer to a tap draws.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    if (QCoreApplication::arguments().contains(QStringLiteral("--drawn"))) {
        engine.loadData(R"(
            import QtQuick
            Window {
                width: 390; height: 844; visible: true; title: "Drawn"; color: "white"
                Rectangle {
                    x: 20; y: 120; width: 350; height: 56; radius: 12; color: "#f2efe9"
                    Image { x: 16; anchors.verticalCenter: parent.verticalCenter; source: "qrc:/reference/icon.svg" }
                    Text {
                        id: label
                        x: 56; anchors.verticalCenter: parent.verticalCenter; text: "Milk"; font.pixelSize: 17
                    }
                    TapHandler { onTapped: label.text = label.text === "Milk" ? "Bread" : "Milk" }
                }
            }
        )");
    } else {
        engine.loadData(R"(
            import QtQuick
            Window { width: 390; height: 844; visible: true; title: "Bare"; color: "white" }
        )");
    }
    return application.exec();
}
