import QtQuick
import ZorimApp
import "../"

// The to-do page, empty or with a few to-dos: a completed one, a repeating one and a someday one
// with a D-day three days ahead.
Item {
    id: root
    width: 390
    height: 844

    required property QtObject zorimState
    // Without to-dos the page shows its empty state.
    property bool withTodos: true

    FakeTodoViewModel {
        id: viewModel
        Component.onCompleted: {
            if (!root.withTodos)
                return
            fill(TodoViewModel.Today, [
                todo("Morning run by the river", TodoViewModel.Today, { completed: true }),
                todo("Water the plants", TodoViewModel.Today, { hasRepeat: true }),
                todo("Call grandma", TodoViewModel.Today),
                todo("Finish the quarterly report before the team meeting on Friday", TodoViewModel.Today),
            ])
            fill(TodoViewModel.Someday, [
                todo("Book flights to Jeju", TodoViewModel.Someday, { hasDday: true, ddayDate: new Date(2026, 2, 8) }),
                todo("Learn to make kimchi", TodoViewModel.Someday),
            ])
        }
    }

    TodoView {
        anchors.fill: parent
        control: root.zorimState.control
        calendarControl: root.zorimState.calendarControl
        userDefaults: root.zorimState.userDefaults
        viewModel: viewModel
    }
}
