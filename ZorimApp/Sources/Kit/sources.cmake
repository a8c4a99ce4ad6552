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
    ${kit_dir}/ToastModifier.qml
    ${kit_dir}/MessageToastView.qml
    ${kit_dir}/ImageToastView.qml
    ${kit_dir}/ZorimAnimationView.qml
    ${kit_dir}/CompleteTodayTodoToastView.qml
    ${kit_dir}/TrackableScrollView.qml
    ${kit_dir}/CompletionTouchModifier.qml
    ${kit_dir}/SwipeActionsModifier.qml
)

# The vector animations, at ":/ZorimApp/Resources/Animations/<name>.json".
get_filename_component(kit_resources_base ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
file(GLOB kit_animation_files CONFIGURE_DEPENDS ${kit_resources_base}/Resources/Animations/*.json)
qt_add_resources(ZorimAppLib "zorim_app_animations"
    PREFIX "/ZorimApp"
    BASE ${kit_resources_base}
    FILES ${kit_animation_files})
