target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ZorimWatchDependencyProtocol.h
)
