import QtQuick
import ZorimApp

// The field a to-do's text is typed in. It holds at most what the store keeps: typing stops
// there and a paste is cut to it, never between the two halves of a character such as an
// emoji, whose first half alone would be stored as a broken character. The text is one line:
// each run of pasted line breaks becomes one space.
TextInput {
    id: root

    maximumLength: TodoText.limit
    Accessible.ignored: PresentCover.covers(root)

    onTextChanged: {
        const lineBreaks = /[\r\n\u000B\u000C\u0085\u2028\u2029]+/g
        if (lineBreaks.test(root.text)) {
            const cursor = root.text.slice(0, root.cursorPosition).replace(lineBreaks, " ").length
            // Changes the text again, which then holds no break.
            root.text = root.text.replace(lineBreaks, " ")
            root.cursorPosition = cursor
            return
        }
        // A cut paste ends at the cursor.
        const before = root.cursorPosition - 1
        if (before >= 0 && isFirstHalf(root.text.charCodeAt(before)) && !isSecondHalf(root.text.charCodeAt(before + 1)))
            root.remove(before, before + 1)
    }

    function isFirstHalf(code: int): bool {
        return code >= 0xD800 && code <= 0xDBFF
    }

    function isSecondHalf(code: int): bool {
        return code >= 0xDC00 && code <= 0xDFFF
    }
}
