target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HomeViewState.h
    ${CMAKE_CURRENT_LIST_DIR}/HomeViewState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HomeViewModel.h
    ${CMAKE_CURRENT_LIST_DIR}/HomeViewModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeaderViewModel.h
    ${CMAKE_CURRENT_LIST_DIR}/HeaderViewModel.cpp
)
# The QML type registration includes the headers of registered types by file name.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# QML files go into the module under their path relative to the module's folder.
file(RELATIVE_PATH home_dir ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
qt_target_qml_sources(ZorimAppLib QML_FILES
    ${home_dir}/HeaderButton.qml
    ${home_dir}/HeaderView.qml
    ${home_dir}/HomeView.qml
)
