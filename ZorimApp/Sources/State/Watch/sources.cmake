target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchDependencyProtocol.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchDependency.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchDependency.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchDependencyRepository.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchDependencyRepository.cpp
)
