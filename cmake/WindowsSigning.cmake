# Read by cpack before each package it makes (CPACK_PROJECT_CONFIG_FILE). With
# a certificate in its environment, what a package holds of ours is signed
# before it is packed: the program once staged, and the uninstaller NSIS
# writes. Without one, nothing is signed.
# CPack reads one such file: the release's time first, as on every platform.
include(${CMAKE_CURRENT_LIST_DIR}/../scripts/package-date.cmake)
if(DEFINED ENV{NORMGRAPH_SIGN_PKCS12})
  list(PREPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/../scripts/sign-staged.cmake)
  # makensis runs it on the uninstaller before packing it; "= 0": or fails.
  string(APPEND CPACK_NSIS_DEFINES "\n!uninstfinalize '\"${CPACK_NORMGRAPH_SIGN}\" \"%1\"' = 0")
endif()
