# Windows x86-64 from Debian: the mingw-w64 compilers, Qt for Windows as
# scripts/build-qt-windows keeps it (or NORMGRAPH_QT_WINDOWS), the host's Qt
# tools, and Wine to run what is built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT NORMGRAPH_QT_WINDOWS)
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-qt-windows" --print
                  OUTPUT_VARIABLE NORMGRAPH_QT_WINDOWS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT EXISTS "${NORMGRAPH_QT_WINDOWS}/lib/cmake/Qt6")
  message(FATAL_ERROR "No Qt for Windows in ${NORMGRAPH_QT_WINDOWS}: run scripts/build-qt-windows")
endif()
set(NORMGRAPH_QT_WINDOWS "${NORMGRAPH_QT_WINDOWS}" CACHE PATH "Qt for Windows (mingw-w64)")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${NORMGRAPH_QT_WINDOWS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, rcc and uic are the host's.
file(GLOB host_qt_tools /usr/lib/*/cmake/Qt6CoreTools)
list(GET host_qt_tools 0 host_qt_tools)
get_filename_component(QT_HOST_PATH_CMAKE_DIR "${host_qt_tools}" DIRECTORY)
set(QT_HOST_PATH /usr)

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
