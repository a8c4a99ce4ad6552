# ZORIM_SANITIZE: every target built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Any fault either finds ends the program with an error, so a test that meets one fails.
# -O1 keeps the build and the slower instrumented run short; -g1 still gives the reports
# their file names and lines.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
add_link_options(-fsanitize=address,undefined)

# What the tests run with in such a build (see zorim_add_test). Leak checking is on: what a
# program still holds when it ends, beyond the Qt caches the suppressions name, fails its test.
# Qt is built without frame pointers, so the fast unwinder sees only the first frame or two of
# an allocation inside Qt. Programs that show Qt Quick views record the whole stack (the slow
# unwinder, many times slower on each allocation), so that the suppressions can name the
# cache an image was loaded into; every other program keeps the fast one.
set(zorim_asan_options "detect_leaks=1:check_initialization_order=1:strict_init_order=1")
set(zorim_reports
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.txt:print_suppressions=0")
set(ZORIM_SANITIZER_ENVIRONMENT "ASAN_OPTIONS=${zorim_asan_options}" ${zorim_reports})
set(ZORIM_SANITIZER_VIEWS_ENVIRONMENT "ASAN_OPTIONS=${zorim_asan_options}:fast_unwind_on_malloc=0" ${zorim_reports})
# What a module allocated once and kept in its own variables stays reachable to the end: no
# module is unloaded (ModulesKeptLoaded.cpp). Programs that may load the graphics driver link it.
add_library(ZorimModulesKeptLoaded OBJECT ${CMAKE_CURRENT_LIST_DIR}/ModulesKeptLoaded.cpp)
target_link_options(ZorimModulesKeptLoaded INTERFACE LINKER:--export-dynamic-symbol=dlclose)

# Instrumented tests run several times slower.
set(ZORIM_TEST_TIMEOUT 1800)
