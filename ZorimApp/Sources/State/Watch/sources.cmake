zorim_app_sources(
    SOURCES
        ZorimWatchDependency.h
        ZorimWatchDependency.cpp
        ZorimWatchDependencyRepository.h
        ZorimWatchDependencyRepository.cpp
)
