zorim_app_sources(
    SOURCES
        DateSelectViewModel.h
        DateSelectViewModel.cpp
    QML_FILES
        DateSelectRowItem.qml
        DateSelectView.qml
)
