import QtQuick
import ZorimApp
import QtQuick.Window

// The one window: the launch screen until the store has loaded and the home screen has its
// lists, then the home screen, whose first frame so shows the store as it is.
Window {
    id: window

    width: 390
    height: 844
    visible: true
    title: "Zorim"
    color: "white"

    // Closing passes through the background phase, so the badge is brought up to date first.
    onClosing: (close) => {
        close.accepted = ZorimApp.closeScene()
    }

    // Tells when the home screen first shows the store, for the start-up measure; silent
    // unless its info lines are asked for.
    LoggingCategory {
        id: startupLog
        name: "zorim.startup"
        defaultLogLevel: LoggingCategory.Warning
    }

    // What the home screen draws, in small (rounded shapes with and without smoothing, a clip, an
    // icon, its three weights of text in the app's language), drawn once under the launch screen's
    // white while the home screen is built.
    RendererWarmUp {
        id: warmUp
        anchors.fill: parent

        Rectangle {
            x: 20
            y: 120
            width: 350
            height: 56
            radius: height / 2
            clip: true
            color: "#f2efe9"

            Row {
                anchors.centerIn: parent
                spacing: 8

                Image {
                    source: Localization.image("btnCheckOff")
                }

                Text {
                    text: Localization.localized("todo_list_write_placeholder")
                    font.pixelSize: 17
                }

                Text {
                    text: Localization.localized("todo_list_header_add")
                    font.pixelSize: 15
                    font.bold: true
                }

                Text {
                    text: "0123456789"
                    font.pixelSize: 15
                    font.weight: Font.Medium
                }
            }
        }

        Rectangle {
            x: 20
            y: 200
            width: 350
            height: 56
            radius: 15
            antialiasing: false
            color: "#f2efe9"
        }

        Rectangle {
            anchors.fill: parent
            color: window.color
        }
    }

    // Built once the renderer has taken the warm-up, and at once: the launch screen is drawn
    // meanwhile, and no frame in between waits for the renderer to finish the warm-up.
    Loader {
        id: home
        anchors.fill: parent
        active: !ZorimApp.isLaunch && warmUp.isTaken
        visible: (item as HomeView)?.isLoaded ?? false
        sourceComponent: homeView
        onVisibleChanged: {
            if (visible) {
                console.info(startupLog, "home screen shown")
                ZorimApp.homeScreenShown(window)
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: !home.visible
        sourceComponent: launchView
    }

    // What became of the store file, over the home screen until the user has read it. Built
    // from its file only then: the controls' style loads with it and not with the window.
    Loader {
        active: home.visible && ZorimApp.storeNotice.length > 0
        source: Qt.resolvedUrl("StoreNoticeDialog.qml")
    }

    // The alarms the desktop could not show, after the store notice, until the user has read them.
    Loader {
        active: home.visible && ZorimApp.storeNotice.length === 0 && ZorimApp.alarmNotice.length > 0
        source: Qt.resolvedUrl("AlarmNoticeDialog.qml")
    }

    Component {
        id: launchView
        LaunchView {
            objectName: "launchView"
        }
    }

    Component {
        id: homeView
        HomeView {
            objectName: "homeView"
            zorimState: ZorimState
            coreData: ZorimApp.coreData
            watchConnection: ZorimApp.watchCommandSender
        }
    }
}
