# The table of refused GRAFs that the form model's, the window's and the
# page's tests share (tests/form/refusals.json), written for the C++ tests as
# rows of tests/RefusalTable.h into ${NORMGRAPH_TEST_GENERATED}/Refusals.inc.
set(NORMGRAPH_TEST_GENERATED ${PROJECT_BINARY_DIR}/tests/generated)
set(table ${PROJECT_SOURCE_DIR}/tests/form/refusals.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
file(READ ${table} json)

# A C++ string literal's body: only texts with no quote, backslash or control
# character can be a row's.
function(refusal_literal text out)
  if(text MATCHES "[\"\\\\\n\r\t]")
    message(FATAL_ERROR "refusals.json: a text with a quote, backslash or control character: ${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(JSON count LENGTH "${json}" rows)
math(EXPR last "${count} - 1")
set(rows "")
foreach(i RANGE ${last})
  foreach(key name deviation mean message putRight)
    string(JSON ${key} GET "${json}" rows ${i} ${key})
  endforeach()
  string(JSON text GET "${json}" messages ${message})
  foreach(key name deviation mean text)
    refusal_literal("${${key}}" ${key})
  endforeach()
  string(APPEND rows "    {\"${name}\", u\"${deviation}\", u\"${mean}\", u\"${text}\", \"${putRight}\"},\n")
endforeach()
file(CONFIGURE OUTPUT ${NORMGRAPH_TEST_GENERATED}/Refusals.inc CONTENT "${rows}" @ONLY)
