# ZORIM_SANITIZE: every target built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Any fault either finds ends the program with an error, so a test that meets one fails.
# -O1 keeps the build and the slower instrumented run short; -g1 still gives the reports
# their file names and lines.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
add_link_options(-fsanitize=address,undefined)

# What the tests run with in such a build (see zorim_add_test). Leak checking is off: the
# threads of the notification centre, the watch session and the store's contexts are still
# running when a test program ends, so what they hold is reported as lost at exit.
set(ZORIM_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=0:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
# Instrumented tests run several times slower.
set(ZORIM_TEST_TIMEOUT 900)
