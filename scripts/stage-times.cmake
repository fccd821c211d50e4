# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files it is about to pack:
# each takes the release's time (SOURCE_DATE_EPOCH, which
# scripts/package-date.cmake sets), for wixl's cabinet, which stores files'
# times but does not read SOURCE_DATE_EPOCH itself.
file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$" OR NOT files)
  message(FATAL_ERROR "stage-times: no release time, or nothing staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
execute_process(COMMAND touch --no-create "--date=@$ENV{SOURCE_DATE_EPOCH}" -- ${files} COMMAND_ERROR_IS_FATAL ANY)
