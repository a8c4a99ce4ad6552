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

    Loader {
        id: home
        anchors.fill: parent
        active: !ZorimApp.isLaunch
        visible: (item as HomeView)?.isLoaded ?? false
        sourceComponent: homeView
    }

    Loader {
        anchors.fill: parent
        active: !home.visible
        sourceComponent: launchView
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
