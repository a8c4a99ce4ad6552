zorim_app_sources(
    SOURCES
        SettingViewModel.h
        SettingViewModel.cpp
        SettingBreifSchedule.h
        SettingBreifSchedule.cpp
)
