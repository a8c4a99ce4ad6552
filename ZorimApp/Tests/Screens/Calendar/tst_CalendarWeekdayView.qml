import QtQuick
import QtTest
import ZorimApp

TestCase {
    id: testCase
    name: "CalendarWeekdayView"
    when: windowShown
    width: 390
    height: 100

    Component {
        id: rowComponent
        CalendarWeekdayView {
            width: 358
            userDefaults: testSupport.userDefaults
        }
    }

    function labels(row) {
        const texts = []
        for (let i = 0; i < 7; ++i)
            texts.push(findChild(row, "weekday" + i))
        return texts
    }

    function cleanup() {
        testSupport.setStartWithMonday(false)
    }

    function test_orderAndRedSundayFollowTheSetting_data() {
        return [
            { tag: "Sunday first", monday: false,
              texts: ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"], red: 0 },
            { tag: "Monday first", monday: true,
              texts: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"], red: 6 },
        ]
    }
    function test_orderAndRedSundayFollowTheSetting(data) {
        testSupport.setStartWithMonday(data.monday)
        const row = createTemporaryObject(rowComponent, testCase)
        waitForRendering(row)
        const texts = labels(row)
        compare(texts.length, 7)
        for (let i = 0; i < 7; ++i) {
            compare(texts[i].text, data.texts[i])
            compare(Qt.colorEqual(texts[i].color, Colors.vembaRed), i === data.red, "label " + i)
        }
    }

    function test_switchingTheSettingReordersAtOnce() {
        const row = createTemporaryObject(rowComponent, testCase)
        compare(labels(row)[0].text, "Sun")
        testSupport.setStartWithMonday(true)
        compare(labels(row)[0].text, "Mon")
        compare(labels(row)[6].text, "Sun")
        testSupport.setStartWithMonday(false)
        compare(labels(row)[0].text, "Sun")
    }

    function test_labelsShareTheWidthWithoutOuterGaps() {
        const row = createTemporaryObject(rowComponent, testCase)
        waitForRendering(row)
        const texts = labels(row)
        fuzzyCompare(texts[0].x, 0, 0.01)
        fuzzyCompare(texts[6].x + texts[6].width, row.width, 0.01)
        for (let i = 1; i < 7; ++i) {
            fuzzyCompare(texts[i].width, texts[0].width, 0.01)
            fuzzyCompare(texts[i].x - texts[i - 1].x - texts[i - 1].width, 1, 0.01)
        }
    }
}
