import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

    Component {
        id: messageToast
        MessageToastView {}
    }

    Component {
        id: imageToast
        ImageToastView {}
    }

    Component {
        id: completeToast
        CompleteTodayTodoToastView {}
    }

    TestCase {
        name: "ToastViews"
        when: windowShown

        function test_messageBox_data() {
            return [
                { tag: "short", message: "OK" },
                { tag: "long", message: "The to-do moved to tomorrow" },
                { tag: "Korean", message: "내일로 옮겼어요" },
            ]
        }

        function test_messageBox(data) {
            const box = createTemporaryObject(messageToast, root, { message: data.message })
            const text = box.children[0]
            compare(text.text, data.message)
            compare(box.height, 36)
            compare(box.width, text.implicitWidth + 20)
            compare(box.radius, 8)
        }

        function test_imageToastStacksPictureOverBox() {
            const toast = createTemporaryObject(imageToast, root, { imageString: "toastTail", message: "Alarm set" })
            compare(toast.height, 55 + 36)
            const picture = toast.children[0]
            compare(picture.status, Image.Ready)
            compare(picture.width, 49)
            const box = toast.children[1]
            compare(toast.width, Math.max(49, box.width))
        }

        function test_imageToastWithUnknownImageStillShowsTheBox() {
            const toast = createTemporaryObject(imageToast, root, { imageString: "noSuchImage", message: "Alarm set" })
            compare(toast.height, 55 + 36)
            compare(toast.children[1].message, "Alarm set")
        }

        function test_congratulationIsOneOfTheFour() {
            const texts = ["toast_complete_1", "toast_complete_2", "toast_complete_3", "toast_complete_4"]
                .map(key => Localization.localized(key))
            verify(texts[0] !== "toast_complete_1")
            const seen = {}
            for (let i = 0; i < 40; ++i) {
                const toast = createTemporaryObject(completeToast, root)
                verify(texts.indexOf(toast.message) >= 0, toast.message)
                seen[toast.message] = true
                toast.destroy()
            }
            verify(Object.keys(seen).length > 1)
        }

        function test_congratulationRowIsAsHighAsTheAnimation() {
            const toast = createTemporaryObject(completeToast, root)
            compare(toast.height, 105)
            compare(toast.width, 105 + 13 + toast.children[2].width)
            const player = toast.children[0].children[0]
            tryCompare(player, "status", 2 /* Ready */, 3000)
        }
    }
}
