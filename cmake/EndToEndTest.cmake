# An end-to-end test: the built program driven in a real window system. Its
# waits (tests/e2e/harness/waiting.py) last until shortly before ctest's own
# timeout, which the test is told, rather than any figure of their own: a
# window that has not appeared while its program runs is slowness.
#   normgraph_e2e_test(NAME TIMEOUT SECONDS LABELS ... [ENVIRONMENT ...] COMMAND ...)
function(normgraph_e2e_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "LABELS;ENVIRONMENT;COMMAND")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT}
                       ENVIRONMENT "NORMGRAPH_TEST_TIMEOUT=${arg_TIMEOUT};${arg_ENVIRONMENT}")
endfunction()
