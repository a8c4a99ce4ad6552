pragma Singleton
import QtQuick

QtObject {
    // Response, in seconds, of the spring that shows and hides every overlay.
    readonly property real transitionDuration: 0.3
}
