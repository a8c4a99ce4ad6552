target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SerialExecutor.h
    ${CMAKE_CURRENT_LIST_DIR}/SerialExecutor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoProviding.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoProviders.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoProviders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoUseCase.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoUseCase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoOptionPopupViewModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoOptionPopupViewModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoListModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoListModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoViewModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoViewModel.cpp
)
# The QML type registration includes the headers of registered types by file name.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The page's views and the small types they call from QML.
target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TodoPageBus.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoPageBus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppReviewCounter.h
    ${CMAKE_CURRENT_LIST_DIR}/AppReviewCounter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoDateTexts.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoDateTexts.cpp
)
# QML files are named relative to the module's folder.
file(RELATIVE_PATH todo_qml_dir ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
qt_target_qml_sources(ZorimAppLib QML_FILES
    ${todo_qml_dir}/TodoItemRowView.qml
    ${todo_qml_dir}/TodoHeaderView.qml
    ${todo_qml_dir}/TodoWritingView.qml
    ${todo_qml_dir}/TodoEmptyView.qml
    ${todo_qml_dir}/DraggingTodoModifier.qml
    ${todo_qml_dir}/DraggingTodoLayer.qml
    ${todo_qml_dir}/TodoListView.qml
    ${todo_qml_dir}/TodoView.qml
)
