import QtQuick
import ZorimApp

// The to-do page over the store as the test left it.
Item {
    id: root
    width: 390
    height: 844

    required property QtObject zorimState
    readonly property bool isLoaded: page.isLoaded

    TodoView {
        id: page
        anchors.fill: parent
        control: root.zorimState.control
        calendarControl: root.zorimState.calendarControl
        userDefaults: root.zorimState.userDefaults
    }
}
