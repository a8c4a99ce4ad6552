import QtQuick
import ZorimApp
import QtQuick.Window

// The one window: the launch screen until the store has loaded, then the home screen.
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

    Loader {
        anchors.fill: parent
        sourceComponent: ZorimApp.isLaunch ? launchView : homeView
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
            watchConnection: ZorimApp.watchConnection
            watchCommandSender: ZorimApp.watchCommandSender
            onAppeared: ZorimApp.homeAppeared()
        }
    }
}
