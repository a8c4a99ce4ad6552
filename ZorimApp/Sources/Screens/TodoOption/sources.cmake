zorim_app_sources(
    SOURCES
        TodoOptionSettingUseCase.h
        TodoOptionSettingUseCase.cpp
        TodoOptionsSettingViewModel.h
        TodoOptionsSettingViewModel.cpp
)
target_link_libraries(ZorimAppLib PUBLIC PlatformHaptics)
