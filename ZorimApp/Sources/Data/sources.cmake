target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/JsonReading.h
    ${CMAKE_CURRENT_LIST_DIR}/JsonReading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceDate.h
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceDate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UuidText.h
    ${CMAKE_CURRENT_LIST_DIR}/UuidText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RepeatModel.h
    ${CMAKE_CURRENT_LIST_DIR}/RepeatModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoOption.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoOption.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoOptionList.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoOptionList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoEntity.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoEntity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WatchTodoModel.h
    ${CMAKE_CURRENT_LIST_DIR}/WatchTodoModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchConnection.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WatchCommandSender.h
    ${CMAKE_CURRENT_LIST_DIR}/WatchCommandSender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoProvider.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodayTodoProvider.h
    ${CMAKE_CURRENT_LIST_DIR}/TodayTodoProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SomedayTodoProvider.h
    ${CMAKE_CURRENT_LIST_DIR}/SomedayTodoProvider.cpp
)
# The to-do data works on the object store and talks to the watch.
target_link_libraries(ZorimAppLib PUBLIC PlatformObjectStore PlatformWatchSession)
