target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Clock.h
    ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Date.h
    ${CMAKE_CURRENT_LIST_DIR}/Date.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Month.h
    ${CMAKE_CURRENT_LIST_DIR}/Month.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WeekDay.h
    ${CMAKE_CURRENT_LIST_DIR}/WeekDay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonthState.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarDayModel.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarDayModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalendarWeekModel.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarWeekModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalendarMonthModel.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarMonthModel.cpp
)
