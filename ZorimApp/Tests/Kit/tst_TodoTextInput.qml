import QtQuick
import QtTest
import ZorimApp
import "../Common/qml" as Common

// A paste cut at the limit of a to-do's text never keeps half of an emoji; a pasted line
// break becomes a space.
Item {
    id: root
    width: 390
    height: 100

    TodoTextInput {
        id: field
        width: root.width
        height: 40
    }

    Common.OverlongPaste {
        id: clipboard
    }

    TestCase {
        name: "TodoTextInput"
        when: windowShown

        function letters(count) {
            return "a".repeat(count)
        }

        function test_aCutPasteKeepsWholeCharacters_data() {
            const limit = TodoText.limit
            const emoji = "\u{1F600}"
            return [
                { tag: "an emoji cut after its first half", held: letters(limit - 1), cursor: limit - 1,
                  pasted: emoji + "b", expected: letters(limit - 1), cursorAfter: limit - 1 },
                { tag: "an emoji that fits whole", held: letters(limit - 2), cursor: limit - 2,
                  pasted: emoji + emoji, expected: letters(limit - 2) + emoji, cursorAfter: limit },
                { tag: "an emoji cut in the middle of the text", held: letters(limit - 1), cursor: 10,
                  pasted: emoji, expected: letters(limit - 1), cursorAfter: 10 },
                { tag: "a short paste", held: "ab", cursor: 1, pasted: emoji, expected: "a" + emoji + "b",
                  cursorAfter: 3 }
            ]
        }

        function test_aCutPasteKeepsWholeCharacters(data) {
            pasteInto(data)
        }

        // A to-do's text is one line: each run of pasted line breaks becomes one space.
        function test_aPastedLineBreakBecomesASpace_data() {
            return [
                { tag: "one break", held: "ab", cursor: 1, pasted: "x\ny", expected: "ax yb", cursorAfter: 4 },
                { tag: "breaks of other systems and a blank line", held: "", cursor: 0,
                  pasted: "buy\r\n\r\nmilk\u2029now", expected: "buy milk now", cursorAfter: 12 },
                { tag: "a break at the end", held: "to", cursor: 2, pasted: " do\n", expected: "to do ",
                  cursorAfter: 6 }
            ]
        }
        function test_aPastedLineBreakBecomesASpace(data) {
            pasteInto(data)
        }

        function pasteInto(data) {
            field.text = data.held
            field.forceActiveFocus()
            field.cursorPosition = data.cursor
            clipboard.copyToClipboard(data.pasted)
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(field.text.length, data.expected.length)
            compare(field.text, data.expected)
            compare(field.cursorPosition, data.cursorAfter)
        }
    }
}
