zorim_app_sources(
    SOURCES
        JsonReading.h
        JsonReading.cpp
        ReferenceDate.h
        ReferenceDate.cpp
        UuidText.h
        UuidText.cpp
        RepeatModel.h
        RepeatModel.cpp
        TodoOption.h
        TodoOption.cpp
        TodoOptionList.h
        TodoOptionList.cpp
        TodoModel.h
        TodoModel.cpp
        TodoFields.h
        TodoEntity.h
        TodoEntity.cpp
        WatchTodoModel.h
        WatchTodoModel.cpp
        ZorimWatchConnection.h
        ZorimWatchConnection.cpp
        WatchCommandSender.h
        WatchCommandSender.cpp
        TodoFetch.h
        TodoFetch.cpp
        ContextSave.h
        ContextSave.cpp
        TodoBatch.h
        TodoBatch.cpp
        TodoStoreChange.h
        TodoStoreChange.cpp
        TodoStoreChanges.h
        TodoStoreChanges.cpp
        TodoProvider.h
        TodoProvider.cpp
        TodayTodoProvider.h
        TodayTodoProvider.cpp
        SomedayTodoProvider.h
        SomedayTodoProvider.cpp
)
# The to-do data works on the object store and talks to the watch.
target_link_libraries(ZorimAppLib PUBLIC PlatformObjectStore PlatformWatchSession)
# The QML type registration includes the headers of the value types by their bare names.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})
