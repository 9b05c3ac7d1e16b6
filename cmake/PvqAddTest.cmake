# SPDX-License-Identifier: MIT
# One way to add a test program, so that every test runs alike: linked to
# its test framework, named "<program>." in CTest, headless, in a fixed
# locale, and ended by CTest when it hangs instead of waiting for ever.
#
#   pvq_add_test(<program> SOURCES <file>... LIBRARIES <target>... [QT])
#
# Without QT the program is a GoogleTest suite and every test in it is a
# CTest test of its own; with QT it is a Qt Test program, run whole.
include(GoogleTest)

set(PVQ_TEST_TIMEOUT 120 CACHE STRING "Seconds a test program may run")
set(PVQ_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "QT_QPA_PLATFORMTHEME="
  "LANG=C.UTF-8"
  "LC_ALL=C.UTF-8")
# A sanitized build stops at the first report, with a stack trace, and
# leaves alone only the leaks that testing/sanitizers/ proves are Qt's.
if(PVQ_SANITIZE)
  set(pvq_sanitizer_files ${PROJECT_SOURCE_DIR}/testing/sanitizers)
  list(APPEND PVQ_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${pvq_sanitizer_files}/lsan.supp:print_suppressions=0")
endif()

# Wine hands a Windows program the QT_ variables only under a WINE prefix,
# so that the build machine's Qt settings do not reach it by accident.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
  foreach(variable IN LISTS PVQ_TEST_ENVIRONMENT)
    if(variable MATCHES "^QT_")
      list(APPEND PVQ_TEST_ENVIRONMENT "WINE${variable}")
    endif()
  endforeach()
endif()

function(pvq_add_test program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "SOURCES;LIBRARIES")
  add_executable(${program} ${arg_SOURCES})
  target_link_libraries(${program} PRIVATE ${arg_LIBRARIES})
  if(arg_QT)
    target_link_libraries(${program} PRIVATE Qt6::Test)
    add_test(NAME ${program} COMMAND ${program})
    set_tests_properties(${program} PROPERTIES
      TIMEOUT ${PVQ_TEST_TIMEOUT}
      ENVIRONMENT "${PVQ_TEST_ENVIRONMENT}")
  else()
    target_link_libraries(${program} PRIVATE GTest::gtest_main)
    # A cross-built program can only be asked for its tests when they run.
    if(CMAKE_CROSSCOMPILING)
      set(discovery PRE_TEST)
    else()
      set(discovery POST_BUILD)
    endif()
    gtest_discover_tests(${program}
      TEST_PREFIX "${program}."
      DISCOVERY_MODE ${discovery}
      DISCOVERY_TIMEOUT 60
      PROPERTIES
        TIMEOUT ${PVQ_TEST_TIMEOUT}
        ENVIRONMENT "${PVQ_TEST_ENVIRONMENT}")
  endif()
endfunction()
