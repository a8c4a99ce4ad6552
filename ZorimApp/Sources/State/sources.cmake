target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimAppEntry.cpp
)
