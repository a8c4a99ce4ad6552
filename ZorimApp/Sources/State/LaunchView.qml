import QtQuick
import ZorimApp

// A clear screen shown while the store loads; coming into view starts the launch.
Item {
    Component.onCompleted: ZorimApp.launchViewAppeared()
}
