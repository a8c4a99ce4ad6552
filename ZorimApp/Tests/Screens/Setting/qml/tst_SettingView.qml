import QtQuick
import QtQuick.Controls
import QtTest
import ZorimApp
import "../../Popup/qml" as Popup

Item {
    id: root
    width: 390
    height: 844

    Component {
        id: settingComponent
        SettingView {
            width: 390
            height: 844
            zorimState: testSupport.zorimState
            coreData: testSupport.coreData
        }
    }

    Component {
        id: reviewPopup
        AppReviewPopupView {
            width: 336
        }
    }

    SignalSpy {
        id: dismissed
        signalName: "dismissRequested"
    }

    Popup.WheelDriver {
        id: driver
        test: testCase
    }

    TestCase {
        id: testCase
        name: "SettingView"
        when: windowShown

        function createSetting() {
            const setting = createTemporaryObject(settingComponent, root)
            verify(setting)
            waitForRendering(setting)
            return setting
        }

        function rowSwitch(setting, flag) {
            return findChild(findChild(setting, flag + "Row"), "switch")
        }

        // The brief time box opens the popup; it is on screen once it stopped growing.
        function openBreifPopup(setting) {
            const box = findChild(setting, "breifTimeBox")
            tryCompare(box.parent, "height", box.height)
            mouseClick(box)
            const presentation = findChild(setting, "breifPopupPresentation")
            verify(presentation.isShowing)
            tryVerify(() => presentation.contentItem !== null && presentation.contentItem.parent.opacity === 1)
            waitForRendering(presentation.contentItem)
            return presentation.contentItem
        }

        // Thirty pending briefs, every one at `time`.
        function briefsAllAt(time) {
            const times = testSupport.pendingBriefTimes()
            return times.length === 30 && times.every(each => each === time)
        }

        // The backup page, pushed by a tap on its row, saving into a folder of the test's own.
        function openBackupPage(setting, folder) {
            const navigation = findChild(setting, "settingNavigation")
            // The row lies under the banner until the list is scrolled to its end.
            const list = findChild(setting, "settingList")
            mouseDrag(list, list.width / 2, list.height - 150, 0, -400)
            tryVerify(() => !list.moving)
            mouseClick(findChild(setting, "backupRow"))
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
            const page = findChild(navigation.currentItem, "backupView")
            page.exportFolder = folder
            return page
        }

        // A shown item of the save dialog or of its question, which lie over the window.
        function dialogItem(name) {
            let found = null
            tryVerify(() => {
                found = findChild(root.Overlay.overlay, name)
                return found !== null && found.visible && found.width > 0
            }, 5000, name)
            return found
        }

        // A shown button of a dialog, found by its words.
        function dialogButton(text) {
            function search(item) {
                // A button: it has words and repeats while held.
                if (item.visible && item.autoRepeat !== undefined && item.text === text)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = search(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            let button = null
            tryVerify(() => (button = search(root.Overlay.overlay)) !== null, 5000, text)
            return button
        }

        function init() {
            testSupport.storeSetting("shouldBriefAlarm", false)
            testSupport.storeSetting("shouldShowBanner", true)
            testSupport.useDesktop(false, true)
        }

        function cleanup() {
            testSupport.resetLanguage()
        }

        function test_eachSwitchStoresItsSettingAtOnce_data() {
            return [
                { tag: "first weekday", flag: "needsStartWithMonday", key: "shouldStartWithMonday", mirror: "startWithMonday" },
                { tag: "completed to the end", flag: "needsReorderCompleteTodoToLast", key: "shouldReorderCompleteTodoToLast", mirror: "reorderCompleteTodo" },
                { tag: "red days", flag: "needsFillRedColorLastTodo", key: "shouldFillRedColorLastTodo", mirror: "fillRedLastTodo" },
                { tag: "someday on top", flag: "needsPinSomedayTodoToTopSide", key: "shouldPinSomedayTodoToTopSide", mirror: "pinSomedayTodo" },
                { tag: "badge", flag: "needsShowCountBadgee", key: "shouldShowCountBadge", mirror: "needsShowCountBadge" }
            ]
        }
        function test_eachSwitchStoresItsSettingAtOnce(data) {
            testSupport.storeSetting(data.key, true)
            const setting = createSetting()
            const toggle = rowSwitch(setting, data.flag)
            verify(toggle.checked)
            const reloads = testSupport.reloadCount

            mouseClick(toggle)
            verify(!toggle.checked)
            verify(!setting.viewModel[data.flag])
            verify(!testSupport.storedSetting(data.key))
            verify(!testSupport.zorimState.userDefaults[data.mirror])
            mouseClick(toggle)
            verify(testSupport.storedSetting(data.key))
            verify(testSupport.zorimState.userDefaults[data.mirror])
            compare(testSupport.reloadCount, reloads)
        }

        function test_theBadgeSwitchSetsTheNextBadge() {
            testSupport.storeSetting("shouldShowCountBadge", true)
            testSupport.saveToday("open today")
            const setting = createSetting()
            compare(testSupport.badgeAfterUpdate(), 1)
            mouseClick(rowSwitch(setting, "needsShowCountBadgee"))
            compare(testSupport.badgeAfterUpdate(), 0)
            mouseClick(rowSwitch(setting, "needsShowCountBadgee"))
            compare(testSupport.badgeAfterUpdate(), 1)
        }

        function test_cloudSyncReloadsTheStoreOncePerFlip() {
            testSupport.storeSetting("shouldUseICloudSync", true)
            const setting = createSetting()
            const reloads = testSupport.reloadCount
            mouseClick(rowSwitch(setting, "needsUseICloudSync"))
            verify(!testSupport.storedSetting("shouldUseICloudSync"))
            compare(testSupport.reloadCount, reloads + 1)
            mouseClick(rowSwitch(setting, "needsUseICloudSync"))
            compare(testSupport.reloadCount, reloads + 2)
            verify(testSupport.storedSetting("shouldUseICloudSync"))
        }

        function test_theBriefSwitchShowsTheTimeAndSchedulesTheBriefs() {
            const setting = createSetting()
            const box = findChild(setting, "breifTimeBox")
            compare(box.parent.height, 0)
            compare(testSupport.pendingBriefCount(), 0)

            mouseClick(rowSwitch(setting, "needsBriefAlarm"))
            verify(testSupport.storedSetting("shouldBriefAlarm"))
            tryCompare(box.parent, "height", box.height)
            compare(findChild(setting, "breifTime").text, setting.breifSchedule.breifTimeText)
            compare(testSupport.pendingBriefCount(), 30)

            mouseClick(rowSwitch(setting, "needsBriefAlarm"))
            tryCompare(box.parent, "height", 0)
            compare(testSupport.pendingBriefCount(), 0)
        }

        function test_openingWithTheBriefOnRenewsTheBriefs() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            createSetting()
            compare(testSupport.pendingBriefCount(), 30)
            testSupport.storeSetting("shouldBriefAlarm", false)
            createSetting()
            tryVerify(() => testSupport.pendingBriefCount() === 0)
        }

        function test_aTimeChosenOnTheWheelRetimesTheBriefs() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            testSupport.storeBreifTime(new Date(2000, 0, 1, 9, 0))
            const setting = createSetting()
            tryVerify(() => briefsAllAt("09:00"))
            const shown = findChild(setting, "breifTime").text

            const popup = openBreifPopup(setting)
            driver.turn(findChild(popup, "minuteColumn"), 1)
            mouseClick(findChild(popup, "completeButton"))
            verify(!findChild(setting, "breifPopupPresentation").isShowing)
            const stored = testSupport.storedBreifTime()
            compare(stored.getHours(), 9)
            compare(stored.getMinutes(), 5)
            verify(findChild(setting, "breifTime").text !== shown)
            tryVerify(() => briefsAllAt("09:05"))
        }

        function test_aPopupClosedWithoutCompleteChangesNothing_data() {
            return [{ tag: "cancel" }, { tag: "backdrop" }]
        }
        function test_aPopupClosedWithoutCompleteChangesNothing(data) {
            testSupport.storeSetting("shouldBriefAlarm", true)
            testSupport.storeBreifTime(new Date(2000, 0, 1, 9, 0))
            const setting = createSetting()
            tryVerify(() => briefsAllAt("09:00"))
            const shown = findChild(setting, "breifTime").text

            const popup = openBreifPopup(setting)
            driver.turn(findChild(popup, "minuteColumn"), 1)
            if (data.tag === "cancel")
                mouseClick(findChild(popup, "cancelButton"))
            else
                mouseClick(setting, setting.width / 2, setting.height - 10)
            verify(!findChild(setting, "breifPopupPresentation").isShowing)
            compare(testSupport.storedBreifTime().getMinutes(), 0)
            compare(findChild(setting, "breifTime").text, shown)
            verify(briefsAllAt("09:00"))
        }

        // Wholly inside the window.
        function isInWindow(item) {
            const topLeft = item.mapToItem(root, 0, 0)
            return topLeft.x >= 0 && topLeft.y >= 0 && topLeft.x + item.width <= root.width
                && topLeft.y + item.height <= root.height
        }

        function test_aBackupLandsWhereTheUserSavesIt() {
            testSupport.saveSomeday("saved a moment before")
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            mouseClick(findChild(page, "backupButton"))
            const name = dialogItem("fileNameTextField")
            compare(name.text, "Zorim_backup")
            compare(dialogItem("dialogTitleBarLabel").text, Localization.localized("backup_save_title"))
            const save = dialogButton(Localization.localized("backup_save_button"))
            verify(isInWindow(name))
            verify(isInWindow(save))
            mouseClick(save)

            const saved = folder + "/Zorim_backup.zip"
            tryVerify(() => testSupport.readBackup(saved, "saved a moment before") === "Zorim.sqlite | ok | 1")
        }

        function test_aDoubleTapMakesOneBackup() {
            testSupport.saveSomeday("saved once")
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            mouseDoubleClickSequence(findChild(page, "backupButton"))
            mouseClick(dialogButton(Localization.localized("backup_save_button")))
            tryVerify(() => testSupport.readBackup(folder + "/Zorim_backup.zip", "saved once") === "Zorim.sqlite | ok | 1")
            tryCompare(page.viewModel, "isBackingUp", false)
            // A second backup would open the dialog again, or ask to replace the first archive.
            wait(300)
            for (const name of ["fileNameTextField", "replaceQuestionText"]) {
                const item = findChild(root.Overlay.overlay, name)
                verify(!item || !item.visible, name)
            }
        }

        function test_aFileThatIsThereIsReplacedOnlyWhenTheUserSaysSo() {
            testSupport.saveSomeday("the newer one")
            const folder = testSupport.emptyFolder()
            const saved = folder + "/Zorim_backup.zip"
            testSupport.writeFile(saved, "an earlier backup")
            const page = openBackupPage(createSetting(), folder)
            mouseClick(findChild(page, "backupButton"))
            mouseClick(dialogButton(Localization.localized("backup_save_button")))
            compare(dialogItem("replaceQuestionText").text,
                    Localization.localized("backup_replace_question").replace("%@", "Zorim_backup.zip"))
            mouseClick(dialogButton(Localization.localized("backup_replace_no")))
            compare(testSupport.fileText(saved), "an earlier backup")

            // Back in the dialog, the same name once more.
            mouseClick(dialogButton(Localization.localized("backup_save_button")))
            mouseClick(dialogButton(Localization.localized("backup_replace_yes")))
            tryVerify(() => testSupport.readBackup(saved, "the newer one") === "Zorim.sqlite | ok | 1")
        }

        // The page answers the questions about this app, in the content language.
        function test_theFaqPageComesAndGoesWithItsBackButtonNearTheEdge_data() {
            return [
                { tag: "en", language: "en", firstQuestion: "Where are my to-dos kept?" },
                { tag: "ko", language: "ko", firstQuestion: "할 일은 어디에 저장되나요?" }
            ]
        }
        function test_theFaqPageComesAndGoesWithItsBackButtonNearTheEdge(data) {
            testSupport.setLanguage(data.language)
            const setting = createSetting()
            const navigation = findChild(setting, "settingNavigation")
            mouseClick(findChild(setting, "faqButton"))
            verify(setting.viewModel.needsShowsFaq)
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
            const page = findChild(navigation.currentItem, "faqView")
            const entries = []
            for (let i = 0; i < page.children.length; ++i) {
                if (page.children[i].objectName === "faqEntry")
                    entries.push(page.children[i])
            }
            compare(entries.length, 5)
            compare(findChild(entries[0], "question").text, data.firstQuestion)
            for (const entry of entries) {
                for (const name of ["question", "answer"]) {
                    const text = findChild(entry, name).text
                    verify(text.length > 0 && !text.startsWith("setting_faq_"), text)
                }
                // Inside the page's width, with a margin on both sides.
                const left = entry.mapToItem(setting, 0, 0).x
                verify(left > 0 && left + entry.width < setting.width)
            }
            const back = findChild(navigation.currentItem, "backButton")
            verify(back.mapToItem(setting, 0, 0).x < 20)
            // Within the swipe's edge area: the tap still reaches the button.
            mouseClick(back, 5, back.height / 2)
            tryCompare(navigation, "depth", 1)
            verify(!setting.viewModel.needsShowsFaq)

            // It can be asked for again.
            tryCompare(navigation, "busy", false)
            mouseClick(findChild(setting, "faqButton"))
            tryCompare(navigation, "depth", 2)
        }

        // Without a program for mail, or without the desktop's tools that find one, the
        // feedback button says so and puts the address to write to on the clipboard; the
        // notice closes with its button, Escape or Return. With a program, the mail goes.
        function test_theFeedbackButtonSaysWhenNoProgramTakesTheMail_data() {
            return [
                { tag: "mail program", hasMailProgram: true, hasDesktopTools: true, fails: false },
                { tag: "no mail program", hasMailProgram: false, hasDesktopTools: true, fails: true },
                { tag: "no xdg-utils", hasMailProgram: true, hasDesktopTools: false, fails: true }
            ]
        }
        function test_theFeedbackButtonSaysWhenNoProgramTakesTheMail(data) {
            testSupport.useDesktop(data.hasMailProgram, data.hasDesktopTools)
            testSupport.clearClipboard()
            testSupport.takeOpenedUrls()
            const setting = createSetting()
            const presentation = findChild(setting, "mailFailurePresentation")
            const feedback = findChild(setting, "qnaButton")
            mouseClick(feedback)
            if (!data.fails) {
                const opened = testSupport.takeOpenedUrls()
                compare(opened.length, 1)
                verify(opened[0].startsWith("mailto:" + setting.viewModel.supportAddress))
                verify(!presentation.isShowing)
                compare(testSupport.clipboardText(), "")
                return
            }
            compare(testSupport.takeOpenedUrls(), [])
            compare(testSupport.clipboardText(), setting.viewModel.supportAddress)
            for (const close of ["button", Qt.Key_Escape, Qt.Key_Return]) {
                if (close !== "button")
                    mouseClick(feedback)
                verify(presentation.isShowing)
                tryVerify(() => presentation.contentItem !== null && presentation.contentItem.parent.opacity === 1)
                const notice = presentation.contentItem
                compare(findChild(notice, "title").text, Localization.localized("setting_mail_unavailable_title"))
                verify(findChild(notice, "description").text.indexOf(setting.viewModel.supportAddress) >= 0)
                if (close === "button")
                    mouseClick(findChild(notice, "confirmButton"))
                else
                    keyClick(close)
                verify(!presentation.isShowing)
                tryVerify(() => presentation.contentItem === null)
            }
        }

        function test_theDoNotShowTextHidesTheBannerForGood() {
            const setting = createSetting()
            const banner = findChild(setting, "banner")
            tryCompare(banner, "presence", 1)
            mouseClick(findChild(banner, "noSee"))
            verify(!testSupport.storedSetting("shouldShowBanner"))
            tryCompare(banner, "visible", false)

            const next = createSetting()
            verify(!findChild(next, "banner").visible)
        }

        function test_aTapOnTheBannerOpensTheStorePageAndKeepsIt() {
            const setting = createSetting()
            const banner = findChild(setting, "banner")
            tryCompare(banner, "presence", 1)
            testSupport.takeOpenedUrls()
            mouseClick(banner, banner.width / 4, banner.height / 2)
            compare(testSupport.takeOpenedUrls(), ["https://apps.apple.com/app/id0000000001"])
            verify(setting.viewModel.needsShowBanner)

            mouseClick(findChild(banner, "noSee"))
            compare(testSupport.takeOpenedUrls(), [])
            verify(!setting.viewModel.needsShowBanner)
        }

        // Nobody listens: a tap does nothing, and the popup stays.
        function test_aReviewPopupWithoutAnswersStays() {
            const popup = createTemporaryObject(reviewPopup, root)
            waitForRendering(popup)
            mouseClick(findChild(popup, "cancelButton"))
            mouseClick(findChild(popup, "confirmButton"))
            verify(popup.visible)
        }

        function test_theCloseButtonAsksToBeDismissed() {
            const setting = createSetting()
            dismissed.target = setting
            dismissed.clear()
            mouseClick(findChild(setting, "closeButton"))
            compare(dismissed.count, 1)
        }
    }
}
