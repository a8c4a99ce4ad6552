zorim_app_sources(
    SOURCES
        DateGenerateHelper.h
        DateGenerateHelper.cpp
)
