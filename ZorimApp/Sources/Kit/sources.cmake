zorim_app_sources(
    SOURCES
        Spring.h
        Spring.cpp
    QML_SINGLETONS
        PresentConstant.qml
        PresentCover.qml
    QML_FILES
        PresentTransition.qml
        ContentSlot.qml
        OverlayTapHandler.qml
        OverlayActionTapHandler.qml
        OverlayInputBlocker.qml
        BottomSheetView.qml
        PopupView.qml
        PresentModifier.qml
        ToastModifier.qml
        MessageToastView.qml
        ImageToastView.qml
        ZorimAnimationView.qml
        CompleteTodayTodoToastView.qml
        TrackableScrollView.qml
        PhoneSwitch.qml
        CompletionTouchModifier.qml
        SwipeActionsModifier.qml
        TodoTextInput.qml
        FocusMark.qml
        KeyboardAction.qml
        PageWheelHandler.qml
)

# The vector animations, at ":/ZorimApp/Resources/Animations/<name>.json".
get_filename_component(kit_resources_base ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
file(GLOB kit_animation_files CONFIGURE_DEPENDS ${kit_resources_base}/Resources/Animations/*.json)
qt_add_resources(ZorimAppLib "zorim_app_animations"
    PREFIX "/ZorimApp"
    BASE ${kit_resources_base}
    FILES ${kit_animation_files})
