pragma ComponentBehavior: Bound
import QtQuick
// Window 2.0 is QQuickWindow, the type of any window, a view that shows the app among them.
import QtQuick 2.0 as AnyWindow
import QtQuick.Controls
import QtQuick.Dialogs
import ZorimApp

// The backup page: a button that opens a save dialog on the name "Zorim_backup", and a guide
// under it. Once a place is chosen (one that holds a file already only when the user says
// so) an archive of the store is made and written there. Shown inside a settings detail page.
Item {
    id: root

    required property ZorimCoreData coreData
    // Where the save dialog opens.
    property url exportFolder: model.exportFolder
    readonly property SettingBackupViewModel viewModel: model

    implicitHeight: column.implicitHeight

    QtObject {
        id: viewStrings
        readonly property string buttonTitle: "backup_button_title"
        readonly property string guideTitle: "backup_guide_title"
        readonly property string guideDescription1: "backup_guide_description1"
        readonly property string guideDescription2: "backup_guide_description2"
        readonly property string saveTitle: "backup_save_title"
        readonly property string saveButton: "backup_save_button"
        readonly property string replaceQuestion: "backup_replace_question"
        readonly property string replaceYes: "backup_replace_yes"
        readonly property string replaceNo: "backup_replace_no"
        readonly property string upFolder: "save_dialog_up"
        readonly property string fileName: "save_dialog_file_name"
    }

    QtObject {
        id: design
        readonly property real buttonTitleFontSize: 15
        readonly property color buttonTextColor: Colors.gray900
        readonly property real buttonLetterSpace: -0.31
        readonly property real guideTitleFontSize: 20
        readonly property color guideTitleTextColor: Colors.gray900
        readonly property real guideTitleLetterSpace: -0.37
        readonly property real guideDescriptionFontSize: 16
        readonly property color guideDescriptionTextColor: Colors.gray900
        readonly property real guideDescriptionLetterSpace: -0.31
        readonly property color titleContainer: Colors.gray100
        readonly property color guideBorder: Colors.gray200
        readonly property string backupImage: "icBackUpYellow"
        readonly property string arrowImage: "icArrowBlack"
        readonly property string guideImage: "imgBackupGuide"
        readonly property real titleIcon: 30
        readonly property size arrow: Qt.size(7, 14)
        readonly property real buttonContainerTop: 20
        readonly property real buttonContent: 20
        readonly property real buttonTitleLeading: 14
        readonly property real guideContainerTop: 20
        readonly property real guideContainerHorizontal: 20
        readonly property real guideTitleTop: 31
        readonly property real guide1DescriptionTop: 30
        readonly property real guideImageTop: 25
        readonly property real guide2DescriptionTop: 39
        readonly property real guide2DescriptionBottom: 46
        readonly property real guideContentHorizontal: 20
        readonly property real guideImageLeading: 27
        readonly property real guideImageTrailing: 5
        readonly property real radius: 12
        readonly property string defaultFilename: "Zorim_backup"
        readonly property string suffix: "zip"
        readonly property real outcomeTop: 12
        readonly property real outcomeFontSize: 15
        readonly property color failureTextColor: Colors.vembaRed
        // The replace question, as wide as the app's popups.
        readonly property real questionHorizontal: 27
        readonly property real questionMaximumWidth: 375
        readonly property color questionDimming: Qt.rgba(Colors.gray900.r, Colors.gray900.g, Colors.gray900.b, 0.6)
        // Qt Quick's own save dialog, for a desktop without one, is drawn at this size.
        readonly property size saveWindowSize: Qt.size(600, 400)
    }

    QtObject {
        id: viewState
        // Where the user chose to save.
        property url destination
        readonly property string destinationName: decodeURIComponent(String(destination).split("/").pop())
    }

    // The backup is made once the save dialog has a place for it.
    function askWhereToSave() {
        if (model.isBackingUp)
            return
        fileExporter.selectedFile = String(root.exportFolder) + "/" + design.defaultFilename
        fileExporter.open()
    }

    SettingBackupViewModel {
        id: model
        onDidBackupAt: url => model.exportBackup(url, viewState.destination)
    }

    Column {
        id: column
        width: root.width

        Item {
            width: parent.width
            height: design.buttonContainerTop + backupButton.height

            Rectangle {
                id: backupButton
                objectName: "backupButton"
                x: design.buttonContent
                y: design.buttonContainerTop
                width: parent.width - 2 * design.buttonContent
                height: buttonRow.height + 2 * design.buttonContent
                radius: design.radius
                color: design.titleContainer

                Row {
                    id: buttonRow
                    x: design.buttonContent
                    y: design.buttonContent
                    width: parent.width - 2 * design.buttonContent

                    Image {
                        id: buttonIcon
                        width: design.titleIcon
                        height: design.titleIcon
                        sourceSize.width: design.titleIcon
                        sourceSize.height: design.titleIcon
                        source: Localization.image(design.backupImage)
                    }

                    Text {
                        id: buttonTitle
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: design.buttonTitleLeading
                        text: Localization.localized(viewStrings.buttonTitle)
                        color: design.buttonTextColor
                        font.pixelSize: design.buttonTitleFontSize
                        font.bold: true
                        font.letterSpacing: design.buttonLetterSpace
                    }

                    Item {
                        width: buttonRow.width - buttonIcon.width - buttonTitle.width - buttonArrow.width
                        height: 1
                    }

                    Image {
                        id: buttonArrow
                        anchors.verticalCenter: parent.verticalCenter
                        width: design.arrow.width
                        height: design.arrow.height
                        sourceSize.width: design.arrow.width
                        sourceSize.height: design.arrow.height
                        source: Localization.image(design.arrowImage)
                    }
                }

                TapHandler {
                    onTapped: root.askWhereToSave()
                }

                KeyboardAction {
                    objectName: "backupAction"
                    name: buttonTitle.text
                    onActivated: root.askWhereToSave()
                }
            }
        }

        // Where the last backup went, or why it was not made or saved. A screen reader announces
        // it as it shows: an alert is read when it appears, wherever the reader is. It hides while
        // a backup is made, so each outcome appears anew.
        Text {
            objectName: "backupOutcome"
            x: design.buttonContent
            width: parent.width - 2 * design.buttonContent
            topPadding: design.outcomeTop
            visible: model.outcome.length > 0
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: model.outcome
            color: model.isFailure ? design.failureTextColor : design.buttonTextColor
            font.pixelSize: design.outcomeFontSize
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Item {
            width: parent.width
            height: design.guideContainerTop + guide.height

            Rectangle {
                id: guide
                x: design.guideContainerHorizontal
                y: design.guideContainerTop
                width: parent.width - 2 * design.guideContainerHorizontal
                height: guideColumn.implicitHeight
                radius: design.radius
                color: "transparent"
                border.width: 1
                border.color: design.guideBorder

                Column {
                    id: guideColumn
                    width: parent.width

                    Text {
                        x: design.guideContentHorizontal
                        width: parent.width - 2 * design.guideContentHorizontal
                        topPadding: design.guideTitleTop
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: Localization.localized(viewStrings.guideTitle)
                        color: design.guideTitleTextColor
                        font.pixelSize: design.guideTitleFontSize
                        font.bold: true
                        font.letterSpacing: design.guideTitleLetterSpace
                    }

                    Text {
                        objectName: "guideDescription1"
                        x: design.guideContentHorizontal
                        width: Math.min(implicitWidth, parent.width - 2 * design.guideContentHorizontal)
                        topPadding: design.guide1DescriptionTop
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        text: Localization.forceCharWrapping(Localization.localized(viewStrings.guideDescription1))
                        Accessible.name: Localization.localized(viewStrings.guideDescription1)
                        color: design.guideDescriptionTextColor
                        font.pixelSize: design.guideDescriptionFontSize
                        font.letterSpacing: design.guideDescriptionLetterSpace
                    }

                    Item {
                        width: parent.width
                        height: design.guideImageTop + guideImage.height

                        Image {
                            id: guideImage
                            x: design.guideImageLeading
                            y: design.guideImageTop
                            width: parent.width - design.guideImageLeading - design.guideImageTrailing
                            height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: width
                            source: Localization.imageNamedByLanguage(design.guideImage)
                        }
                    }

                    Text {
                        objectName: "guideDescription2"
                        x: design.guideContentHorizontal
                        width: parent.width - 2 * design.guideContentHorizontal
                        topPadding: design.guide2DescriptionTop
                        bottomPadding: design.guide2DescriptionBottom
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        text: Localization.forceCharWrapping(Localization.localized(viewStrings.guideDescription2))
                        Accessible.name: Localization.localized(viewStrings.guideDescription2)
                        color: design.guideDescriptionTextColor
                        font.pixelSize: design.guideDescriptionFontSize
                        font.letterSpacing: design.guideDescriptionLetterSpace
                    }
                }
            }
        }
    }

    // The desktop's own save dialog where it has one; else the one Qt Quick draws, in a window
    // of the size it is drawn at, over the app's narrow one. Qt's dialog takes a file that is
    // there already without asking, so the page asks.
    FileDialog {
        id: fileExporter
        objectName: "fileExporter"
        parentWindow: saveWindow
        fileMode: FileDialog.SaveFile
        currentFolder: root.exportFolder
        defaultSuffix: design.suffix
        title: Localization.localized(viewStrings.saveTitle)
        acceptLabel: Localization.localized(viewStrings.saveButton)
        onAccepted: {
            viewState.destination = selectedFile
            if (model.isTaken(selectedFile))
                replaceQuestion.open()
            else
                model.backup(root.coreData)
        }
    }

    // Shown exactly while Qt Quick draws a dialog in it: a desktop dialog draws nothing here.
    Window {
        id: saveWindow
        objectName: "saveWindow"

        readonly property Item overlay: saveWindow.contentItem.Overlay.overlay
        // The app's window: a Window or a view that shows the app.
        readonly property AnyWindow.Window appWindow: root.Window.window

        transientParent: appWindow
        flags: Qt.Dialog
        modality: Qt.WindowModal
        title: fileExporter.title
        width: design.saveWindowSize.width
        height: design.saveWindowSize.height
        minimumWidth: width
        minimumHeight: height
        x: appWindow ? Math.max(0, appWindow.x + (appWindow.width - width) / 2) : 0
        y: appWindow ? Math.max(0, appWindow.y + (appWindow.height - height) / 2) : 0
        // The dialog fills the window: nothing around it to dim.
        palette.shadow: "transparent"
        color: palette.window

        Connections {
            target: saveWindow.overlay
            function onVisibleChanged() {
                saveWindow.visible = saveWindow.overlay.visible
            }
        }

        SaveDialogName {
            overlay: saveWindow.overlay
        }

        SaveDialogKeys {
            overlay: saveWindow.overlay
            upName: Localization.localized(viewStrings.upFolder)
            fileNameName: Localization.localized(viewStrings.fileName)
        }

        // Closing the window cancels the dialog in it.
        onClosing: fileExporter.reject()
        // The keys go to the dialog, and back to the app, also where no window manager hands
        // them over.
        onVisibleChanged: {
            if (visible)
                requestActivate()
            else if (appWindow)
                appWindow.requestActivate()
        }
    }

    // Over the whole window, like the dialog it answers, in the look of the app's popups.
    // Replacing destroys the earlier file: the keys start on keeping it, and Escape keeps it.
    Dialog {
        id: replaceQuestion
        objectName: "replaceQuestion"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width, design.questionMaximumWidth) - 2 * design.questionHorizontal : 0
        modal: true
        focus: true
        padding: 0
        background: null
        Overlay.modal: Rectangle {
            color: design.questionDimming
        }

        contentItem: ConfirmationCard {
            title: Localization.localized(viewStrings.saveTitle)
            description: Localization.localizedFormat(viewStrings.replaceQuestion, [viewState.destinationName])
            cancelText: Localization.localized(viewStrings.replaceNo)
            confirmText: Localization.localized(viewStrings.replaceYes)
            isDestructive: true
            onCancelTapped: replaceQuestion.reject()
            onConfirmTapped: replaceQuestion.accept()
        }

        onAccepted: model.backup(root.coreData)
        // No: back to the save dialog for another name.
        onRejected: fileExporter.open()
    }
}
