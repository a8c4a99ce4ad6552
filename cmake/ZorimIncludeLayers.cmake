# cmake -DSOURCES_DIR=<ZorimApp/Sources> -P ZorimIncludeLayers.cmake
# Fails on every quoted include that crosses the layers the wrong way: one screen folder into
# another, Data, Common, Kit or State into Screens, Data into State or Kit, and Common into
# Data, State or Kit. Every source folder is on the include path (the QML type registration
# includes headers by their bare names), so an include is resolved by its path (from the
# including file's folder, then from Sources) and otherwise by its file name, which is unique;
# one found only by its file name in another folder fails too, as the reader could not tell
# its layer. A screen reaches the local clock and the zones through Common/Date and
# Data/TodoDay, links and mail through State/LinkOpening and State/MailSending and backups
# through Data/StoreBackup, not the platform's LocalTimeZone, ZonedDay, UrlOpener, MailComposer
# and FileExporter; and only Data names the store's error, ObjectStoreError: the layers above
# catch AppError.
cmake_minimum_required(VERSION 3.19)

if(NOT IS_DIRECTORY "${SOURCES_DIR}")
    message(FATAL_ERROR "No source folder at '${SOURCES_DIR}'")
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCES_DIR} ${SOURCES_DIR}/*.h ${SOURCES_DIR}/*.cpp)
list(SORT files)

foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    if(DEFINED by_name_${name})
        set(by_name_${name} "")
    else()
        set(by_name_${name} ${file})
    endif()
endforeach()

# The layer of a file relative to Sources: Screens/<Folder>, or its top folder.
function(layer_of file out)
    if(file MATCHES "^Screens/([^/]+)/")
        set(${out} "Screens/${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(file MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# `out` is the included file relative to Sources, or empty for one outside it; `by_name` is
# true when only its file name found it.
function(resolve including included out by_name)
    get_filename_component(folder ${including} DIRECTORY)
    set(${out} "" PARENT_SCOPE)
    set(${by_name} FALSE PARENT_SCOPE)
    foreach(candidate "${folder}/${included}" "${included}")
        cmake_path(NORMAL_PATH candidate)
        if(EXISTS "${SOURCES_DIR}/${candidate}" AND NOT IS_DIRECTORY "${SOURCES_DIR}/${candidate}")
            set(${out} ${candidate} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    get_filename_component(name "${included}" NAME)
    if(DEFINED by_name_${name})
        set(${out} "${by_name_${name}}" PARENT_SCOPE)
        set(${by_name} TRUE PARENT_SCOPE)
    endif()
endfunction()

# The platform headers a layer reaches through the app's own helpers instead.
function(platform_kept_from from included out)
    get_filename_component(name "${included}" NAME)
    set(wrong FALSE)
    if(from MATCHES "^Screens/" AND name MATCHES "^(LocalTimeZone|ZonedDay|UrlOpener|MailComposer|FileExporter)\\.h$")
        set(wrong TRUE)
    elseif(NOT from STREQUAL "Data" AND name STREQUAL "ObjectStoreError.h")
        set(wrong TRUE)
    endif()
    set(${out} ${wrong} PARENT_SCOPE)
endfunction()

function(crosses from to out)
    set(wrong FALSE)
    if(from MATCHES "^Screens/" AND to MATCHES "^Screens/" AND NOT from STREQUAL to)
        set(wrong TRUE)
    elseif(from MATCHES "^(Data|Common|Kit|State)$" AND to MATCHES "^Screens/")
        set(wrong TRUE)
    elseif(from STREQUAL "Data" AND to MATCHES "^(State|Kit)$")
        set(wrong TRUE)
    elseif(from STREQUAL "Common" AND to MATCHES "^(Data|State|Kit)$")
        set(wrong TRUE)
    endif()
    set(${out} ${wrong} PARENT_SCOPE)
endfunction()

set(found "")
foreach(file IN LISTS files)
    layer_of(${file} from)
    file(READ ${SOURCES_DIR}/${file} text)
    if(NOT from STREQUAL "Data" AND text MATCHES "ObjectStoreError")
        string(APPEND found "  ${file}: names ObjectStoreError (${from} catches AppError)\n")
    endif()
    file(STRINGS ${SOURCES_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "\"([^\"]+)\"" ignored "${line}")
        set(included "${CMAKE_MATCH_1}")
        resolve(${file} "${included}" target by_name)
        if(target STREQUAL "")
            platform_kept_from("${from}" "${included}" wrong)
            set(why "${from} into the platform's ${included}")
        elseif(by_name)
            set(wrong TRUE)
            set(why "by its bare name: include it as ${target}")
        else()
            layer_of(${target} to)
            crosses("${from}" "${to}" wrong)
            set(why "${from} into ${to}")
        endif()
        if(wrong)
            # The line number: the newlines before the line's first occurrence, plus one.
            string(FIND "${text}" "${line}" position)
            string(SUBSTRING "${text}" 0 ${position} before)
            string(REGEX REPLACE "[^\n]" "" before "${before}")
            string(LENGTH "${before}" number)
            math(EXPR number "${number} + 1")
            string(STRIP "${line}" line)
            string(APPEND found "  ${file}:${number}: ${line} (${why})\n")
        endif()
    endforeach()
endforeach()

if(NOT found STREQUAL "")
    message(FATAL_ERROR "Includes that cross the layers the wrong way (see docs/ARCHITECTURE.md):\n${found}")
endif()
list(LENGTH files count)
message(STATUS "${count} files include only what their layer may use")
