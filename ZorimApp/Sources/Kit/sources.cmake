target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Spring.h
    ${CMAKE_CURRENT_LIST_DIR}/Spring.cpp
)
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# QML files go into the module under their path relative to the module's folder.
file(RELATIVE_PATH kit_dir ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
set_source_files_properties(${kit_dir}/PresentConstant.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(ZorimAppLib QML_FILES
    ${kit_dir}/PresentConstant.qml
    ${kit_dir}/PresentTransition.qml
    ${kit_dir}/BottomSheetView.qml
    ${kit_dir}/PopupView.qml
    ${kit_dir}/PresentModifier.qml
)
