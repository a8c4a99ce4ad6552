import QtQuick
import ZorimApp

// The field a to-do's text is typed in. It holds at most what the store keeps: typing stops
// there and a paste is cut to it, never between the two halves of a character such as an
// emoji, whose first half alone would be stored as a broken character.
TextInput {
    id: root

    maximumLength: TodoText.limit

    onTextChanged: {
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
