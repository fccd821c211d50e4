# The form's design table (src/form/design.json), read for the build: the
# core's C++ tables, the web page's controls and texts and the packages'
# names are written from it, and the end-to-end tests read it as it is.
include_guard(GLOBAL)
set(NORMGRAPH_FORM_DESIGN ${PROJECT_SOURCE_DIR}/src/form/design.json)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NORMGRAPH_FORM_DESIGN})
file(READ ${NORMGRAPH_FORM_DESIGN} NORMGRAPH_FORM_DESIGN_JSON)

# The indices of a JSON array or object, by its path of keys and indices in
# the JSON text: 0 to its length less one, none for an empty one.
function(json_indices out json)
  string(JSON count LENGTH "${json}" ${ARGN})
  set(indices "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(APPEND indices ${i})
    endforeach()
  endif()
  set(${out} ${indices} PARENT_SCOPE)
endfunction()

# A member of the table, by its path of keys and indices: empty if absent.
function(form_design out)
  string(JSON value ERROR_VARIABLE missing GET "${NORMGRAPH_FORM_DESIGN_JSON}" ${ARGN})
  if(missing)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A control's members, by its index, as variables of the caller's named as
# the table names them: name, kind, left, top, width, height, caption,
# accessibleName, for, describedBy.
macro(form_design_control index)
  foreach(key IN ITEMS name kind left top width height caption accessibleName for describedBy)
    form_design(${key} controls ${index} ${key})
  endforeach()
endmacro()

# The indices of the controls, in the table's order.
function(form_design_controls out)
  json_indices(indices "${NORMGRAPH_FORM_DESIGN_JSON}" controls)
  set(${out} ${indices} PARENT_SCOPE)
endfunction()

# A name with its first letter in capitals, as C++ names a constant or kind.
function(form_design_capitalised out name)
  string(SUBSTRING ${name} 0 1 initial)
  string(TOUPPER ${initial} initial)
  string(SUBSTRING ${name} 1 -1 rest)
  set(${out} ${initial}${rest} PARENT_SCOPE)
endfunction()

# The names of the form's texts, in the table's order. A text goes into C++,
# HTML and JSON literals as it stands, so none may hold a quote, a backslash,
# markup or a control character.
function(form_design_texts out)
  json_indices(indices "${NORMGRAPH_FORM_DESIGN_JSON}" texts)
  set(names "")
  foreach(i IN LISTS indices)
    string(JSON name MEMBER "${NORMGRAPH_FORM_DESIGN_JSON}" texts ${i})
    form_design(text texts ${name})
    if(text MATCHES "[\"\\\\<>&\n\r\t]")
      message(FATAL_ERROR "design.json: the text ${name} holds a quote, backslash, markup or control character")
    endif()
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

form_design(NORMGRAPH_PROGRAM_TITLE texts programTitle)
form_design(NORMGRAPH_SUMMARY texts summary)
