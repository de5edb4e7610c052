# SPDX-License-Identifier: GPL-3.0-or-later
# hotaru_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# Builds one QtTest executable and registers it with CTest; every test runs
# without a display and with its own scratch HOME so it never touches the
# user's files.
function(hotaru_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  # A test of what only a POSIX system has is not built for Windows and is
  # told skipped, with what it needs (windows/WineTests.cmake).
  if(DEFINED HOTARU_POSIX_ONLY_${T_NAME})
    add_executable(${T_NAME} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} hotaru_testsupport Qt6::Test)
    hotaru_skipped_test(${T_NAME} "${HOTARU_POSIX_ONLY_${T_NAME}}")
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} hotaru_testsupport Qt6::Test)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOTARU_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()

# hotaru_skipped_test(<name> <reason>): a test that CTest shows skipped,
# with its reason.
function(hotaru_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "SKIP: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP: ")
endfunction()
