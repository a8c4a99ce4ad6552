zorim_app_sources(
    SOURCES
        ZorimWatchDependencyProtocol.h
        ZorimWatchDependency.h
        ZorimWatchDependency.cpp
        ZorimWatchDependencyRepository.h
        ZorimWatchDependencyRepository.cpp
)
