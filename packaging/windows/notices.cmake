# SPDX-License-Identifier: MIT
# The zip's licences and notices: LICENSES/ holds the licence of every
# part of the zip, NOTICE.txt says which part is whose, under which licence
# and where its source is, and the one change made to Qt's source is
# included as a file. The texts and versions come from the Debian packages
# the cross-build uses, so they are those of the files in the zip.
#
# Included by deploy.cmake, which sets PVQ_GCC_RUNTIME_DLL (libstdc++) and
# PVQ_WINPTHREAD_DLL to the DLLs it installs. What keeps the notices from
# being made stops the installation, and so the zip, with the reason; the
# build and its tests go on.
set(licenses ${CMAKE_CURRENT_BINARY_DIR}/LICENSES)
file(MAKE_DIRECTORY ${licenses})

# Stops the zip with <reason> and ends this file.
macro(pvq_notices_stop reason)
  message(WARNING "The Windows zip cannot be made here: its licence notices: ${reason}")
  install(CODE "message(FATAL_ERROR [==[The Windows zip's licence notices: ${reason}]==])")
  return()
endmacro()

find_program(PVQ_DPKG_QUERY dpkg-query)
if(NOT PVQ_DPKG_QUERY)
  pvq_notices_stop("they are made from the Debian packages the DLLs come from, and this machine has no dpkg-query")
endif()

# The Debian package a file comes from: <var>_PACKAGE, _VERSION, _SOURCE
# (source package and version) and _BUILT_USING; <var>_PROBLEM when there
# is none.
function(pvq_debian_package var file)
  file(REAL_PATH "${file}" real)
  execute_process(COMMAND ${PVQ_DPKG_QUERY} --search "${real}"
    OUTPUT_VARIABLE owner RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed OR NOT owner MATCHES "^([^:,]+)(:[a-z0-9]+)?: ")
    set(${var}_PROBLEM "no Debian package holds ${real}" PARENT_SCOPE)
    return()
  endif()
  set(package ${CMAKE_MATCH_1})
  execute_process(COMMAND ${PVQ_DPKG_QUERY} --show
    "--showformat=\${Version}\n\${source:Package} \${source:Version}\n\${Built-Using}\n" ${package}
    OUTPUT_VARIABLE fields RESULT_VARIABLE failed)
  if(failed)
    set(${var}_PROBLEM "dpkg-query cannot show ${package}" PARENT_SCOPE)
    return()
  endif()
  set(${var}_PROBLEM "" PARENT_SCOPE)
  string(REPLACE "\n" ";" fields "${fields}")
  list(GET fields 0 version)
  list(GET fields 1 source)
  list(GET fields 2 built_using)
  set(${var}_PACKAGE ${package} PARENT_SCOPE)
  set(${var}_VERSION ${version} PARENT_SCOPE)
  set(${var}_SOURCE ${source} PARENT_SCOPE)
  set(${var}_BUILT_USING "${built_using}" PARENT_SCOPE)
endfunction()

# Sets <out_var> to the lasting address of a Debian source package's
# version, given as "<name> <version>".
function(pvq_snapshot_url out_var source)
  string(REPLACE " " ";" source "${source}")
  list(GET source 0 name)
  list(GET source 1 version)
  string(REPLACE "+" "%2B" version "${version}")
  set(${out_var} "https://snapshot.debian.org/package/${name}/${version}/" PARENT_SCOPE)
endfunction()

# Copies a licence text into LICENSES/ unless it is there already
# unchanged, so that nothing is made again for nothing.
function(pvq_licence_file name text)
  set(old "")
  if(EXISTS ${licenses}/${name})
    file(READ ${licenses}/${name} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${licenses}/${name} "${text}")
  endif()
endfunction()

# PVQ Rorir's own.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE text)
pvq_licence_file(MIT.txt "${text}")

# Qt, as built by scripts/windows-qt: qtbase 6.4.2 from Debian's source
# package. That script records which source package it built; a Qt made
# before it kept that record was built from 6.4.2+dfsg-10, the version it
# asks for.
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(PVQ_QT_SOURCE "qt6-base 6.4.2+dfsg-10")
if(EXISTS ${qt_prefix}/debian-source)
  file(STRINGS ${qt_prefix}/debian-source PVQ_QT_SOURCE LIMIT_COUNT 1)
endif()
set(PVQ_QT_VERSION ${Qt6Core_VERSION})
# Debian's copyright file of that source package lists every file with
# its copyright and licence, the third-party code in Qt's DLLs included;
# it is installed with Debian's own Qt Core, which the host tools need.
pvq_debian_package(qt_doc /usr/share/doc/libqt6core6/copyright)
if(qt_doc_PROBLEM)
  pvq_notices_stop("${qt_doc_PROBLEM}")
endif()
if(NOT qt_doc_SOURCE STREQUAL PVQ_QT_SOURCE)
  pvq_notices_stop("Qt for Windows was built from ${PVQ_QT_SOURCE}, but the copyright file at hand is that of ${qt_doc_SOURCE} (package ${qt_doc_PACKAGE})")
endif()
file(READ /usr/share/common-licenses/LGPL-3 text)
pvq_licence_file(LGPL-3.0.txt "${text}")
file(READ /usr/share/common-licenses/GPL-3 text)
pvq_licence_file(GPL-3.0.txt "${text}")
file(READ /usr/share/doc/libqt6core6/copyright text)
pvq_licence_file(qt6-base.txt "${text}")
pvq_snapshot_url(PVQ_QT_SOURCE_URL "${PVQ_QT_SOURCE}")
string(REPLACE " " "=" PVQ_QT_SOURCE_APT "${PVQ_QT_SOURCE}")
string(REGEX MATCH "^[0-9]+\\.[0-9]+" PVQ_QT_VERSION_MAJOR_MINOR "${PVQ_QT_VERSION}")
set(PVQ_QT_PATCH qt6-base-6.4.2-opengl-off.patch)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/windows/${PVQ_QT_PATCH} DESTINATION .)

# libstdc++ and libgcc: GPL 3 or later with the GCC Runtime Library
# Exception, whose text Debian's copyright file of the package holds.
pvq_debian_package(gcc ${PVQ_GCC_RUNTIME_DLL})
if(gcc_PROBLEM)
  pvq_notices_stop("${gcc_PROBLEM}")
endif()
set(gcc_copyright /usr/share/doc/${gcc_PACKAGE}/copyright)
file(READ ${gcc_copyright} text)
if(NOT text MATCHES "(GCC RUNTIME LIBRARY EXCEPTION\n.*copyleft\nrequirements of the license of GCC\\.\n)")
  pvq_notices_stop("${gcc_copyright} holds no GCC Runtime Library Exception")
endif()
pvq_licence_file(GCC-exception-3.1.txt "${CMAKE_MATCH_1}")
set(PVQ_GCC_PACKAGE "${gcc_PACKAGE} ${gcc_VERSION}")
set(PVQ_GCC_SOURCE "${gcc_SOURCE}")
pvq_snapshot_url(PVQ_GCC_SOURCE_URL "${gcc_SOURCE}")
# The cross compiler's package is built from GCC's own source package,
# which it names.
if(NOT gcc_BUILT_USING MATCHES "^([^ ]+) \\(= ([^)]+)\\)")
  pvq_notices_stop("${gcc_PACKAGE} names no GCC source it was built with (Built-Using)")
endif()
set(PVQ_GCC_UPSTREAM_SOURCE "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
pvq_snapshot_url(PVQ_GCC_UPSTREAM_SOURCE_URL "${PVQ_GCC_UPSTREAM_SOURCE}")

# winpthreads and the MinGW-w64 runtime that every program and DLL holds
# a part of: Debian's copyright file of mingw-w64 whole, and the parts of
# it on winpthreads with the licences they name.
pvq_debian_package(mingw ${PVQ_WINPTHREAD_DLL})
if(mingw_PROBLEM)
  pvq_notices_stop("${mingw_PROBLEM}")
endif()
set(mingw_copyright /usr/share/doc/${mingw_PACKAGE}/copyright)
file(READ ${mingw_copyright} text)
pvq_licence_file(mingw-w64.txt "${text}")
execute_process(
  COMMAND awk [[
    BEGIN { RS = ""; ORS = "\n\n" }
    # First pass: the paragraphs on winpthreads (its tests are not in the
    # DLL) and the licences they name.
    NR == FNR {
      if ($0 ~ /^Files: mingw-w64-libraries\/winpthreads\// && $0 !~ /tests_pthread/) {
        print
        if (match($0, /\nLicense: [^\n]+/))
          named[substr($0, RSTART + 10, RLENGTH - 10)] = 1
      }
      next
    }
    # Second pass: those licences' texts, given once on their own.
    /^License: / {
      split($0, lines, "\n")
      name = substr(lines[1], 10)
      if (name in named && $0 ~ /\n /) print
    }
  ]] ${mingw_copyright} ${mingw_copyright}
  OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed OR NOT text MATCHES "winpthreads" OR NOT text MATCHES "\nLicense: expat\n")
  pvq_notices_stop("winpthreads' licence is not where it was in ${mingw_copyright}")
endif()
pvq_licence_file(winpthreads.txt
  "winpthreads (libwinpthread-1.dll): the parts on it of Debian's copyright file of\n${mingw_SOURCE}, with the licences they name.\n\n${text}")
set(PVQ_MINGW_PACKAGE "${mingw_PACKAGE} ${mingw_VERSION}")
set(PVQ_MINGW_SOURCE "${mingw_SOURCE}")
pvq_snapshot_url(PVQ_MINGW_SOURCE_URL "${mingw_SOURCE}")

install(DIRECTORY ${licenses} DESTINATION .)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/NOTICE.txt.in
  ${CMAKE_CURRENT_BINARY_DIR}/NOTICE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/NOTICE.txt DESTINATION .)
