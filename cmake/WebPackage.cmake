# What a school's IT hosts: the web page's site as one zip, whose folder
# normgraph/ goes as it is into any static web server's files
# (docs/hosting.md).
#   cmake --build --preset web --target package
install(DIRECTORY ${PROJECT_BINARY_DIR}/site/ DESTINATION normgraph)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME normgraph)
set(CPACK_SYSTEM_NAME web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
