zorim_app_sources(
    SOURCES
        Override.h
        Clock.h
        Clock.cpp
        SerialExecutor.h
        SerialExecutor.cpp
        ZoneOffsets.h
        ZoneOffsets.cpp
        Date.h
        Date.cpp
        Month.h
        Month.cpp
        WeekDay.h
        WeekDay.cpp
        MonthState.h
        CalendarDayModel.h
        CalendarDayModel.cpp
        CalendarWeekModel.h
        CalendarWeekModel.cpp
        CalendarMonthModel.h
        CalendarMonthModel.cpp
        DateGenerateHelper.h
        DateGenerateHelper.cpp
        CalendarMonthCacheStore.h
        CalendarMonthCacheStore.cpp
        TodoDateTexts.h
        TodoDateTexts.cpp
        LogMessage.h
        Logger.h
        Logger.cpp
        AnalyticsLog.h
        AnalyticsLog.cpp
        ZRLog.h
        ZRLog.cpp
        AppResources.h
        AppResources.cpp
        ContentLanguage.h
        ContentLanguage.cpp
        StringsTable.h
        StringsTable.cpp
        Localized.h
        Localized.cpp
        CharWrapping.h
        CharWrapping.cpp
        FailureReason.h
        FailureReason.cpp
        Localization.h
        Localization.cpp
        ZorimUserDefaultState.h
        ZorimUserDefaultState.cpp
        Colors.h
        Colors.cpp
        DeviceInfo.h
        DeviceInfo.cpp
        ZRAuth.h
        ZRAuth.cpp
        KeyboardHelper.h
        KeyboardHelper.cpp
        ReadRect.h
        ReadRect.cpp
        SafeArea.h
        SafeArea.cpp
        TemplateImage.h
        TemplateImage.cpp
        TemplateShapes.h
        TemplateShapes.cpp
        TextContrast.h
        TextContrast.cpp
        QtTranslations.h
        QtTranslations.cpp
    QML_FILES
        RoundedCorners.qml
        SwipeBackStackView.qml
)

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
