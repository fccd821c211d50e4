# The form's design table (src/form/design.json), read for the build: the
# core's C++ table and the web page's controls are written from it, and the
# end-to-end tests read it as it is.
set(NORMGRAPH_FORM_DESIGN ${PROJECT_SOURCE_DIR}/src/form/design.json)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NORMGRAPH_FORM_DESIGN})
file(READ ${NORMGRAPH_FORM_DESIGN} NORMGRAPH_FORM_DESIGN_JSON)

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
  string(JSON count LENGTH "${NORMGRAPH_FORM_DESIGN_JSON}" controls)
  math(EXPR last "${count} - 1")
  set(indices "")
  foreach(i RANGE ${last})
    list(APPEND indices ${i})
  endforeach()
  set(${out} ${indices} PARENT_SCOPE)
endfunction()
