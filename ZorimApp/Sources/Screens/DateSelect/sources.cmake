zorim_app_sources(
    SOURCES
        DateSelectViewModel.h
        DateSelectViewModel.cpp
)
