zorim_app_sources(
    SOURCES
        RepeatSettingViewModel.h
        RepeatSettingViewModel.cpp
    QML_FILES
        RepeatSettingView.qml
)
