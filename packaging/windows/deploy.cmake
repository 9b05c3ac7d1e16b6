# SPDX-License-Identifier: MIT
# The portable Windows zip: the program with every DLL and Qt plugin it
# loads, in one folder that runs from wherever it is unzipped, with nothing
# else installed, and the licences of all of it. scripts/windows-package
# installs it into a folder and zips that, the same bytes on every build.

# pvq-rorir-cli.exe, the console program for scripts, needs Qt Core only,
# which the window program brings as well.
install(TARGETS pvq-rorir pvq-rorir-cli RUNTIME DESTINATION .)
install(FILES
  $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
  DESTINATION .)
# Qt looks for its plugins in these folders beside the program.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# The MinGW runtime the program and Qt were built against.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler does not know where ${dll} is (got \"${path}\")")
  endif()
  install(FILES ${path} DESTINATION .)
  set(mingw_${dll} ${path})
endforeach()

# The DLLs come with their symbols, twice their size and of no use to
# someone running the program: strip the copies in the package.
install(CODE "
  file(GLOB_RECURSE dlls \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(dll IN LISTS dlls)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Cannot strip \${dll}\")
    endif()
  endforeach()")

configure_file(windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

set(PVQ_GCC_RUNTIME_DLL ${mingw_libstdc++-6.dll})
set(PVQ_WINPTHREAD_DLL ${mingw_libwinpthread-1.dll})
include(windows/notices.cmake)
