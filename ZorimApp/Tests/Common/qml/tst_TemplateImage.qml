import QtQuick
import QtQuick.Window
import QtTest
import ZorimApp

TestCase {
    id: testCase
    name: "TemplateImage"
    when: windowShown

    // The test runner's own window is not drawn offscreen.
    Window {
        id: stage
        width: 100
        height: 100
        color: "white"
        visible: true
    }

    Component {
        id: imageComponent
        TemplateImage {}
    }

    function test_theShapeTakesTheColourAtItsOwnSize_data() {
        return [
            { tag: "red", color: "#e94d4d" },
            { tag: "green", color: "#27ae6c" },
        ]
    }
    function test_theShapeTakesTheColourAtItsOwnSize(data) {
        const image = createTemporaryObject(imageComponent, stage.contentItem,
                                            { name: "shapeZorimMonth", fillColor: data.color })
        compare(image.implicitWidth, 28)
        compare(image.implicitHeight, 26)
        compare(image.width, 28)
        waitForRendering(image)
        const grabbed = grabImage(stage.contentItem)
        verify(Qt.colorEqual(grabbed.pixel(14, 13), data.color), String(grabbed.pixel(14, 13)))
        // Outside the shape's rounded corner the window shows.
        verify(Qt.colorEqual(grabbed.pixel(0, 0), "white"), String(grabbed.pixel(0, 0)))
    }

    function test_aNewColourRepaints() {
        const image = createTemporaryObject(imageComponent, stage.contentItem,
                                            { name: "shapeZorimMonth", fillColor: "#222222" })
        waitForRendering(image)
        image.fillColor = "#d8d8d8"
        waitForRendering(image)
        verify(Qt.colorEqual(grabImage(stage.contentItem).pixel(14, 13), "#d8d8d8"))
    }

    function test_anUnknownNameDrawsNothing() {
        const image = createTemporaryObject(imageComponent, stage.contentItem, { name: "noSuchImage" })
        compare(image.implicitWidth, 0)
        compare(image.implicitHeight, 0)
        image.name = "../en.lproj/Localizable"
        compare(image.implicitWidth, 0)
    }
}
