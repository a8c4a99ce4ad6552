target_sources(ZorimAppLib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Override.h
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
    ${CMAKE_CURRENT_LIST_DIR}/LogMessage.h
    ${CMAKE_CURRENT_LIST_DIR}/Logger.h
    ${CMAKE_CURRENT_LIST_DIR}/Logger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsLog.h
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZRLog.h
    ${CMAKE_CURRENT_LIST_DIR}/ZRLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppResources.h
    ${CMAKE_CURRENT_LIST_DIR}/AppResources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContentLanguage.h
    ${CMAKE_CURRENT_LIST_DIR}/ContentLanguage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StringsTable.h
    ${CMAKE_CURRENT_LIST_DIR}/StringsTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Localized.h
    ${CMAKE_CURRENT_LIST_DIR}/Localized.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ForceCharWrapping.h
    ${CMAKE_CURRENT_LIST_DIR}/ForceCharWrapping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Localization.h
    ${CMAKE_CURRENT_LIST_DIR}/Localization.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZorimUserDefaultState.h
    ${CMAKE_CURRENT_LIST_DIR}/ZorimUserDefaultState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Colors.h
    ${CMAKE_CURRENT_LIST_DIR}/Colors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceInfo.h
    ${CMAKE_CURRENT_LIST_DIR}/DeviceInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZRAuth.h
    ${CMAKE_CURRENT_LIST_DIR}/ZRAuth.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardHelper.h
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReadRect.h
    ${CMAKE_CURRENT_LIST_DIR}/ReadRect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeArea.h
    ${CMAKE_CURRENT_LIST_DIR}/SafeArea.cpp
)
# QML files are named relative to the module's folder, so they land under ":/ZorimApp/Sources/...".
file(RELATIVE_PATH common_qml_dir ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
qt_target_qml_sources(ZorimAppLib QML_FILES
    ${common_qml_dir}/RoundedCorners.qml
    ${common_qml_dir}/SwipeBackStackView.qml
)
# The QML type registration includes the headers of QML types by their bare names.
target_include_directories(ZorimAppLib PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The application's resources: every language table and image under ZorimApp/Resources,
# at ":/ZorimApp/Resources/...".
get_filename_component(zorim_resources_base ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
file(GLOB_RECURSE zorim_resource_files CONFIGURE_DEPENDS
    ${zorim_resources_base}/Resources/*.lproj/*.strings
    ${zorim_resources_base}/Resources/Images/*)
qt_add_resources(ZorimAppLib "zorim_app_resources"
    PREFIX "/ZorimApp"
    BASE ${zorim_resources_base}
    FILES ${zorim_resource_files})
