zorim_app_sources(
    SOURCES
        TodoOptionSettingUseCase.h
        TodoOptionSettingUseCase.cpp
        TodoOptionsSettingViewModel.h
        TodoOptionsSettingViewModel.cpp
    QML_FILES
        TodoOptionButton.qml
        TodoOptionArrowView.qml
        TodoOptionSettingRow.qml
        TodoOptionsSettingView.qml
)
target_link_libraries(ZorimAppLib PUBLIC PlatformHaptics)
