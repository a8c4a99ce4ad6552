# The warnings every build shows. They become errors only where ZORIM_WARNINGS_AS_ERRORS is on
# (the CI presets), so a newer compiler's new warning never breaks a user's build.
# An aggregate initialised without its trailing members gives them their defaults, which the
# code leans on (a change's identity, a list order's keys): GCC's warning for it stays off.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Woverloaded-virtual -Wnon-virtual-dtor
    -Wsuggest-override)
if(ZORIM_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()
