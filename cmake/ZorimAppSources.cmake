# zorim_app_sources([SOURCES <files...>] [QML_FILES <files...>] [QML_SINGLETONS <files...>])
# Adds one source folder's files to ZorimAppLib; called from the folder's sources.cmake, with
# file names relative to that folder. The folder joins the include path, since the QML type
# registration includes the headers of registered types by their bare names. QML files go
# into the module under their path relative to the module's folder.
function(zorim_app_sources)
    cmake_parse_arguments(ARG "" "" "SOURCES;QML_FILES;QML_SINGLETONS" ${ARGN})
    set(folder ${CMAKE_CURRENT_LIST_DIR})
    target_include_directories(ZorimAppLib PRIVATE ${folder})
    if(ARG_SOURCES)
        list(TRANSFORM ARG_SOURCES PREPEND ${folder}/)
        target_sources(ZorimAppLib PRIVATE ${ARG_SOURCES})
    endif()
    file(RELATIVE_PATH module_folder ${CMAKE_CURRENT_SOURCE_DIR} ${folder})
    list(TRANSFORM ARG_QML_SINGLETONS PREPEND ${module_folder}/)
    list(TRANSFORM ARG_QML_FILES PREPEND ${module_folder}/)
    if(ARG_QML_SINGLETONS)
        set_source_files_properties(${ARG_QML_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
    if(ARG_QML_SINGLETONS OR ARG_QML_FILES)
        qt_target_qml_sources(ZorimAppLib QML_FILES ${ARG_QML_SINGLETONS} ${ARG_QML_FILES})
    endif()
endfunction()
