# Run at install time, when CMAKE_INSTALL_PREFIX is the prefix given to `cmake --install`:
# installs the menu entry made from TEMPLATE with the full path of the installed program.
set(ZORIM_APP_ID ${APP_ID})
set(ZORIM_PROGRAM "${CMAKE_INSTALL_PREFIX}/${BINDIR}/zorim")
# Quoted in Exec, so only the characters that would need escaping there are refused.
if(ZORIM_PROGRAM MATCHES "[\"`$\\\\]")
    message(FATAL_ERROR "The menu entry cannot name a program under ${CMAKE_INSTALL_PREFIX}: "
        "its path holds a quote, backquote, dollar or backslash.")
endif()
# One file per prefix: installs into two prefixes may run at once.
string(SHA1 prefix_key "${CMAKE_INSTALL_PREFIX}")
set(entry ${WORK}/${prefix_key}/${ZORIM_APP_ID}.desktop)
configure_file(${TEMPLATE} ${entry} @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications" TYPE FILE FILES ${entry})
