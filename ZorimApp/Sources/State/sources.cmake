target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalendarControl.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarControl.cpp
)
# The QML type registration includes the headers of registered types by file name.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})
