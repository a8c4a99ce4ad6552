zorim_app_sources(
    SOURCES
        RepeatSettingUseCase.h
        RepeatSettingUseCase.cpp
        RepeatSettingViewModel.h
        RepeatSettingViewModel.cpp
)
