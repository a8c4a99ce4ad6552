import QtQuick
import QtTest
import ZorimApp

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

    SignalSpy {
        id: dismissed
        signalName: "dismissRequested"
    }

    TestCase {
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

        function init() {
            testSupport.storeSetting("shouldBriefAlarm", false)
            testSupport.storeSetting("shouldShowBanner", true)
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

        function test_theFaqPageComesAndGoesWithItsBackButtonNearTheEdge() {
            const setting = createSetting()
            const navigation = findChild(setting, "settingNavigation")
            mouseClick(findChild(setting, "faqButton"))
            verify(setting.viewModel.needsShowsFaq)
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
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

        function test_theCloseButtonAsksToBeDismissed() {
            const setting = createSetting()
            dismissed.target = setting
            dismissed.clear()
            mouseClick(findChild(setting, "closeButton"))
            compare(dismissed.count, 1)
        }
    }
}
