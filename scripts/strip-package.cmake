# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files it is about to pack:
# strips the program as Debian's own packages are stripped.
file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(programs ${files})
list(FILTER programs INCLUDE REGEX "/bin/normgraph$")
if(NOT programs)
  message(FATAL_ERROR "strip-package: no bin/normgraph under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_NORMGRAPH_STRIP}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
