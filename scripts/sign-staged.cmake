# Run by CPack (CPACK_PRE_BUILD_SCRIPTS, see cmake/WindowsSigning.cmake) on
# the files it is about to pack: the program is signed there, so that every
# package carries it signed.
execute_process(COMMAND "${CPACK_NORMGRAPH_SIGN}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/normgraph.exe"
                COMMAND_ERROR_IS_FATAL ANY)
