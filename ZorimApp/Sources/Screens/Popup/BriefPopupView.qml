pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Picks the time of the daily brief on a wheel of hours and minutes (steps of 5), starting
// at `startDate` (the stored brief time); stores nothing. Complete hands the wheel's value,
// a whole date and time of which only the hour and minute change, to complete(). Its
// character group stands on the card's top edge, outside the card, whatever the length of
// its text; the host's container must not clip it.
Item {
    id: root

    required property date startDate
    property string description: Localization.localized(viewStrings.briefPopupDescription)

    signal cancel()
    signal complete(date date)

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight
    // Return completes, as on the card.
    Keys.forwardTo: [card]

    QtObject {
        id: viewStrings
        readonly property string briefPopupTitle: "popup_brief_title"
        readonly property string briefPopupDescription: "popup_brief_description"
    }

    QtObject {
        id: design
        readonly property real titleFontSize: 18
        readonly property color titleTextColor: Colors.white
        readonly property real characterSize: 70
        readonly property real characterTop: 16
        readonly property string titleImage: "imgZorimPopup"
    }

    Column {
        id: character
        objectName: "characterGroup"
        width: root.width
        anchors.bottom: card.top

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.description
            color: design.titleTextColor
            font.pixelSize: design.titleFontSize
            font.bold: true
        }

        Item {
            width: parent.width
            height: design.characterTop
        }

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: design.characterSize
            height: design.characterSize
            sourceSize.width: design.characterSize
            sourceSize.height: design.characterSize
            source: Localization.image(design.titleImage)
        }
    }

    WheelPopupCard {
        id: card
        objectName: "card"
        width: root.width
        startDate: root.startDate
        components: WheelDate.Components.hourAndMinute
        minuteInterval: 5
        title: Localization.localized(viewStrings.briefPopupTitle)
        onCancelTapped: root.cancel()
        onCompleteTapped: date => root.complete(date)
    }
}
