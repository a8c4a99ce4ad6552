zorim_app_sources(
    SOURCES
        ZorimAppEntry.h
        ZorimAppEntry.cpp
        DesktopIdentity.h
        DesktopIdentity.cpp
        IdleHeapTrim.h
        IdleHeapTrim.cpp
        CalendarControl.h
        CalendarControl.cpp
        ZorimControlPresentType.h
        ZorimControlPresentType.cpp
        ZorimControlEvent.h
        ZorimControlEvent.cpp
        ZorimControl.h
        ZorimControl.cpp
        NotificationDateFormatter.h
        NotificationDateFormatter.cpp
        ZRNotification.h
        ZRNotification.cpp
        PushControl.h
        PushControl.cpp
        AppDelegate.h
        AppDelegate.cpp
        ZorimInfo.h
        ZorimInfo.cpp
        ZorimState.h
        ZorimState.cpp
        ZorimApp.h
        ZorimApp.cpp
        ZorimCoreDataForeign.h
    QML_FILES
        LaunchView.qml
        StoreNoticeDialog.qml
)
target_link_libraries(ZorimAppLib PUBLIC PlatformLocalNotifications)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS ZORIM_VERSION="${PROJECT_VERSION}" ZORIM_QML_INSTALL_DIR="${ZORIM_QML_INSTALL_DIR}")
