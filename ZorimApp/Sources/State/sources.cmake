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
)
target_link_libraries(ZorimAppLib PUBLIC PlatformLocalNotifications PlatformWidgetCenter PlatformCloudServices)
# The QML type registration includes the headers of registered types by file name.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})
