target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HomeViewState.h
    ${CMAKE_CURRENT_LIST_DIR}/HomeViewState.cpp
)
# The QML type registration includes the headers of registered types by file name.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})
