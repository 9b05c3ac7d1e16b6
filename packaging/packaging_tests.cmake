# SPDX-License-Identifier: MIT
# The package as distributions check it, and the window program's command
# line that its manual page is made from.

# --version reaches the manual page's header; any other option is refused
# before a window opens (the test would time out on an open window).
add_test(NAME pvq_rorir_version COMMAND pvq-rorir --version)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
set_tests_properties(pvq_rorir_version PROPERTIES
  PASS_REGULAR_EXPRESSION "(^|\n)PVQ Rorir ${version_pattern}\n$"
  TIMEOUT 30 ENVIRONMENT "${PVQ_TEST_ENVIRONMENT}")
add_test(NAME pvq_rorir_unknown_option COMMAND pvq-rorir --no-such-option)
set_tests_properties(pvq_rorir_unknown_option PROPERTIES
  PASS_REGULAR_EXPRESSION "Unknown option 'no-such-option'"
  TIMEOUT 30 ENVIRONMENT "${PVQ_TEST_ENVIRONMENT}")

# Every source file and script states its licence; the script that adds
# the line is tested on a scratch tree.
add_test(NAME spdx_lines COMMAND ${PROJECT_SOURCE_DIR}/scripts/spdx --check)
add_test(NAME spdx_script COMMAND ${PROJECT_SOURCE_DIR}/scripts/spdx_test)

# The checkers are installed by scripts/deps; one that is missing fails its
# test rather than skipping it.
find_program(PVQ_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(PVQ_APPSTREAMCLI appstreamcli)
foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
  if(NOT PVQ_${tool})
    string(TOLOWER "${tool}" name)
    string(REPLACE "_" "-" name "${name}")
    set(PVQ_${tool} sh -c "echo '${name} is not installed (scripts/deps installs it)' >&2; exit 1" --)
  endif()
endforeach()

add_test(NAME desktop_entry_valid COMMAND ${PVQ_DESKTOP_FILE_VALIDATE}
  ${CMAKE_CURRENT_SOURCE_DIR}/pvq-rorir.desktop)
# --no-net: the screenshot's address is checked for its form only, as CI
# may have no network and the address may not be published yet.
add_test(NAME appstream_metainfo_valid COMMAND ${PVQ_APPSTREAMCLI}
  validate --pedantic --strict --no-net ${metainfo})
set_tests_properties(spdx_lines spdx_script desktop_entry_valid appstream_metainfo_valid
  PROPERTIES TIMEOUT ${PVQ_TEST_TIMEOUT})
# The package made from this build folder, as lintian and AppStream judge
# it (see check-deb). A package of sanitized programs is nobody's package.
if(NOT PVQ_SANITIZE)
  add_test(NAME deb_checks COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check-deb
    ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/check-deb)
  set_tests_properties(deb_checks PROPERTIES TIMEOUT ${PVQ_TEST_TIMEOUT})
endif()
