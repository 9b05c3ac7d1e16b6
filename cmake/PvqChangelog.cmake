# SPDX-License-Identifier: MIT
# CHANGELOG.md is the one record of the releases: the Debian package's
# changelog and the AppStream release notes are made from it here, when
# CMake configures (CHANGELOG.md is watched, so an edit configures again).
#
#   pvq_changelog(<CHANGELOG.md>
#     PACKAGE <name> DEBIAN_REVISION <n> DISTRIBUTION <suite>
#     MAINTAINER <"Name <address>"> DEBIAN_CHANGELOG <file>
#     RELEASES_XML <var> RELEASE_COUNT <var>)
#
# A release is a line "## <version> (<yyyy>-<mm>-<dd>)" followed by items
# "- text", a wrapped line indented by two spaces; text before the first
# release is the file's introduction. Anything else inside a release stops
# the configuration, and so does a newest release that is not the
# project's version: a version without its notes never reaches a package.

# Sets <out_var> to the English day of the week of a date, as Debian
# changelogs write it (Sakamoto's method).
function(pvq_weekday out_var year month day)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${out_var} ${name} PARENT_SCOPE)
endfunction()

function(pvq_xml_escape out_var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Debian's changelog lines end before column 81.
function(pvq_check_debian_line where line)
  string(LENGTH "${line}" length)
  if(length GREATER 80)
    message(FATAL_ERROR "${where}: the line is too long for Debian's changelog; "
      "keep the lines of CHANGELOG.md's releases to 78 characters")
  endif()
endfunction()

function(pvq_changelog markdown)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "PACKAGE;DEBIAN_REVISION;DISTRIBUTION;MAINTAINER;DEBIAN_CHANGELOG;RELEASES_XML;RELEASE_COUNT" "")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${markdown})
  file(READ ${markdown} text)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

  set(debian "")
  set(xml "")
  set(count 0)
  set(line_number 0)
  # The open release (its Debian trailer) and the open item (Debian lines
  # so far, the same words on one line for AppStream).
  set(trailer "")
  set(item_debian "")
  set(item_xml "")
  # Lines are cut out of the text one by one, never as a CMake list: a
  # semicolon or a bracket in a note must not split it.
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    math(EXPR line_number "${line_number} + 1")
    set(where "${markdown}:${line_number}")

    set(closes_item FALSE)
    if(line MATCHES "^## " OR line MATCHES "^- ")
      set(closes_item TRUE)
    endif()
    if(closes_item AND NOT item_debian STREQUAL "")
      string(APPEND debian "${item_debian}")
      string(APPEND xml "          <li>${item_xml}</li>\n")
      set(item_debian "")
    endif()

    if(line MATCHES "^## ")
      if(NOT line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
        message(FATAL_ERROR "${where}: a release heading is \"## <version> (<yyyy>-<mm>-<dd>)\", not \"${line}\"")
      endif()
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      set(iso_date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
      set(month ${CMAKE_MATCH_3})
      set(day ${CMAKE_MATCH_4})
      # Leading zeros would make math() read the numbers as octal.
      string(REGEX REPLACE "^0" "" month "${month}")
      string(REGEX REPLACE "^0" "" day "${day}")
      if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
        message(FATAL_ERROR "${where}: ${iso_date} is not a date")
      endif()
      if(count EQUAL 0 AND NOT version STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "${where}: the newest release in ${markdown} is ${version}, "
          "but the project's version is ${PROJECT_VERSION}: add the release's notes")
      endif()
      if(NOT trailer STREQUAL "")
        string(APPEND debian "${trailer}")
        string(APPEND xml "        </ul>\n      </description>\n    </release>\n")
      endif()
      math(EXPR count "${count} + 1")
      pvq_weekday(weekday ${year} ${month} ${day})
      math(EXPR month_index "${month} - 1")
      list(GET months ${month_index} month_name)
      string(APPEND debian
        "${arg_PACKAGE} (${version}-${arg_DEBIAN_REVISION}) ${arg_DISTRIBUTION}; urgency=medium\n\n")
      set(trailer "\n -- ${arg_MAINTAINER}  ${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000\n\n")
      string(APPEND xml "    <release version=\"${version}\" date=\"${iso_date}\">\n"
        "      <description>\n        <ul>\n")
    elseif(trailer STREQUAL "")
      # The introduction, before the first release.
    elseif(line MATCHES "^- (.+)$")
      pvq_check_debian_line("${where}" "  * ${CMAKE_MATCH_1}")
      set(item_debian "  * ${CMAKE_MATCH_1}\n")
      pvq_xml_escape(item_xml "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ].*)$")
      if(item_debian STREQUAL "")
        message(FATAL_ERROR "${where}: an indented line belongs to an item (\"- \") above it")
      endif()
      pvq_check_debian_line("${where}" "    ${CMAKE_MATCH_1}")
      string(APPEND item_debian "    ${CMAKE_MATCH_1}\n")
      pvq_xml_escape(words "${CMAKE_MATCH_1}")
      string(APPEND item_xml " ${words}")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${where}: a release holds only items (\"- \") and their "
        "wrapped lines, indented by two spaces, not \"${line}\"")
    endif()
  endwhile()

  if(trailer STREQUAL "")
    message(FATAL_ERROR "${markdown} holds no release")
  endif()
  if(NOT item_debian STREQUAL "")
    string(APPEND debian "${item_debian}")
    string(APPEND xml "          <li>${item_xml}</li>\n")
  endif()
  string(APPEND debian "${trailer}")
  string(APPEND xml "        </ul>\n      </description>\n    </release>\n")
  # Debian keeps no blank line after the last entry.
  string(REGEX REPLACE "\n+$" "\n" debian "${debian}")

  # Written only when it changed, so that nothing made from it is made again.
  set(old "")
  if(EXISTS ${arg_DEBIAN_CHANGELOG})
    file(READ ${arg_DEBIAN_CHANGELOG} old)
  endif()
  if(NOT old STREQUAL debian)
    file(WRITE ${arg_DEBIAN_CHANGELOG} "${debian}")
  endif()
  set(${arg_RELEASES_XML} "${xml}" PARENT_SCOPE)
  set(${arg_RELEASE_COUNT} ${count} PARENT_SCOPE)
endfunction()
