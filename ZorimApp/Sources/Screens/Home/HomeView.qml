pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// The root screen: the header, the calendar area, a separator and the to-do page on a page
// stack, and the five presentation slots of its router shown over them: the settings as a
// full-screen page, then, stacked from the lowest, the bottom sheet, the popup and the
// toast (all above a pushed page too), and the timeline as a pushed page. Each time the
// screen comes into view (first show, back from the full-screen settings or a pushed page) the
// to-do providers and the watch link get new store contexts; the legacy notice is asked
// for once.
Item {
    id: root

    required property ZorimState zorimState
    // The environment objects: the store object and the watch connection, none in scenes
    // without a watch.
    required property ZorimCoreData coreData
    property WatchCommandSender watchConnection: null

    // The showing flags: what is on screen. A presentation closed by the user clears its flag
    // only; the router's slot keeps its case until the next request for it.
    property bool isShowsFullScreen: false
    property bool isShowsBottomSheet: false
    property bool isShowsPopup: false
    property bool isShowsToast: false
    property bool isPush: false
    // The bottom sheet's view, kept while it slides out after its slot emptied; each request
    // builds a new one.
    property Component bottomSheetView: emptyView

    readonly property HomeViewState homeState: router
    readonly property HomeViewModel viewModel: model
    // The to-do page has answered its first load: from now on the screen shows the store.
    readonly property bool isLoaded: viewState.mainPage?.isLoaded ?? false

    QtObject {
        id: design
        readonly property real fullScreenTravel: root.height
    }

    QtObject {
        id: viewState
        property HomeMainPage mainPage: null
        // The last writing-mode event on the bus said writing.
        property bool isWriting: false
        // What the full-screen and the popup slots build: set when their slot changes, the popup's
        // kept while it leaves.
        property Component fullScreenView: emptyView
        property Component popupView: emptyView
        // The toast slot's texts as of its last change, for the toast views to read.
        property string toastImageName
        property string toastMessage
        // The views presented over the screen, built when one is first asked for, from their
        // file (HomePresentedViews), so that their types load then and not with the screen.
        // Only the router's handlers build them, never a binding.
        property HomePresentationComponents presentedViews: null
        // That file, loaded in the background once the screen shows the store.
        property Component presentedViewsFile: null
    }

    function presentedViews(): HomePresentationComponents {
        if (viewState.presentedViews === null) {
            viewState.presentedViews = Qt.createComponent(Qt.resolvedUrl("HomePresentedViews.qml")).createObject(root, {
                "zorimState": root.zorimState,
                "coreData": root.coreData,
                "viewModel": model,
                "homeState": router,
                "presentedState": presentedState
            }) as HomePresentationComponents
        }
        return viewState.presentedViews
    }

    // Whatever comes over the screen or leaves it ends the writing on it.
    function endWriting() {
        if (viewState.isWriting)
            root.zorimState.control.executeIsWritingMode(null, false)
    }

    // Once nothing lies over the page and the keyboard is on none of its controls or fields
    // (at the start, or after what had it left), it goes to the day's list.
    function focusPageIfIdle() {
        if (!root.isLoaded || root.isShowsFullScreen || root.isShowsBottomSheet || root.isShowsPopup || root.isPush)
            return
        const focused = root.Window.activeFocusItem
        const isControl = focused !== null && (focused.activeFocusOnTab || (focused as TextInput) !== null)
        for (let item = focused; isControl && item; item = item.parent) {
            if (item === navigation)
                return
        }
        viewState.mainPage?.focusDayList()
    }

    // Once the change that called for it has settled (a presentation gone, the page shown).
    Timer {
        id: focusAfterChange
        interval: 0
        onTriggered: root.focusPageIfIdle()
    }

    function appear() {
        model.appear()
        // The first one comes before the page exists.
        viewState.mainPage?.appear()
    }

    // The content of each slot: a view for the slot's case, or `emptyView`, which is not
    // presented at all.
    function presentFullScreenIfNeeded(): Component {
        switch (router.fullScreenCase) {
        case HomeViewState.FullScreenCase.showsSetting:
            return root.presentedViews().settingView
        default:
            return emptyView
        }
    }

    function presentBottomSheetIfNeeded(): Component {
        switch (router.bottomSheetCase) {
        case HomeViewState.BottomSheetCase.showsTodoOption:
            return root.presentedViews().todoOptionView
        case HomeViewState.BottomSheetCase.showsDateSelect:
            return root.presentedViews().dateSelectView
        case HomeViewState.BottomSheetCase.showsRepeatSetting:
            return root.presentedViews().repeatSettingView
        case HomeViewState.BottomSheetCase.showsLegacy:
            return legacyView
        default:
            return emptyView
        }
    }

    function presentPopup(): Component {
        switch (router.popupCase) {
        case HomeViewState.PopupCase.showsDeletePopup:
            return root.presentedViews().popups.deletePopup
        case HomeViewState.PopupCase.showsDatePickerAlarmPopup:
            return root.presentedViews().popups.datePickerAlarmPopup
        case HomeViewState.PopupCase.showsDatePickerRepeatPopup:
            return root.presentedViews().popups.datePickerRepeatPopup
        case HomeViewState.PopupCase.showsDdayPopup:
            return root.presentedViews().popups.ddayPopup
        case HomeViewState.PopupCase.showsTodoOptionPopup:
            return root.presentedViews().popups.todoOptionPopup
        case HomeViewState.PopupCase.showsRepeatDeletePopup:
            return root.presentedViews().popups.repeatDeletePopup
        case HomeViewState.PopupCase.showsRepeatModifyPopup:
            return root.presentedViews().popups.repeatModifyPopup
        case HomeViewState.PopupCase.showsAppReviewPopup:
            return root.presentedViews().popups.appReviewPopup
        case HomeViewState.PopupCase.showsAppBadReviewPopup:
            return root.presentedViews().popups.appBadReviewPopup
        default:
            return emptyView
        }
    }

    function presentToast(): Component {
        switch (router.toastCase) {
        case HomeViewState.ToastCase.showsImageToast:
            return imageToast
        case HomeViewState.ToastCase.showsMessageToast:
            return messageToast
        case HomeViewState.ToastCase.showsCompleteTodayTodoToast:
            return completeTodayTodoToast
        default:
            return emptyView
        }
    }

    function push(): Component {
        switch (router.pushCase) {
        case HomeViewState.PushCase.timeline:
            return root.presentedViews().timelinePage
        case HomeViewState.PushCase.backup:
            return root.presentedViews().backupPage
        default:
            return emptyView
        }
    }

    // The page is built once the providers have their contexts, so its first load reads
    // the store.
    Component.onCompleted: {
        appear()
        viewState.mainPage = navigation.push(Qt.resolvedUrl("HomeMainPage.qml"), {
            "zorimState": root.zorimState,
            "watchConnection": root.watchConnection
        }, StackView.Immediate) as HomeMainPage
    }

    // The shown popup's payload is kept while it leaves after its slot was emptied.
    HomePresentedState {
        id: presentedState
        isShowsBottomSheet: root.isShowsBottomSheet
    }

    HomeViewState {
        id: router
        control: root.zorimState.control
    }

    HomeViewModel {
        id: model
        homeState: router
        zorimState: root.zorimState
        coreData: root.coreData
        watchConnection: root.watchConnection
    }

    Connections {
        target: root.zorimState.control
        function onIsWritingMode(todo: var, isWrite: bool) {
            viewState.isWriting = isWrite
        }
    }

    Connections {
        target: viewState.presentedViews
        function onSettingDismissRequested() {
            root.isShowsFullScreen = false
        }
    }

    Connections {
        target: router
        function onFullScreenStateChanged() {
            viewState.fullScreenView = root.presentFullScreenIfNeeded()
            root.isShowsFullScreen = router.fullScreenCase !== HomeViewState.FullScreenCase.none
        }
        function onBottomSheetStateChanged() {
            // An emptied slot keeps the view that leaves; a case without a view shows none.
            if (router.bottomSheetCase !== HomeViewState.BottomSheetCase.none) {
                root.bottomSheetView = emptyView
                root.bottomSheetView = root.presentBottomSheetIfNeeded()
            }
            root.isShowsBottomSheet = router.bottomSheetCase !== HomeViewState.BottomSheetCase.none
        }
        function onPopupStateChanged() {
            if (router.popupCase !== HomeViewState.PopupCase.none) {
                presentedState.popupTodo = router.popupTodo
                presentedState.popupDate = router.popupDate
                presentedState.popupViewModel = router.popupViewModel
                viewState.popupView = root.presentPopup()
            }
            root.isShowsPopup = router.popupCase !== HomeViewState.PopupCase.none
        }
        function onPushStateChanged() {
            root.isPush = router.pushCase !== HomeViewState.PushCase.none
        }
        function onToastStateChanged() {
            viewState.toastImageName = router.toastImageName
            viewState.toastMessage = router.toastMessage
            toast.content = {
                "case": router.toastCase,
                "imageName": router.toastImageName,
                "message": router.toastMessage
            }
            root.isShowsToast = router.toastCase !== HomeViewState.ToastCase.none
        }
    }

    // What the first presentation will need loads while the user looks at the screen.
    onIsLoadedChanged: {
        focusAfterChange.restart()
        if (isLoaded && !viewState.presentedViewsFile)
            viewState.presentedViewsFile = Qt.createComponent(Qt.resolvedUrl("HomePresentedViews.qml"),
                                                              Component.Asynchronous)
    }

    onIsShowsFullScreenChanged: {
        root.endWriting()
        if (!isShowsFullScreen)
            appear()
        focusAfterChange.restart()
    }
    onIsShowsBottomSheetChanged: {
        root.endWriting()
        focusAfterChange.restart()
    }
    onIsShowsPopupChanged: {
        root.endWriting()
        focusAfterChange.restart()
    }

    // Only back navigation clears the flag (below), so the page is already gone then.
    onIsPushChanged: {
        root.endWriting()
        const page = push()
        if (isPush && page !== emptyView)
            navigation.push(page)
    }

    // What a presentation covers takes no input: a handler under it would still see the
    // presentation's presses, and the list around that handler would take their drags over.
    SwipeBackStackView {
        id: navigation
        objectName: "navigation"
        anchors.fill: parent
        enabled: !root.isShowsFullScreen && !root.isShowsBottomSheet && !root.isShowsPopup

        // Back from a pushed page.
        onDepthChanged: {
            if (depth === 1 && root.isPush) {
                root.isPush = false
                root.appear()
                focusAfterChange.restart()
            }
        }
    }

    PresentModifier {
        objectName: "bottomSheetPresentation"
        anchors.fill: parent
        presentType: PresentModifier.PresentType.BottomSheet
        enabled: !root.isShowsPopup
        builder: root.bottomSheetView
        isShowing: root.isShowsBottomSheet && builder !== emptyView
        onDismissRequested: root.isShowsBottomSheet = false
    }

    PresentModifier {
        objectName: "popupPresentation"
        anchors.fill: parent
        presentType: PresentModifier.PresentType.Popup
        needsDismissOnBackgroundTap: true
        builder: viewState.popupView
        isShowing: root.isShowsPopup && builder !== emptyView
        onDismissRequested: {
            // Closed without an answer, a pending list move is kept from happening as its
            // cancel button does, and the lists show the store again.
            if (router.popupCase === HomeViewState.PopupCase.showsTodoOptionPopup)
                model.todoOptionPopupCancel(router.popupViewModel)
            root.isShowsPopup = false
        }
    }

    ToastModifier {
        id: toast
        objectName: "toastPresentation"
        // Over the full-screen settings too, whose links say there what they could not open.
        z: 1
        anchors.fill: parent
        anchors.bottomMargin: SafeArea.bottom
        builder: root.presentToast()
        isShowing: root.isShowsToast && builder !== emptyView
        onDismissRequested: root.isShowsToast = false
    }

    // A modal page over the whole screen, rising from the bottom edge.
    ContentSlot {
        id: fullScreen
        objectName: "fullScreenPresentation"
        // How much of the page is below the screen: 1 hidden, 0 shown. Only a page with
        // content slides, and a change of the screen's height moves nothing.
        property real hiddenShare: root.isShowsFullScreen ? 0 : 1

        width: root.width
        height: root.height
        y: hiddenShare * design.fullScreenTravel
        active: root.isShowsFullScreen || hiddenShare < 1
        sourceComponent: viewState.fullScreenView
        visible: sourceComponent !== emptyView

        Behavior on hiddenShare {
            enabled: fullScreen.visible
            NumberAnimation {
                duration: PresentConstant.transitionDuration * 1000
                easing.type: Easing.OutCubic
            }
        }

        // Nothing on the full-screen page reaches the page under it; once it leaves, its
        // actions are over and it lies over them too.
        OverlayInputBlocker {
            anchors.fill: parent
            z: root.isShowsFullScreen ? -1 : 1
        }
    }

    Component {
        id: emptyView
        Item {}
    }

    // Shown at each start: it loads with the screen.
    Component {
        id: legacyView
        LegacyContentView {
            objectName: "legacyView"
            onEmailTapped: model.legacyEmailTapped()
        }
    }

    Component {
        id: imageToast
        ImageToastView {
            imageString: viewState.toastImageName
            message: viewState.toastMessage
        }
    }

    Component {
        id: messageToast
        MessageToastView {
            message: viewState.toastMessage
        }
    }

    Component {
        id: completeTodayTodoToast
        // Read from its file when first shown: neither the toast nor its animation player
        // loads with the screen. Drawn whole across the screen's width.
        Loader {
            id: congratulation
            source: Qt.resolvedUrl("../../Kit/CompleteTodayTodoToastView.qml")

            Binding {
                target: congratulation.item
                when: congratulation.item !== null
                property: "maximumWidth"
                value: toast.width
            }
        }
    }
}
