import QtQuick
import ZorimApp

// Fills the focused field of a to-do's text as a person pasting past its limit does: a longer
// text, copied as from another field, pasted over what the field holds, then one character
// taken back and two typed. Checks the field on the way; answers the text it ends with.
TextInput {
    visible: false

    // Puts the text on the clipboard as a copy from another field does.
    function copyToClipboard(copied) {
        text = copied
        selectAll()
        copy()
        text = ""
    }

    function fill(testCase, field) {
        const limit = TodoText.limit
        let letters = ""
        for (let i = 0; i < limit + 500; ++i)
            letters += String.fromCharCode(97 + i % 26)
        copyToClipboard(letters)

        testCase.keyClick(Qt.Key_A, Qt.ControlModifier)
        testCase.keyClick(Qt.Key_V, Qt.ControlModifier)
        testCase.compare(field.text.length, limit, "the paste is cut at the limit")
        testCase.compare(field.text, letters.slice(0, limit))
        testCase.keyClick(Qt.Key_Backspace)
        testCase.keyClick("Y")
        testCase.keyClick("Z")
        const typed = letters.slice(0, limit - 1) + "Y"
        testCase.compare(field.text, typed, "typing stops at the limit")
        return typed
    }
}
