target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalendarControl.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimControlPresentType.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimControlPresentType.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimControlEvent.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimControlEvent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimControl.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotificationDateFormatter.h
    ${CMAKE_CURRENT_LIST_DIR}/NotificationDateFormatter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZRNotification.h
    ${CMAKE_CURRENT_LIST_DIR}/ZRNotification.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PushControl.h
    ${CMAKE_CURRENT_LIST_DIR}/PushControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.h
    ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimInfo.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimState.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimApp.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimApp.cpp
)
# QML files go into the module under their path relative to the module's folder.
file(RELATIVE_PATH state_dir ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
qt_target_qml_sources(ZorimAppLib QML_FILES
    ${state_dir}/LaunchView.qml
)
target_link_libraries(ZorimAppLib PUBLIC PlatformLocalNotifications PlatformWidgetCenter PlatformCloudServices)
# The QML type registration includes the headers of registered types by file name.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS ZORIM_VERSION="${PROJECT_VERSION}")
