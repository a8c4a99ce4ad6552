import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

    Component {
        id: homeComponent
        HomeView {
            width: 390
            height: 844
            zorimState: testSupport.zorimState
            coreData: testSupport.coreData
        }
    }

    // Sized after it is built, as the window's loader does.
    Component {
        id: unsizedHomeComponent
        HomeView {
            zorimState: testSupport.zorimState
            coreData: testSupport.coreData
        }
    }

    SignalSpy {
        id: selectToday
        signalName: "selectToday"
    }

    TestCase {
        name: "HomeView"
        when: windowShown

        // A new screen, its legacy notice closed with a tap on the dimmed backdrop.
        function createHome() {
            const home = createHomeWithNotice()
            mouseClick(home, home.width / 2, 40)
            tryCompare(home, "isShowsBottomSheet", false)
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem === null)
            // As a person sees it: the store read, the rows or the empty state shown.
            tryVerify(() => home.isLoaded, 20000)
            return home
        }

        // Each new screen shows the legacy notice.
        function createHomeWithNotice() {
            testSupport.clearBusLog()
            const home = createTemporaryObject(homeComponent, root)
            verify(home)
            waitForRendering(home)
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null && cover.contentItem.objectName === "legacyView")
            // Risen to rest against the bottom edge.
            const notice = cover.contentItem
            tryVerify(() => Math.abs(notice.mapToItem(home, 0, notice.height).y - home.height) < 0.5)
            return home
        }

        // The settings cover, shown as the header's icon shows it.
        function openSetting(home) {
            testSupport.presentSetting()
            tryCompare(home, "isShowsFullScreen", true)
            const setting = findChild(home, "settingView")
            tryCompare(findChild(home, "fullScreenPresentation"), "y", 0)
            waitForRendering(setting)
            return setting
        }

        function closeSetting(home, setting) {
            mouseClick(findChild(setting, "closeButton"))
            tryCompare(home, "isShowsFullScreen", false)
            tryCompare(findChild(home, "fullScreenPresentation"), "active", false)
        }

        function rowSwitch(setting, flag) {
            return findChild(findChild(setting, flag + "Row"), "switch")
        }

        // Until a presentation has come to rest, a tap may be released off its button.
        function waitForSheetAtRest(home, sheet) {
            tryVerify(() => Math.abs(sheet.mapToItem(home, 0, sheet.height).y - home.height) < 0.5, 5000)
        }

        function waitForPopupAtRest(popup) {
            tryVerify(() => popup.contentItem !== null && popup.contentItem.parent.scale === 1
                      && popup.contentItem.parent.opacity === 1, 5000)
        }

        function count(list, entry) {
            return list.filter(e => e === entry).length
        }

        // The tenth to-do written in a run would bring the review popup over whatever a test
        // has open, at a moment that depends on the machine's speed.
        function init() {
            // The last test's screen goes before this one begins (see cleanup).
            wait(0)
            testSupport.setStoredSettingGuide(true)
            testSupport.setReviewAlreadyAsked()
        }

        // The next test starts without the to-dos this one stored.
        function cleanup() {
            testSupport.preferLanguage("")
            verify(testSupport.removeTodayTodos())
        }

        function test_eachAppearanceConfiguresTheProvidersWithTwoNewContexts() {
            const before = testSupport.contextCount
            const appeared = createTemporaryObject(homeComponent, root)
            compare(testSupport.contextCount, before + 2)
            compare(testSupport.distinctContextCount, before + 2)

            // Back from the settings cover: the screen comes into view again.
            testSupport.presentSetting()
            tryCompare(appeared, "isShowsFullScreen", true)
            compare(testSupport.contextCount, before + 2)
            testSupport.dismissSetting()
            tryCompare(appeared, "isShowsFullScreen", false)
            compare(testSupport.contextCount, before + 4)
            compare(testSupport.distinctContextCount, before + 4)
        }

        // The slot empties at once; the sheet that was shown leaves with its slide.
        function test_theOptionSheetStaysWhileItSlidesOut() {
            const home = createHome()
            const cover = findChild(home, "bottomSheetPresentation")
            testSupport.presentTodoSetting()
            tryVerify(() => cover.contentItem !== null && cover.contentItem.viewModel !== undefined
                      && cover.contentItem.viewModel.todoModel.todo === "Slides out")
            const sheet = cover.contentItem
            tryVerify(() => sheet.mapToItem(home, 0, 0).y < home.height - sheet.height / 2)
            verify(sheet.isPresented)
            testSupport.dismissTodoSetting()
            tryCompare(home, "isShowsBottomSheet", false)
            compare(cover.contentItem, sheet)
            // The sheet hears that it has closed, while it still slides.
            compare(sheet.isPresented, false)
            tryVerify(() => cover.contentItem === null)

            // The next request shows its own view, not the sheet shown before.
            testSupport.presentLegacy()
            tryCompare(home, "isShowsBottomSheet", true)
            tryVerify(() => cover.contentItem !== null)
            compare(cover.contentItem.objectName, "legacyView")
        }

        function test_theHiddenSheetStaysBelowTheScreenWithoutSliding() {
            const home = createTemporaryObject(unsizedHomeComponent, root)
            home.width = 390
            home.height = 844
            const sheet = findChild(home, "fullScreenPresentation")
            compare(sheet.y, 844)
            verify(!sheet.active)
        }

        function test_theLegacyNoticeIsRequestedOncePerScreen() {
            const home = createHomeWithNotice()
            compare(count(testSupport.busLog, "present:legacy"), 1)
            tryCompare(home.homeState, "bottomSheetCase", HomeViewState.BottomSheetCase.showsLegacy)
            verify(home.isShowsBottomSheet)

            testSupport.presentSetting()
            tryCompare(home, "isShowsFullScreen", true)
            testSupport.dismissSetting()
            tryCompare(home, "isShowsFullScreen", false)
            compare(count(testSupport.busLog, "present:legacy"), 1)

            // A new screen asks again.
            createHomeWithNotice()
            compare(count(testSupport.busLog, "present:legacy"), 1)
        }

        // The request no screen sends shows the settings' backup page, which its back button leaves.
        function test_theBackupPushShowsTheBackupPage() {
            const home = createHome()
            const navigation = findChild(home, "navigation")
            testSupport.pushBackup()
            tryCompare(home, "isPush", true)
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
            verify(findChild(navigation.currentItem, "backupButton") !== null)
            mouseClick(findChild(navigation.currentItem, "backButton"))
            tryCompare(navigation, "depth", 1)
            verify(!home.isPush)
        }

        // Its button opens the web form as often as it is tapped, or says that no program can;
        // the sheet stays.
        function test_theLegacyNoticesButtonOpensTheForm_data() {
            return [{ tag: "a browser", hasBrowser: true }, { tag: "no browser", hasBrowser: false }]
        }
        function test_theLegacyNoticesButtonOpensTheForm(data) {
            testSupport.useDesktop(false, data.hasBrowser)
            const home = createHomeWithNotice()
            const notice = findChild(home, "bottomSheetPresentation").contentItem
            testSupport.takeOpenedUrls()
            mouseClick(findChild(notice, "emailButton"))
            mouseClick(findChild(notice, "emailButton"))
            const form = "https://forms.zorim.app/legacy"
            compare(testSupport.takeOpenedUrls(), data.hasBrowser ? [form, form] : [])
            const message = Localization.localized("legacy_sheet_form_unavailable")
            const toast = findChild(home, "toastPresentation")
            if (data.hasBrowser)
                verify(!toast.isShowing)
            else
                tryVerify(() => toast.contentItem !== null && toast.contentItem.message === message)
            if (!data.hasBrowser)
                verify(toast.contentItem.width <= home.width)
            verify(home.isShowsBottomSheet)
            compare(findChild(home, "bottomSheetPresentation").contentItem, notice)
        }

        function reviewPopup(home) {
            testSupport.presentAppReview()
            tryCompare(home, "isShowsPopup", true)
            const slot = findChild(home, "popupPresentation")
            tryVerify(() => slot.contentItem !== null && slot.contentItem.parent.opacity === 1)
            return slot.contentItem
        }

        // Declined: the follow-up comes once the first has gone; its button closes it.
        function test_aDeclinedReviewLeadsToTheFollowUp() {
            const home = createHome()
            const popup = reviewPopup(home)
            // Equal shares of the row, however long the labels; the layout rounds to whole points.
            fuzzyCompare(findChild(popup, "cancelButton").width, findChild(popup, "confirmButton").width, 1)
            testSupport.clearBusLog()
            mouseClick(findChild(popup, "cancelButton"))
            compare(testSupport.busLog, ["dismiss:appReview"])
            tryCompare(testSupport, "busLog", ["dismiss:appReview", "present:appBadReview"])
            const slot = findChild(home, "popupPresentation")
            tryVerify(() => slot.contentItem !== null && findChild(slot.contentItem, "cancelButton") !== null
                      && !findChild(slot.contentItem, "cancelButton").visible
                      && slot.contentItem.parent.opacity === 1)
            mouseClick(findChild(slot.contentItem, "confirmButton"))
            compare(testSupport.busLog[2], "dismiss:appBadReview")
            tryCompare(home, "isShowsPopup", false)
            compare(testSupport.takeOpenedUrls(), [])
        }

        // The store page is the app's page in the software centre, named by the component id
        // of the metadata the build installs; without a software centre the toast says so.
        function test_anAcceptedReviewOpensTheStorePage_data() {
            return [
                { tag: "software centre", hasSoftwareCentre: true },
                { tag: "no software centre", hasSoftwareCentre: false }
            ]
        }
        function test_anAcceptedReviewOpensTheStorePage(data) {
            testSupport.useDesktop(data.hasSoftwareCentre)
            const home = createHome()
            const popup = reviewPopup(home)
            testSupport.clearBusLog()
            testSupport.takeOpenedUrls()
            mouseClick(findChild(popup, "confirmButton"))
            verify(testSupport.installedComponentId() !== "")
            const storePage = "appstream://" + testSupport.installedComponentId()
            compare(testSupport.takeOpenedUrls(), data.hasSoftwareCentre ? [storePage] : [])
            const message = Localization.localized("popup_review_store_unavailable")
            verify(message !== "popup_review_store_unavailable")
            const toast = findChild(home, "toastPresentation")
            if (data.hasSoftwareCentre) {
                compare(testSupport.busLog, ["dismiss:appReview"])
                verify(!toast.isShowing)
            } else {
                compare(testSupport.busLog, ["dismiss:appReview", "present:messageToast(" + message + ")"])
                tryVerify(() => toast.contentItem !== null && toast.contentItem.message === message)
                verify(toast.contentItem.width <= home.width)
            }
            tryCompare(home, "isShowsPopup", false)
        }

        // The backdrop closes the popup and calls neither button's answer.
        function test_aBackdropTapLeadsNowhere() {
            const home = createHome()
            reviewPopup(home)
            testSupport.clearBusLog()
            testSupport.takeOpenedUrls()
            mouseClick(home, home.width / 2, 40)
            tryCompare(home, "isShowsPopup", false)
            wait(2 * 300)
            compare(testSupport.busLog, [])
            compare(testSupport.takeOpenedUrls(), [])
        }

        // The switch reaches the to-do page at once; closing the settings shows it flipped.
        function test_theSomedayOnTopSwitchFlipsTheSections() {
            const home = createHome()
            tryVerify(() => home.isLoaded)
            verify(testSupport.storeTodayTodo("Flip"))
            const todoView = findChild(home, "todoView")
            tryCompare(todoView.viewModel.todayTodoList, "count", 1)
            function somedayIsOnTop() {
                const someday = findChild(home, "somedaySection")
                const today = findChild(home, "todaySection")
                return someday.mapToItem(home, 0, 0).y < today.mapToItem(home, 0, 0).y
            }
            const before = somedayIsOnTop()
            compare(todoView.showsSomedayTodoUpside, before)

            const setting = openSetting(home)
            mouseClick(rowSwitch(setting, "needsPinSomedayTodoToTopSide"))
            compare(todoView.showsSomedayTodoUpside, !before)
            closeSetting(home, setting)
            tryVerify(() => somedayIsOnTop() === !before)

            // And back.
            const again = openSetting(home)
            mouseClick(rowSwitch(again, "needsPinSomedayTodoToTopSide"))
            closeSetting(home, again)
            tryVerify(() => somedayIsOnTop() === before)
            verify(testSupport.removeTodayTodos())
        }

        // The calendar's weekday row follows the switch while the settings are still open.
        function test_theFirstWeekdaySwitchReachesTheCalendar() {
            const home = createHome()
            const first = findChild(findChild(home, "calendarView"), "weekday0")
            const before = first.weekDay
            const setting = openSetting(home)
            mouseClick(rowSwitch(setting, "needsStartWithMonday"))
            compare(first.weekDay, before === 1 ? 0 : 1)
            mouseClick(rowSwitch(setting, "needsStartWithMonday"))
            compare(first.weekDay, before)
            closeSetting(home, setting)
        }

        // The switch reaches the next completion on the to-do page: the completed to-do goes
        // to the end of the day's list, or keeps its place.
        function test_theCompletedToEndSwitchPlacesTheNextCompletion_data() {
            return [
                { tag: "switched on", stored: false, movesToEnd: true },
                { tag: "switched off", stored: true, movesToEnd: false }
            ]
        }
        function test_theCompletedToEndSwitchPlacesTheNextCompletion(data) {
            verify(testSupport.removeTodayTodos())
            testSupport.storeSetting("shouldReorderCompleteTodoToLast", data.stored)
            const home = createHome()
            tryVerify(() => home.isLoaded)
            for (const text of ["Third", "Second", "First"])
                verify(testSupport.storeTodayTodo(text))
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 3)
            const rows = findChild(home, "todayRows")
            const top = findChild(rows.itemAt(0), "textArea").text

            const setting = openSetting(home)
            const toggle = rowSwitch(setting, "needsReorderCompleteTodoToLast")
            compare(toggle.checked, data.stored)
            mouseClick(toggle)
            closeSetting(home, setting)

            mouseClick(findChild(rows.itemAt(0), "checkButton"))
            const place = data.movesToEnd ? 2 : 0
            tryVerify(() => findChild(home, "todoView").viewModel.todayTodoList.get(place).completed)
            tryCompare(findChild(rows.itemAt(place), "textArea"), "text", top)
            testSupport.storeSetting("shouldReorderCompleteTodoToLast", true)
            verify(testSupport.removeTodayTodos())
        }

        // Every day cell the calendar has built, on all its pages.
        function dayCells(item) {
            let cells = item.objectName === "dayCell" ? [item] : []
            for (let i = 0; i < item.children.length; ++i)
                cells = cells.concat(dayCells(item.children[i]))
            return cells
        }

        // A past day with an open to-do turns red and back with the switch, while the settings
        // are still open.
        function test_theRedDaysSwitchReachesTheCalendar() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            tryVerify(() => home.isLoaded)
            verify(testSupport.storePastTodo("Left open", 1))
            const yesterday = testSupport.pastDay(1)
            const cell = dayCells(findChild(home, "pager"))
                .find(each => each.model.asDate.toDateString() === yesterday.toDateString())
            verify(cell)
            tryCompare(cell, "tint", CalendarViewModel.NotComplete)

            const setting = openSetting(home)
            const toggle = rowSwitch(setting, "needsFillRedColorLastTodo")
            verify(toggle.checked)
            mouseClick(toggle)
            compare(cell.tint, CalendarViewModel.Day)
            mouseClick(toggle)
            compare(cell.tint, CalendarViewModel.NotComplete)
            closeSetting(home, setting)
            verify(testSupport.removeTodayTodos())
        }

        // Cloud sync off reloads the store once; once the settings are closed the to-do page
        // writes into the reloaded store, which keeps its changes out of the cloud folder.
        function test_cloudSyncOffTakesTheProvidersOffTheCloud() {
            testSupport.storeSetting("shouldUseICloudSync", true)
            const home = createHome()
            tryVerify(() => home.isLoaded)
            const cloud = testSupport.cloudBytes()
            verify(testSupport.storeTodayTodo("Mirrored"))
            tryVerify(() => testSupport.cloudBytes() > cloud, 5000)

            const reloads = testSupport.reloadCount()
            const setting = openSetting(home)
            mouseClick(rowSwitch(setting, "needsUseICloudSync"))
            compare(testSupport.reloadCount(), reloads + 1)
            closeSetting(home, setting)
            compare(testSupport.reloadCount(), reloads + 1)

            const offline = testSupport.cloudBytes()
            verify(testSupport.storeTodayTodo("Kept here"))
            const todoView = findChild(home, "todoView")
            tryCompare(todoView.viewModel.todayTodoList, "count", 2)
            wait(2500) // nothing reaches the cloud folder meanwhile
            compare(testSupport.cloudBytes(), offline)

            const back = openSetting(home)
            mouseClick(rowSwitch(back, "needsUseICloudSync"))
            closeSetting(home, back)
            verify(testSupport.removeTodayTodos())
        }

        function test_theIconAndTheTitleOpenTheSettings_data() {
            return [
                { tag: "icon", name: "headerIcon", x: 22 },
                { tag: "title", name: "headerTitle", x: 40 },
                { tag: "gap before the title", name: "headerTitle", x: 3 }
            ]
        }
        function test_theIconAndTheTitleOpenTheSettings(data) {
            const home = createHome()
            const tip = findChild(home, "settingToolTip")
            verify(tip.visible)
            testSupport.clearBusLog()

            mouseClick(findChild(home, data.name), data.x, 19)
            compare(testSupport.busLog, ["present:setting"])
            verify(!tip.visible)
            verify(!testSupport.storedSettingGuide())
            tryCompare(home, "isShowsFullScreen", true)
            compare(home.homeState.fullScreenCase, HomeViewState.FullScreenCase.showsSetting)

            // Retired for good: a new header shows no tooltip.
            const next = createHome()
            verify(!findChild(next, "settingToolTip").visible)
        }

        function test_theTooltipHangsUnderTheIcon() {
            const home = createHome()
            const tip = findChild(home, "settingToolTip")
            const icon = findChild(home, "headerIcon")
            const tipPosition = tip.mapToItem(home, 0, 0)
            const iconPosition = icon.mapToItem(home, 0, 0)
            compare(tip.width, 102)
            compare(tip.height, 17)
            compare(tipPosition.x - iconPosition.x, 37)
            compare(tipPosition.y - iconPosition.y, 40)
        }

        function test_withTheStoredGuideOffNoTooltipShows() {
            testSupport.setStoredSettingGuide(false)
            const home = createHome()
            verify(!findChild(home, "settingToolTip").visible)
        }

        function test_theTimelineButtonPushesTheTimeline() {
            const home = createHome()
            testSupport.clearBusLog()
            mouseClick(findChild(home, "timelineButton"))
            compare(testSupport.busLog, ["push:timeline"])
            tryCompare(home.homeState, "pushCase", HomeViewState.PushCase.timeline)
            verify(home.isPush)
        }

        // A to-do of the home list, completed on the timeline: back on the home screen its row
        // shows it done.
        function test_aCompletionOnTheTimelineShowsOnTheHomeList() {
            const home = createHome()
            tryVerify(() => home.isLoaded)
            const todoView = findChild(home, "todoView")
            verify(testSupport.storeTodayTodo("Post"))
            tryCompare(todoView.viewModel.todayTodoList, "count", 1)

            mouseClick(findChild(home, "timelineButton"))
            tryVerify(() => findChild(home, "timelineRow") !== null, 3000)
            const navigation = findChild(home, "navigation")
            tryCompare(navigation, "busy", false)
            const check = findChild(findChild(home, "timelineRow"), "checkButton")
            const point = check.mapToItem(root, check.width / 2, check.height / 2)
            mouseClick(root, point.x, point.y)
            tryVerify(() => findChild(home, "timelineRow").todoItem.completed)

            const back = findChild(home, "backButton")
            const backPoint = back.mapToItem(root, 0, back.height / 2)
            mouseClick(root, 12, backPoint.y)
            tryCompare(navigation, "depth", 1)
            verify(!home.isPush)
            tryVerify(() => todoView.viewModel.todayTodoList.get(0).completed)
            verify(testSupport.removeTodayTodos())
            tryCompare(todoView.viewModel.todayTodoList, "count", 0)
        }

        function test_quickTodaySelectsTodayWithAToast() {
            const home = createHome()
            testSupport.clearBusLog()
            selectToday.target = testSupport.zorimState.calendarControl
            selectToday.clear()
            mouseClick(findChild(home, "quickTodayButton"))
            const message = Localization.localized("home_toast_movetoday")
            compare(testSupport.busLog, ["present:messageToast(" + message + ")"])
            selectToday.wait()
            tryCompare(home, "isShowsToast", true)
            const toast = findChild(home, "toastPresentation")
            tryVerify(() => toast.contentItem !== null && toast.contentItem.message === message)
        }

        // Each of the congratulations, in both languages, is drawn whole inside the screen, at the
        // narrowest width a phone has and at the usual one.
        function test_theAllDoneToastIsDrawnWhole_data() {
            return [
                { tag: "320 en", width: 320, language: "en" },
                { tag: "320 ko", width: 320, language: "ko" },
                { tag: "390 en", width: 390, language: "en" },
                { tag: "390 ko", width: 390, language: "ko" },
            ]
        }
        function test_theAllDoneToastIsDrawnWhole(data) {
            testSupport.preferLanguage(data.language)
            const home = createHome()
            home.width = data.width
            const toast = findChild(home, "toastPresentation")
            const seen = {}
            // The message is chosen at random: until each has shown.
            for (let i = 0; i < 100 && Object.keys(seen).length < 4; ++i) {
                testSupport.presentCompleteTodayTodoToast()
                tryVerify(() => toast.contentItem !== null && toast.contentItem.item !== null)
                const congratulation = toast.contentItem.item
                // Laid out as it is drawn.
                waitForRendering(congratulation)
                seen[congratulation.message] = true
                for (let j = 0; j < congratulation.children.length; ++j) {
                    const part = congratulation.children[j]
                    const topLeft = part.mapToItem(home, 0, 0)
                    const bottomRight = part.mapToItem(home, part.width, part.height)
                    verify(topLeft.x >= 0 && bottomRight.x <= home.width,
                           `${congratulation.message}: ${topLeft.x}..${bottomRight.x} of ${home.width}`)
                    verify(topLeft.y >= 0 && bottomRight.y <= home.height - SafeArea.bottom, congratulation.message)
                }
                home.isShowsToast = false
                tryVerify(() => toast.contentItem === null)
            }
            compare(Object.keys(seen).length, 4)
        }

        function test_aToastShowsOverTheHomeScreenAndHidesAfterTwoSeconds() {
            const home = createHome()
            const toast = findChild(home, "toastPresentation")
            compare(toast.hideInterval, 2000)
            testSupport.presentMessageToast("Deleted")
            tryCompare(home, "isShowsToast", true)
            tryVerify(() => toast.contentItem !== null && toast.contentItem.message === "Deleted")
            const position = toast.contentItem.mapToItem(home, 0, 0)
            verify(position.y > home.height / 2)
            verify(position.y + toast.contentItem.height <= home.height)

            tryCompare(home, "isShowsToast", false, 5000)
            compare(home.homeState.toastCase, HomeViewState.ToastCase.showsMessageToast)
            // The same toast again shows again.
            testSupport.presentMessageToast("Deleted")
            tryCompare(home, "isShowsToast", true)
        }

        // The calendar stands 30 points under the header as its week strip; completing the
        // day's one to-do in the list turns today's mark into a check.
        function test_completingInTheListMarksTheCalendarDay() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            const header = findChild(home, "headerView")
            const calendar = findChild(home, "calendarView")
            compare(calendar.mapToItem(home, 0, 0).y, header.mapToItem(home, 0, header.height).y + 30)
            compare(findChild(calendar, "pager").height, 62)

            verify(testSupport.storeTodayTodo("Water the plants"))
            // The list follows the store: the empty state gives way to the day's list.
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 1)
            const rows = findChild(home, "todayRows")
            const pager = findChild(calendar, "pager")
            const grid = pager.itemAtIndex(1).children[0]
            let today = null
            for (let i = 0; i < grid.children[0].children.length; ++i) {
                const cell = findChild(grid.children[0].children[i], "dayCell")
                if (cell && cell.model.isToday)
                    today = cell
            }
            verify(today)
            tryCompare(findChild(today, "countText"), "visible", true)
            compare(findChild(today, "countText").text, "1")

            mouseClick(findChild(rows.itemAt(0), "checkButton"))
            tryCompare(findChild(today, "checkImage"), "visible", true)
            verify(!findChild(today, "countText").visible)
        }

        // The calendar reads its marks again each time the screen comes into view.
        function test_theCalendarShowsItsHintsEachTimeTheScreenAppears() {
            const home = createHome()
            const calendar = findChild(home, "calendarView")
            verify(calendar.showsArrowButtons)
            tryCompare(calendar, "showsArrowButtons", false, 4000)
            home.appear()
            verify(calendar.showsArrowButtons)
        }

        // Delete in a to-do's option sheet asks first: the popup shows over the sheet and
        // takes the taps there.
        function test_deleteInTheOptionSheetShowsThePopupOverIt() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            verify(testSupport.storeTodayTodo("Recycle the boxes"))
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 1)
            verify(testSupport.presentTodoSettingOfStored("Recycle the boxes"))
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null)
            const deleteButton = findChild(cover.contentItem, "deleteButton")
            waitForSheetAtRest(home, cover.contentItem)
            mouseClick(deleteButton)

            tryCompare(home, "isShowsPopup", true)
            compare(home.homeState.popupCase, HomeViewState.PopupCase.showsDeletePopup)
            const popup = findChild(home, "popupPresentation")
            waitForPopupAtRest(popup)
            mouseClick(findChild(popup.contentItem, "confirmButton"))

            // Deleted: the popup and the sheet close, and the empty state replaces the list.
            tryCompare(home, "isShowsPopup", false)
            tryCompare(home, "isShowsBottomSheet", false)
            tryVerify(() => findChild(home, "todayRows") === null || findChild(home, "todayRows").count === 0)
        }

        // The wheel popup's text buttons answer taps inside the popup slot.
        function test_theWheelPopupsTextButtonsTakeTaps() {
            const home = createHome()
            testSupport.presentAlarmPopup()
            tryCompare(home, "isShowsPopup", true)
            const popup = findChild(home, "popupPresentation")
            waitForPopupAtRest(popup)
            mouseClick(findChild(popup.contentItem, "cancelButton"))
            tryCompare(home, "isShowsPopup", false)
        }

        // A tap on a popup's button is the popup's alone: the row under it does not start
        // writing.
        function test_aTapOnAPopupsButtonReachesNothingUnderIt() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            verify(testSupport.storeTodayTodo("Under the popup"))
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 1)
            const text = findChild(findChild(home, "todayRows").itemAt(0), "textArea")
            testSupport.presentDeletePopup()
            const popup = findChild(home, "popupPresentation")
            waitForPopupAtRest(popup)
            const button = findChild(popup.contentItem, "cancelButton")
            const row = text.mapToItem(home, text.width / 2, text.height / 2)
            const point = Qt.point(button.mapToItem(home, button.width / 2, 0).x, row.y)
            verify(button.contains(button.mapFromItem(home, point.x, point.y)), "the button lies over the row")
            verify(text.contains(text.mapFromItem(home, point.x, point.y)), "the button lies over the row")
            testSupport.clearBusLog()
            mouseClick(home, point.x, point.y)

            tryCompare(home, "isShowsPopup", false)
            wait(100) // no second request follows
            compare(testSupport.busLog, ["dismiss:deletePopup(TEST)"])
        }

        // Writes a to-do as a person does: the empty list's add button, the text, Return.
        function writeTodo(home, text) {
            mouseClick(findChild(home, "emptyAddButton"))
            tryVerify(() => findChild(home, "writeField") !== null && findChild(home, "writeField").activeFocus)
            for (const character of text)
                keyClick(character)
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 1, 5000)
        }

        // Nine to-dos typed at a brisk pace, each ended with Return, and Escape soon after the
        // last, whether writing began in the empty state or over a list. The fifth is the
        // tenth the app has seen, which makes the review due: its popup waits until writing
        // ends, and every to-do is stored as typed.
        function test_nineTodosTypedFastAreAllStored_data() {
            return [{ tag: "from the empty state", stored: [] }, { tag: "over a list", stored: ["Already there"] }]
        }
        function test_nineTodosTypedFastAreAllStored(data) {
            verify(testSupport.removeTodayTodos())
            testSupport.setCreatedTodoCount(5)
            const home = createHome()
            for (const text of data.stored)
                verify(testSupport.storeTodayTodo(text))
            if (data.stored.length === 0) {
                mouseClick(findChild(home, "emptyAddButton"))
            } else {
                tryVerify(() => findChild(home, "todayRows")?.count === 1)
                mouseClick(findChild(findChild(home, "todayHeader"), "addButton"))
            }
            tryVerify(() => findChild(home, "writeField")?.activeFocus)
            const typed = []
            for (let n = 1; n <= 9; ++n) {
                const text = "Errand " + n
                typed.push(text)
                // A brisk typist: the screen answers between the keys.
                for (const character of text)
                    keyClick(character, Qt.NoModifier, 15)
                keyClick(Qt.Key_Return, Qt.NoModifier, 15)
            }
            wait(300)
            compare(home.isShowsPopup, false, "nothing took the keys while they were typed")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(home, "writeField") === null)
            const expected = typed.concat(data.stored).sort()
            // Nine saves, each synced to the disk: a loaded machine takes seconds over them.
            tryVerify(() => testSupport.storedTodayTexts().length >= expected.length, 30000)
            compare(testSupport.storedTodayTexts(), expected)
            tryCompare(home, "isShowsPopup", true)
            compare(testSupport.busLog.filter(entry => entry === "present:appReview").length, 1)
        }

        // The lists take the empty state's place while a text is half typed (the first
        // to-do's save came back late): the text goes on in their writer, never stored split.
        function test_aHalfTypedTextGoesOnWhenTheListsTakeOver() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            mouseClick(findChild(home, "emptyAddButton"))
            tryVerify(() => findChild(home, "writeField")?.activeFocus)
            for (const character of "Erran")
                keyClick(character)
            verify(testSupport.storeTodayTodo("Errand 1"))
            tryVerify(() => findChild(home, "todayRows")?.count === 1)
            tryVerify(() => findChild(home, "writeField")?.activeFocus)
            compare(findChild(home, "writeField").text, "Erran")
            for (const character of "d 2")
                keyClick(character)
            keyClick(Qt.Key_Return)
            tryVerify(() => testSupport.storedTodayTexts().length === 2, 30000)
            compare(testSupport.storedTodayTexts(), ["Errand 1", "Errand 2"])
        }

        // Turns a wheel column by `rows` rows in one way a person has: drags pressed on
        // every row in turn, wheel notches, Up and Down, or clicks on rows.
        function turnColumn(column, rows, way) {
            const rowHeight = column.height / 5
            const rowY = row => column.height / 2 + row * rowHeight
            const settle = () => tryVerify(() => !column.moving, 5000)
            const direction = rows > 0 ? 1 : -1
            let left = rows
            let pressedRow = -2
            while (left !== 0) {
                const step = way === "clicks" || way === "drags" ? direction * Math.min(Math.abs(left), 2) : left
                if (way === "one long drag from the edge") {
                    // Pressed on the edge row, over the to-do list under the popup.
                    const y = rowY(2 * direction)
                    const moves = Math.ceil(Math.abs(step) * rowHeight / 6)
                    mousePress(column, column.width / 2, y)
                    for (let i = 1; i <= moves; ++i)
                        mouseMove(column, column.width / 2, y - step * rowHeight * i / moves, 10)
                    mouseRelease(column, column.width / 2, y - step * rowHeight, Qt.LeftButton, Qt.NoModifier, 100)
                } else if (way === "drags") {
                    const y = rowY(pressedRow)
                    mousePress(column, column.width / 2, y)
                    for (let i = 1; i <= 6; ++i)
                        mouseMove(column, column.width / 2, y - step * rowHeight * i / 6, 10)
                    mouseRelease(column, column.width / 2, y - step * rowHeight, Qt.LeftButton, Qt.NoModifier, 100)
                    pressedRow = pressedRow === 2 ? -2 : pressedRow + 1
                } else if (way === "wheel") {
                    for (let i = 0; i < Math.abs(step); ++i)
                        mouseWheel(column, column.width / 2, column.height / 2, 0, -direction * 120)
                } else if (way === "keys") {
                    mouseClick(column, column.width / 2, rowY(0))
                    for (let i = 0; i < Math.abs(step); ++i)
                        keyClick(direction > 0 ? Qt.Key_Down : Qt.Key_Up)
                } else {
                    mouseClick(column, column.width / 2, rowY(step))
                }
                settle()
                left -= step
            }
        }

        // With a to-do written, every column of the alarm wheel turns every way: the alarm
        // is set to tomorrow at 14:35 and stored so.
        function test_theAlarmWheelTurnsAfterATodoWasWritten_data() {
            return [{"tag": "drags"}, {"tag": "one long drag from the edge"}, {"tag": "wheel"}, {"tag": "keys"},
                    {"tag": "clicks"}]
        }
        function test_theAlarmWheelTurnsAfterATodoWasWritten(data) {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            const text = "Water the plants"
            writeTodo(home, text)

            const row = findChild(home, "todayRows").itemAt(0)
            mouseClick(findChild(row, "moreButton"))
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null)
            waitForSheetAtRest(home, cover.contentItem)
            mouseClick(findChild(cover.contentItem, "alarmSwitch"))
            const description = findChild(cover.contentItem, "alarmDescription")
            // The switch stores the alarm first, which a loaded machine can take seconds over.
            tryVerify(() => description.visible, 20000)
            // The sheet grows by the alarm's row and comes to rest again.
            waitForSheetAtRest(home, cover.contentItem)
            // As the alarm time row asks for it, with the sheet staying under the popup.
            verify(testSupport.presentAlarmPopupOfStored(text))
            tryCompare(home, "isShowsPopup", true)
            const popup = findChild(home, "popupPresentation")
            waitForPopupAtRest(popup)

            const wheel = findChild(popup.contentItem, "wheel").item
            const start = wheel.date
            turnColumn(findChild(wheel, "dayColumn"), 1, data.tag)
            turnColumn(findChild(wheel, "hourColumn"), 14 - start.getHours(), data.tag)
            turnColumn(findChild(wheel, "minuteColumn"), 7 - Math.floor(start.getMinutes() / 5), data.tag)
            const expected = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 1, 14, 35)
            compare(wheel.date.getTime(), expected.getTime())

            mouseClick(findChild(popup.contentItem, "completeButton"))
            tryCompare(home, "isShowsPopup", false)
            tryVerify(() => testSupport.storedAlarm(text).getTime() === expected.getTime(), 5000)
            // The to-do under the popup took none of it.
            compare(findChild(home, "todayRows").count, 1)
        }

        // The sheet hears that it closed when it leaves, not when it is built: the alarm
        // switched on in it is then given to the notification centre.
        function test_anAlarmSwitchedOnInTheSheetIsPendingOnceItCloses() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            const text = "Call the plumber"
            const sheet = optionSheetOf(home, text)
            mouseClick(findChild(sheet, "alarmSwitch"))
            tryVerify(() => testSupport.storedAlarm(text).getTime() > 0, 20000)
            keyClick(Qt.Key_Escape)
            tryCompare(home, "isShowsBottomSheet", false)
            tryVerify(() => testSupport.pendingAlarm(text).getTime() === testSupport.storedAlarm(text).getTime(), 5000)
        }

        // The alarm wheel opens at the alarm as stored each time the alarm time row asks for it,
        // from the same sheet or from the sheet opened again, and Complete without a turn keeps it.
        function test_theAlarmWheelReopensAtTheStoredAlarm_data() {
            return [{ tag: "the same sheet", reopensSheet: false }, { tag: "the sheet opened again", reopensSheet: true }]
        }
        function test_theAlarmWheelReopensAtTheStoredAlarm(data) {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            const text = "Ring the bell"
            const now = testSupport.pastDay(0)
            const nine = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 9, 0)
            const three = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 15, 0)
            verify(testSupport.storeTodayTodoWithAlarm(text, nine))
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 1)
            const cover = findChild(home, "bottomSheetPresentation")
            const popup = findChild(home, "popupPresentation")
            const openSheet = () => {
                verify(testSupport.presentTodoSettingOfStored(text))
                tryVerify(() => cover.contentItem !== null && cover.contentItem.viewModel !== undefined)
                waitForSheetAtRest(home, cover.contentItem)
                return cover.contentItem
            }
            // As the alarm time row opens it; the wheel once it is at rest.
            const openWheel = sheet => {
                mouseClick(findChild(sheet, "alarmDescription"))
                tryCompare(home, "isShowsPopup", true)
                waitForPopupAtRest(popup)
                return findChild(popup.contentItem, "wheel").item
            }

            let sheet = openSheet()
            let wheel = openWheel(sheet)
            compare(wheel.date.getTime(), nine.getTime())
            turnColumn(findChild(wheel, "hourColumn"), 6, "keys")
            mouseClick(findChild(popup.contentItem, "completeButton"))
            tryCompare(home, "isShowsPopup", false)
            tryVerify(() => testSupport.storedAlarm(text).getTime() === three.getTime(), 5000)
            tryVerify(() => popup.contentItem === null, 5000)

            if (data.reopensSheet) {
                keyClick(Qt.Key_Escape)
                tryCompare(home, "isShowsBottomSheet", false)
                tryVerify(() => cover.contentItem === null, 5000)
                sheet = openSheet()
            }
            wheel = openWheel(sheet)
            compare(wheel.date.getTime(), three.getTime())
            // The popup closes once the store has the alarm.
            mouseClick(findChild(popup.contentItem, "completeButton"))
            tryCompare(home, "isShowsPopup", false)
            compare(testSupport.storedAlarm(text).getTime(), three.getTime())
        }

        // The option sheet of a to-do stored for today, at rest.
        function optionSheetOf(home, text) {
            verify(testSupport.storeTodayTodo(text))
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 1)
            verify(testSupport.presentTodoSettingOfStored(text))
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null && cover.contentItem.viewModel !== undefined)
            waitForSheetAtRest(home, cover.contentItem)
            return cover.contentItem
        }

        function test_tomorrowMovesTheToDoOneDayHoweverFastTheClicks_data() {
            return [
                { tag: "double click", moreClicks: 0 },
                { tag: "triple click", moreClicks: 1 },
            ]
        }

        function test_tomorrowMovesTheToDoOneDayHoweverFastTheClicks(data) {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            const sheet = optionSheetOf(home, "Water the plants")
            const tomorrow = findChild(sheet, "tomorrowButton")
            mouseDoubleClickSequence(tomorrow)
            for (let click = 0; click < data.moreClicks; ++click)
                mouseClick(tomorrow)

            tryCompare(home, "isShowsBottomSheet", false)
            tryVerify(() => findChild(home, "bottomSheetPresentation").contentItem === null)
            compare(testSupport.storedDaysFromToday("Water the plants"), 1)
        }

        // A sheet closed with Escape takes no more clicks while it slides out, on its buttons
        // or on its backdrop: the to-do stays, and nothing under the backdrop opens.
        function test_aLeavingSheetTakesNoClick_data() {
            return [{ tag: "its button" }, { tag: "its backdrop, over the header's icon" }]
        }
        function test_aLeavingSheetTakesNoClick(data) {
            const home = createHome()
            verify(testSupport.removeTodayTodos())
            const sheet = optionSheetOf(home, "Chore")
            const target = data.tag === "its button" ? findChild(sheet, "tomorrowButton") : findChild(home, "headerIcon")
            const point = target.mapToItem(home, target.width / 2, target.height / 2)
            const cover = findChild(home, "bottomSheetPresentation")

            keyClick(Qt.Key_Escape)
            compare(home.isShowsBottomSheet, false)
            verify(cover.contentItem !== null)
            mouseClick(home, point.x, point.y)
            tryVerify(() => cover.contentItem === null)
            compare(home.isShowsFullScreen, false)
            compare(testSupport.storedDaysFromToday("Chore"), 0)
        }

        function test_aDoubleClickedPopupButtonAnswersOnce() {
            testSupport.useDesktop(true)
            const home = createHome()
            const popup = reviewPopup(home)
            testSupport.clearBusLog()
            testSupport.takeOpenedUrls()
            mouseDoubleClickSequence(findChild(popup, "confirmButton"))
            compare(testSupport.busLog, ["dismiss:appReview"])
            compare(testSupport.takeOpenedUrls(), ["appstream://" + testSupport.installedComponentId()])
        }

        // The repeat row of the option sheet takes a tap anywhere along it.
        function test_theOptionSheetsRowTakesATapAcrossItsWidth_data() {
            return [
                { tag: "title", share: 0.05 },
                { tag: "middle", share: 0.5 },
                { tag: "chevron", share: 0.995 },
            ]
        }

        function test_theOptionSheetsRowTakesATapAcrossItsWidth(data) {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            const row = findChild(optionSheetOf(home, "Walk the dog"), "repeatRow")
            mouseClick(row, row.width * data.share, row.height - 2)
            tryCompare(home.homeState, "bottomSheetCase", HomeViewState.BottomSheetCase.showsRepeatSetting)
        }

        // Escape closes only the topmost: the popup, then the sheet under it; nothing is deleted.
        function test_escapeClosesThePopupThenTheSheetUnderIt() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            const sheet = optionSheetOf(home, "Mend the fence")
            mouseClick(findChild(sheet, "deleteButton"))
            tryCompare(home, "isShowsPopup", true)
            waitForPopupAtRest(findChild(home, "popupPresentation"))

            keyClick(Qt.Key_Escape)
            compare(home.isShowsPopup, false)
            compare(home.isShowsBottomSheet, true)
            keyClick(Qt.Key_Escape)
            compare(home.isShowsBottomSheet, false)
            compare(testSupport.storedDaysFromToday("Mend the fence"), 0)
        }

        function test_escapeClosesTheNoticeSheet() {
            const home = createHomeWithNotice()
            keyClick(Qt.Key_Escape)
            compare(home.isShowsBottomSheet, false)
        }

        function test_escapeClosesTheSettings() {
            const home = createHome()
            openSetting(home)
            keyClick(Qt.Key_Escape)
            compare(home.isShowsFullScreen, false)
        }

        function test_returnConfirmsAPopup() {
            testSupport.useDesktop(true)
            const home = createHome()
            reviewPopup(home)
            testSupport.clearBusLog()
            testSupport.takeOpenedUrls()
            keyClick(Qt.Key_Return)
            compare(testSupport.busLog, ["dismiss:appReview"])
            compare(testSupport.takeOpenedUrls(), ["appstream://" + testSupport.installedComponentId()])
        }

        // A repeating to-do dragged into the someday list asks first; closed without an answer,
        // the question keeps the to-do where it is stored, and the lists show it there again.
        function test_aListChangeClosedWithoutAnAnswerPutsTheRowBack_data() {
            return [{ tag: "Escape" }, { tag: "tap outside" }]
        }
        function test_aListChangeClosedWithoutAnAnswerPutsTheRowBack(data) {
            const home = createHome()
            verify(testSupport.removeTodayTodos())
            verify(testSupport.storeRepeatingTodayTodo("Pay the rent"))
            tryVerify(() => findChild(home, "todayRows") !== null && findChild(home, "todayRows").count === 1)
            const todoView = findChild(home, "todoView")
            const from = findChild(home, "todayRows").itemAt(0).mapToItem(home, 100, 20)
            const header = findChild(home, "somedayHeader")
            // On the someday list's empty row, under its header.
            const to = header.mapToItem(home, header.width / 2, header.height + 30)
            mousePress(home, from.x, from.y)
            tryVerify(() => todoView.viewModel.isDragging)
            for (let i = 1; i <= 20; ++i)
                mouseMove(home, from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20, 20, Qt.LeftButton)
            mouseRelease(home, to.x, to.y)
            tryCompare(home, "isShowsPopup", true)
            waitForPopupAtRest(findChild(home, "popupPresentation"))

            if (data.tag === "Escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(home, home.width / 2, 60)
            compare(home.isShowsPopup, false)
            tryCompare(findChild(home, "todayRows"), "count", 1)
            compare(findChild(home, "somedayRows").count, 0)
            compare(testSupport.storedDaysFromToday("Pay the rent"), 0)
        }

        // A wheel turn on the settings never scrolls the home list under the cover.
        function test_aWheelTurnOnTheSettingsStaysThere() {
            verify(testSupport.removeTodayTodos())
            const home = createHome()
            for (let n = 0; n < 20; ++n)
                verify(testSupport.storeTodayTodo("Chore " + n))
            tryVerify(() => findChild(home, "todayRows")?.count > 0)
            let homeList = findChild(home, "todayRows")
            while (homeList.flickableDirection === undefined)
                homeList = homeList.parent
            tryVerify(() => homeList.contentHeight > homeList.height + 100)
            homeList.contentY = (homeList.contentHeight - homeList.height) / 2
            const point = homeList.mapToItem(home, homeList.width / 2, homeList.height / 2)
            const setting = openSetting(home)
            verify(findChild(setting, "settingList").atYBeginning)
            // Taken under the settings: rows that came in late have moved the list by then.
            const contentY = homeList.contentY

            mouseWheel(home, point.x, point.y, 0, 120)
            mouseWheel(home, point.x, point.y, 0, 120)
            compare(homeList.contentY, contentY)
            verify(!homeList.moving)
        }

        function test_aSlotOtherThanNoneRaisesItsFlag() {
            const home = createHome()
            testSupport.presentDeletePopup()
            tryCompare(home, "isShowsPopup", true)
            compare(home.homeState.popupCase, HomeViewState.PopupCase.showsDeletePopup)
            testSupport.dismissDeletePopup()
            tryCompare(home, "isShowsPopup", false)
        }
    }
}
