import QtQuick
import QtTest
import ZorimApp
import "../../../Common/qml" as Common

// The settings screen, its banner and the backup page, in both languages, at the window's
// size: every text whole and readable, and the last row within reach of a person.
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

    Common.TextFit {
        id: textFit
    }

    // A row as the settings list lays it out: the window less 16 on each side.
    Component {
        id: rowComponent
        SettingRowView {
            width: 358
            isShowSwitch: true
        }
    }

    TestCase {
        id: testCase
        name: "SettingTextFit"
        when: windowShown

        // The picture of the banner has corners rounded this much.
        readonly property real bannerCornerRadius: 12

        function init() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            testSupport.storeSetting("shouldShowBanner", true)
        }

        function cleanup() {
            testSupport.preferLanguage("en")
        }

        // With the brief on: its time box has grown in under its row.
        function createSetting(language) {
            testSupport.preferLanguage(language)
            const setting = createTemporaryObject(settingComponent, root)
            verify(setting)
            const box = findChild(setting, "briefTimeBox")
            tryCompare(box.parent, "height", box.height)
            waitForRendering(setting)
            return setting
        }

        // The brief time's arrow keeps a space from the time's text, in both languages.
        function test_theBriefArrowStandsApartFromTheTime_data() {
            return [{ tag: "English", language: "en" }, { tag: "Korean", language: "ko" }]
        }
        function test_theBriefArrowStandsApartFromTheTime(data) {
            const setting = createSetting(data.language)
            const time = findChild(setting, "briefTime")
            const arrow = findChild(setting, "briefArrow")
            const textEnd = time.mapToItem(setting, time.leftPadding + time.contentWidth, 0).x
            const arrowStart = arrow.mapToItem(setting, 0, 0).x
            verify(arrowStart - textEnd >= 6, "the arrow stands " + (arrowStart - textEnd) + " px from the time")
        }

        // Drags or wheels the list until it stands at its end.
        function scrollToEnd(list, by) {
            for (let i = 0; i < 10 && !list.atYEnd; ++i) {
                if (by === "drag")
                    mouseDrag(list, list.width / 2, list.height / 2, 0, -list.height / 3)
                else
                    mouseWheel(list, list.width / 2, list.height / 3, 0, -120)
                tryVerify(() => !list.moving)
            }
        }

        function openBackupPage(setting) {
            scrollToEnd(findChild(setting, "settingList"), "drag")
            mouseClick(findChild(setting, "backupRow"))
            const navigation = findChild(setting, "settingNavigation")
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
            const page = navigation.currentItem
            waitForRendering(page)
            return page
        }

        function languages_data() {
            return [
                { tag: "English", language: "en" },
                { tag: "Korean", language: "ko" },
            ]
        }

        function test_everyTextOfTheSettingsFits_data() {
            return languages_data()
        }
        function test_everyTextOfTheSettingsFits(data) {
            const setting = createSetting(data.language)
            compare(textFit.problems(setting), [])
            scrollToEnd(findChild(setting, "settingList"), "drag")
            compare(textFit.problems(setting), [])
        }

        // Every row's title, on its own row: whole, on one line.
        function test_rowTitlesAreWholeOnOneLine_data() {
            const rows = []
            for (const language of ["en", "ko"]) {
                for (const key of ["setting_row_start_with_monday", "setting_row_complete_position",
                                   "setting_row_complete_red", "setting_row_todo_pin", "setting_row_sync",
                                   "setting_row_badge_count", "setting_row_brief_title", "setting_back_up_title"])
                    rows.push({ tag: language + " " + key, language: language, key: key })
            }
            return rows
        }
        function test_rowTitlesAreWholeOnOneLine(data) {
            testSupport.preferLanguage(data.language)
            const row = createTemporaryObject(rowComponent, root,
                                              { image: "icSetRed", title: Localization.localized(data.key) })
            waitForRendering(row)
            compare(textFit.problems(row), [])
            const title = findChild(row, "title")
            compare(title.lineCount, 1, title.text)
            verify(!title.truncated, title.text)
        }

        function test_theBackUpRowComesOutFromUnderTheBanner_data() {
            return [
                { tag: "dragged, English", language: "en", by: "drag" },
                { tag: "wheeled, English", language: "en", by: "wheel" },
                { tag: "dragged, Korean", language: "ko", by: "drag" },
                { tag: "wheeled, Korean", language: "ko", by: "wheel" },
            ]
        }
        function test_theBackUpRowComesOutFromUnderTheBanner(data) {
            const setting = createSetting(data.language)
            const list = findChild(setting, "settingList")
            scrollToEnd(list, data.by)
            const row = findChild(setting, "backupRow")
            const banner = findChild(setting, "banner")
            const rowBottom = row.mapToItem(setting, 0, row.height).y
            const bannerTop = banner.mapToItem(setting, 0, 0).y
            verify(rowBottom <= bannerTop + 0.5, "the row ends at " + rowBottom + ", the banner starts at " + bannerTop)
            mouseClick(row)
            tryCompare(findChild(setting, "settingNavigation"), "depth", 2)
        }

        function test_theDoNotShowTextKeepsClearOfTheRoundedCorner_data() {
            return languages_data()
        }
        function test_theDoNotShowTextKeepsClearOfTheRoundedCorner(data) {
            const banner = findChild(createSetting(data.language), "banner")
            const noSee = findChild(banner, "noSee")
            const box = noSee.mapToItem(banner, 0, 0, noSee.width, noSee.height)
            verify(box.x + box.width <= banner.width - bannerCornerRadius,
                   noSee.text + " ends at " + (box.x + box.width) + " of " + banner.width)
            compare(textFit.problems(banner), [])
        }

        // The guide may break a line between any two characters, in both languages, and the
        // reader hears its text without the breaks.
        function test_theBackupGuideBreaksLinesBetweenAnyCharacters_data() {
            return [
                { tag: "English", language: "en" },
                { tag: "Korean", language: "ko" },
            ]
        }
        function test_theBackupGuideBreaksLinesBetweenAnyCharacters(data) {
            const page = openBackupPage(createSetting(data.language))
            for (const name of ["guideDescription1", "guideDescription2"]) {
                const description = findChild(page, name)
                const plain = description.text.replace(/\u200B/g, "")
                compare(description.text.length, 2 * plain.length - 1, name)
                compare(description.Accessible.name, plain, name)
                compare(description.wrapMode, Text.WrapAtWordBoundaryOrAnywhere, name)
                verify(description.lineCount > 1, name)
            }
            compare(textFit.problems(page), [])
        }
    }
}
