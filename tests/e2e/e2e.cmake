# The browser tests: each tests/e2e/*.test.mjs is one CTest test named e2e_<file>, run by
# node against the real `oddsmill serve` in Debian's headless Chromium. Screenshots go to
# e2e-artifacts in the build directory.
if(NOT ODDSMILL_WEB_TESTS)
  return()
endif()
find_program(ODDSMILL_NODE node)
if(NOT ODDSMILL_NODE)
  message(STATUS "node not found: the browser tests are not registered")
  return()
endif()
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.test.mjs)
foreach(test_file ${E2E_TESTS})
  get_filename_component(test_name ${test_file} NAME)
  string(REPLACE ".test.mjs" "" test_name ${test_name})
  add_test(NAME e2e_${test_name}
    COMMAND ${ODDSMILL_NODE} ${CMAKE_SOURCE_DIR}/tests/e2e/run.mjs ${test_name}.test.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)
  set_tests_properties(e2e_${test_name} PROPERTIES
    LABELS e2e
    SKIP_RETURN_CODE 77
    TIMEOUT 600
    ENVIRONMENT "ODDSMILL_BINARY=$<TARGET_FILE:oddsmill>;ODDSMILL_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts")
endforeach()
