# GoogleTest for the plain core's tests, built from the source Debian's
# googletest package ships, so that the same tests build natively, for
# Windows and as WebAssembly. Defines normgraph_core_test(NAME SOURCE LIBS...).
set(NORMGRAPH_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source")
if(NOT EXISTS ${NORMGRAPH_GTEST_SOURCE}/CMakeLists.txt)
  normgraph_missing("GoogleTest's source not found at ${NORMGRAPH_GTEST_SOURCE}: no core tests")
  return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# Emscripten's build runs without threads.
if(EMSCRIPTEN)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${NORMGRAPH_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its own code, not ours: its warnings are not ours to make errors of.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)

include(GoogleTest)

# A test of the plain core: NAME is its CTest name, tst_SOURCE its file. Each
# case is a CTest test of its own, NAME.Suite.Case, so a failure is named and
# can be run alone. The cases are listed when ctest runs, through the same
# emulator the tests run under (node), not at build time. Cross-built for
# Windows, each process starts Wine in a virtual X server of its own, a second
# or more: there each binary runs whole, as one test.
function(normgraph_core_test name source)
  add_executable(tst_${source} tst_${source}.cpp)
  target_link_libraries(tst_${source} PRIVATE ${ARGN} gtest_main normgraph_warnings)
  target_include_directories(tst_${source} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${NORMGRAPH_TEST_GENERATED})
  # As WebAssembly, linked without emscripten's whole-program optimising,
  # which cost most of a test's build: its objects are still compiled as the
  # page's are, and the page's own pixels are tested in the browsers.
  if(EMSCRIPTEN)
    target_link_options(tst_${source} PRIVATE -O1)
  endif()
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND tst_${source})
  else()
    gtest_discover_tests(tst_${source} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
set(NORMGRAPH_CORE_TESTS ON)
