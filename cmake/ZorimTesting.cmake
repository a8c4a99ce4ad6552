# Test helpers: every test runs headless under CTest.

find_package(Qt6 6.4 REQUIRED COMPONENTS Test QuickTest)

# A guard against a hung test, not a measure of speed: a loaded machine runs the long view
# tests several times slower than a quiet one. The one limit of every test: CTest's own
# --timeout gives way to it.
if(NOT DEFINED ZORIM_TEST_TIMEOUT)
    set(ZORIM_TEST_TIMEOUT 900)
endif()

# Every test program runs in a temporary home of its own (TestSupport/ProcessHome.cpp). These
# two run with the user's environment, before and after every test, and fail the run when
# anything changed in the user's own Zorim folders meanwhile.
add_test(NAME RealHomeBefore COMMAND ${CMAKE_COMMAND} -DMODE=snapshot
    -DSNAPSHOT=${CMAKE_BINARY_DIR}/real-home-snapshot.txt -P ${CMAKE_CURRENT_LIST_DIR}/ZorimRealHomeCheck.cmake)
add_test(NAME RealHomeUntouched COMMAND ${CMAKE_COMMAND} -DMODE=check
    -DSNAPSHOT=${CMAKE_BINARY_DIR}/real-home-snapshot.txt -P ${CMAKE_CURRENT_LIST_DIR}/ZorimRealHomeCheck.cmake)
set_tests_properties(RealHomeBefore PROPERTIES FIXTURES_SETUP ZorimRealHome)
set_tests_properties(RealHomeUntouched PROPERTIES FIXTURES_CLEANUP ZorimRealHome)
set(ZORIM_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LANG=en_US.UTF-8
    QTEST_FUNCTION_TIMEOUT=${ZORIM_TEST_TIMEOUT}000
    ${ZORIM_SANITIZER_ENVIRONMENT})
# For a program that shows Qt Quick views (see ZorimSanitize.cmake).
set(ZORIM_VIEWS_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LANG=en_US.UTF-8
    QTEST_FUNCTION_TIMEOUT=${ZORIM_TEST_TIMEOUT}000 ${ZORIM_SANITIZER_VIEWS_ENVIRONMENT})

# Tests that take more than about ten seconds stay out of the `quick` label: those CTest timed so
# (tools/update-slow-tests.sh writes the list from its record).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/slow-tests.txt ZORIM_SLOW_TESTS REGEX "^[A-Za-z]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/slow-tests.txt)

# Labels for choosing a subset with `ctest -L`: quick, store, views, screenshots, sanitizer (and lint, below);
# and the check that the test left the user's home alone.
function(zorim_label_test name shows_views)
    set(labels)
    if(ZORIM_SANITIZE)
        list(APPEND labels sanitizer)
    endif()
    if(shows_views)
        list(APPEND labels views)
    endif()
    if(name MATCHES "Screenshots$")
        list(APPEND labels screenshots)
    endif()
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/(Platform/ObjectStore|ZorimCoreData)/")
        list(APPEND labels store)
    endif()
    if(NOT name IN_LIST ZORIM_SLOW_TESTS AND NOT name MATCHES "Screenshots$")
        list(APPEND labels quick)
    endif()
    set_property(TEST ${name} APPEND PROPERTY LABELS ${labels})
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED ZorimRealHome)
endfunction()

# zorim_add_test(<name> [SHOWS_VIEWS] SOURCES <files...> LIBS <targets...>)
# A Qt Test executable, run in a temporary home (HOME, XDG folders, ZORIM_HOME).
# SHOWS_VIEWS: the test, or the program it starts, shows Qt Quick views.
function(zorim_add_test name)
    cmake_parse_arguments(ARG "SHOWS_VIEWS" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ZorimProcessHome ZorimTestSupport ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(environment ${ZORIM_TEST_ENVIRONMENT})
    if(ARG_SHOWS_VIEWS)
        set(environment ${ZORIM_VIEWS_TEST_ENVIRONMENT})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${ZORIM_TEST_TIMEOUT})
    zorim_label_test(${name} "${ARG_SHOWS_VIEWS}")
endfunction()

# zorim_add_quick_test(<name> SOURCES <main.cpp...> QML_DIR <dir> LIBS <targets...>)
# A Qt Quick Test executable running every tst_*.qml in QML_DIR, in a temporary home.
function(zorim_add_quick_test name)
    cmake_parse_arguments(ARG "" "QML_DIR" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::QuickTest Qt6::Quick ZorimProcessHome ZorimTestSupport ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_QML_DIR}")
    add_test(NAME ${name} COMMAND ${name} -input ${ARG_QML_DIR} -import ${CMAKE_BINARY_DIR}/qml)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${ZORIM_VIEWS_TEST_ENVIRONMENT};QML_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml"
        TIMEOUT ${ZORIM_TEST_TIMEOUT})
    zorim_label_test(${name} TRUE)
endfunction()

# The source checks, labelled `lint`: spelling over every tracked file, and (ZORIM_CLANG_TIDY) clang-tidy
# with the project's .clang-tidy over the program's sources this build compiles. Only in a build
# without the sanitizers, so CI runs each once.
if(NOT ZORIM_SANITIZE)
    add_test(NAME SpellingCheck COMMAND ${PROJECT_SOURCE_DIR}/tools/check-spelling.sh)
    set_tests_properties(SpellingCheck PROPERTIES LABELS "lint;quick" TIMEOUT 120)
    if(ZORIM_CLANG_TIDY)
        add_test(NAME ClangTidyCheck COMMAND ${PROJECT_SOURCE_DIR}/tools/check-tidy.sh ${CMAKE_BINARY_DIR})
        set_tests_properties(ClangTidyCheck PROPERTIES LABELS lint PROCESSORS 4 TIMEOUT ${ZORIM_TEST_TIMEOUT})
    endif()
endif()
