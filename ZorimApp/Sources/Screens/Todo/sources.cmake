target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SerialExecutor.h
    ${CMAKE_CURRENT_LIST_DIR}/SerialExecutor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoProviding.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoProviders.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoProviders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoUseCase.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoUseCase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoOptionPopupViewModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoOptionPopupViewModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoListModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoListModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TodoViewModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TodoViewModel.cpp
)
# The QML type registration includes the headers of registered types by file name.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})
