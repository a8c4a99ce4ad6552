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

    // Images of one artwork share its drawn shape, yet each shows its own colour at its own size.
    function test_imagesOfOneShapeKeepTheirOwnColourAndSize() {
        const small = createTemporaryObject(imageComponent, stage.contentItem,
                                            { name: "shapeZorimMonth", fillColor: "#e94d4d" })
        const large = createTemporaryObject(imageComponent, stage.contentItem, {
            name: "shapeZorimMonth", fillColor: "#27ae6c", x: 40, y: 40, width: 56, height: 52
        })
        waitForRendering(large)
        let grabbed = grabImage(stage.contentItem)
        verify(Qt.colorEqual(grabbed.pixel(14, 13), "#e94d4d"), String(grabbed.pixel(14, 13)))
        verify(Qt.colorEqual(grabbed.pixel(40 + 28, 40 + 26), "#27ae6c"), String(grabbed.pixel(68, 66)))
        // Near its right edge, where the small one would end long before.
        verify(Qt.colorEqual(grabbed.pixel(40 + 53, 40 + 24), "#27ae6c"), String(grabbed.pixel(93, 64)))
        verify(Qt.colorEqual(grabbed.pixel(40 + 1, 40 + 1), "white"), String(grabbed.pixel(41, 41)))

        small.fillColor = "#222222"
        small.x = 40
        small.y = 40
        small.z = 1
        large.fillColor = "#d8d8d8"
        waitForRendering(small)
        grabbed = grabImage(stage.contentItem)
        verify(Qt.colorEqual(grabbed.pixel(40 + 14, 40 + 13), "#222222"), String(grabbed.pixel(54, 53)))
        verify(Qt.colorEqual(grabbed.pixel(40 + 53, 40 + 24), "#d8d8d8"), String(grabbed.pixel(93, 64)))
    }

    function test_anUnknownNameDrawsNothing() {
        const image = createTemporaryObject(imageComponent, stage.contentItem, { name: "noSuchImage" })
        compare(image.implicitWidth, 0)
        compare(image.implicitHeight, 0)
        image.name = "../en.lproj/Localizable"
        compare(image.implicitWidth, 0)
    }
}
