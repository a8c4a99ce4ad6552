# The warnings every build shows. They become errors only where ZORIM_WARNINGS_AS_ERRORS is on
# (the CI preset, tools/run-tests.sh), so a newer compiler's new warning never breaks a user's build.
add_compile_options(-Wall -Wextra -Woverloaded-virtual -Wnon-virtual-dtor -Wsuggest-override)
if(ZORIM_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()
