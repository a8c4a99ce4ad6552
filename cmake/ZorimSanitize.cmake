# ZORIM_SANITIZE: every target built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Any fault either finds ends the program with an error, so a test that meets one fails.
# -O1 keeps the build and the slower instrumented run short; -g1 still gives the reports
# their file names and lines.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
add_link_options(-fsanitize=address,undefined)

# What the tests run with in such a build (see zorim_add_test). Qt is built without frame
# pointers, so allocations are traced the slow way: the suppressions name Qt's own callers.
set(ZORIM_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.txt:print_suppressions=0")
# Instrumented tests run several times slower; the slowest took about 4 minutes on 8 cores.
set(ZORIM_TEST_TIMEOUT 900)
