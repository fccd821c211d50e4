# Windows x86-64 from Debian: mingw-w64's compilers in their own root, and
# Wine to run what is built. Qt for Windows is found by the project
# (cmake/QtForWindows.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compilers.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
