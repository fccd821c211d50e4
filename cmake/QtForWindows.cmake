# Cross-building for Windows with mingw-w64: Qt for Windows as
# scripts/build-qt-windows keeps it (or NORMGRAPH_QT_WINDOWS), searched as a
# second root beside mingw-w64's, with the host's moc, rcc and uic.
if(NOT NORMGRAPH_QT_WINDOWS)
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/build-qt-windows" --print
                  OUTPUT_VARIABLE NORMGRAPH_QT_WINDOWS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT EXISTS "${NORMGRAPH_QT_WINDOWS}/lib/cmake/Qt6")
  message(FATAL_ERROR "No Qt for Windows in ${NORMGRAPH_QT_WINDOWS}: run scripts/build-qt-windows")
endif()
set(NORMGRAPH_QT_WINDOWS "${NORMGRAPH_QT_WINDOWS}" CACHE PATH "Qt for Windows (mingw-w64)")
list(APPEND CMAKE_FIND_ROOT_PATH "${NORMGRAPH_QT_WINDOWS}")

file(GLOB host_qt_tools /usr/lib/*/cmake/Qt6CoreTools)
if(NOT host_qt_tools)
  message(FATAL_ERROR "The host's Qt tools are missing: run scripts/install-deps --windows")
endif()
list(GET host_qt_tools 0 host_qt_tools)
get_filename_component(QT_HOST_PATH_CMAKE_DIR "${host_qt_tools}" DIRECTORY)
set(QT_HOST_PATH /usr)
