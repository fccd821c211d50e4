# Read by CPack (CPACK_PROJECT_CONFIG_FILE) before it packs: the files' times
# in the package are the release's, unless the builder set SOURCE_DATE_EPOCH.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_NORMGRAPH_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_NORMGRAPH_SOURCE_DATE_EPOCH}")
endif()
