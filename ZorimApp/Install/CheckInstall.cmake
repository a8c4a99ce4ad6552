# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DDATADIR=... -DBINDIR=... -DLIBDIR=... -DVERSION=...
#       -P CheckInstall.cmake
# Installs into a fresh prefix, checks what the desktop and the linker read and what the program
# says without a display, then uninstalls and checks that nothing is left.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(desktop ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop)
set(metainfo ${PREFIX}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
foreach(installed ${PREFIX}/${BINDIR}/zorim ${desktop} ${metainfo}
        ${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg)
    if(NOT EXISTS ${installed})
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()

file(READ ${desktop} entry)
foreach(line "Name=Zorim" "Categories=Office;Calendar;" "Icon=${APP_ID}")
    string(FIND "${entry}" "${line}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${desktop} lacks ${line}")
    endif()
endforeach()

foreach(check "desktop-file-validate;${desktop}" "appstreamcli;validate;--no-net;${metainfo}")
    list(GET check 0 tool)
    find_program(found_${tool} ${tool} REQUIRED)
    execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(result)
        message(FATAL_ERROR "${tool} rejects what was installed:\n${said}")
    endif()
endforeach()
# The project's libraries lie in a folder of their own, off the linker's public path.
file(GLOB public_libraries ${PREFIX}/${LIBDIR}/*.so*)
if(public_libraries)
    message(FATAL_ERROR "libraries on the linker's path: ${public_libraries}")
endif()
file(GLOB private_libraries ${PREFIX}/${LIBDIR}/zorim/*.so)
list(LENGTH private_libraries private_count)
if(private_count LESS 2)
    message(FATAL_ERROR "the libraries are not in ${PREFIX}/${LIBDIR}/zorim: ${private_libraries}")
endif()

# --help and --version print and end, with no display to open a window on and without making a
# data folder; the program finds its libraries through its run path.
set(data_folder ${PREFIX}-data)
file(REMOVE_RECURSE ${data_folder})
foreach(option "--help;Usage: zorim" "--version;Zorim ${VERSION}\n")
    list(GET option 0 argument)
    list(GET option 1 expected)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=LD_LIBRARY_PATH
                QT_QPA_PLATFORM=xcb ZORIM_HOME=${data_folder} ${PREFIX}/${BINDIR}/zorim ${argument}
        RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE complained TIMEOUT 30)
    string(FIND "${said}" "${expected}" found)
    if(result OR NOT found EQUAL 0)
        message(FATAL_ERROR "zorim ${argument} ended with ${result} and said:\n${said}${complained}")
    endif()
    if(EXISTS ${data_folder})
        message(FATAL_ERROR "zorim ${argument} made a data folder")
    endif()
endforeach()

# The uninstall takes every file and the folders the install made, the prefix among them.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(result)
    message(FATAL_ERROR "the uninstall failed:\n${said}")
endif()
if(EXISTS ${PREFIX})
    file(GLOB_RECURSE left LIST_DIRECTORIES true ${PREFIX}/*)
    message(FATAL_ERROR "the uninstall left ${PREFIX}: ${left}")
endif()
file(REMOVE_RECURSE ${PREFIX})
