# SPDX-License-Identifier: MIT
# Run by CPack on the files it is about to put in the Debian package: strips
# the programs as Debian's own packages are stripped (dh_strip), debug
# information and the compiler's .comment and .note sections included.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "No program to strip in ${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_PVQ_STRIP} --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot strip ${program}")
  endif()
endforeach()
