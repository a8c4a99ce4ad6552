pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The FAQ page's content: each question in bold over its answer, one after the other.
Column {
    id: root

    QtObject {
        id: viewStrings
        // The keys of each entry's question and answer, in the order they are shown.
        readonly property ListModel entries: ListModel {
            ListElement { question: "setting_faq_question_1"; answer: "setting_faq_answer_1" }
            ListElement { question: "setting_faq_question_2"; answer: "setting_faq_answer_2" }
            ListElement { question: "setting_faq_question_3"; answer: "setting_faq_answer_3" }
            ListElement { question: "setting_faq_question_4"; answer: "setting_faq_answer_4" }
            ListElement { question: "setting_faq_question_5"; answer: "setting_faq_answer_5" }
        }
    }

    QtObject {
        id: design
        readonly property real horizontal: 20
        readonly property real top: 24
        readonly property real entrySpacing: 28
        readonly property real answerTop: 8
        readonly property real questionFontSize: 16
        readonly property color questionTextColor: Colors.gray900
        readonly property real answerFontSize: 15
        readonly property color answerTextColor: Colors.gray800
        readonly property real answerLineHeight: 1.3
    }

    topPadding: design.top
    bottomPadding: design.top
    spacing: design.entrySpacing

    Repeater {
        model: viewStrings.entries

        Column {
            id: entry

            required property string question
            required property string answer

            objectName: "faqEntry"
            x: design.horizontal
            width: root.width - 2 * design.horizontal
            spacing: design.answerTop

            Text {
                objectName: "question"
                width: entry.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: Localization.localized(entry.question)
                color: design.questionTextColor
                font.pixelSize: design.questionFontSize
                font.bold: true
            }

            Text {
                objectName: "answer"
                width: entry.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: Localization.localized(entry.answer)
                color: design.answerTextColor
                font.pixelSize: design.answerFontSize
                lineHeight: design.answerLineHeight
            }
        }
    }
}
