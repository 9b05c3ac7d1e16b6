# SPDX-License-Identifier: MIT
# Who makes PVQ Rorir and how desktops and packages name it, in one place:
# the desktop entry, the AppStream metadata, the window's desktop file name,
# the Debian package (Maintainer, changelog, copyright) and the Windows
# zip's notices all take these.

# The reverse-DNS id of the project's home below: AppStream turns the
# hyphens of GitHub names into underscores and wants no capitals. The
# desktop entry and the AppStream file are named after it, and the window
# tells Wayland the same name.
set(PVQ_APP_ID io.github.pvq_rorir.pvq_rorir)
set(PVQ_HOMEPAGE https://github.com/pvq-rorir/pvq-rorir)
set(PVQ_BUGTRACKER ${PVQ_HOMEPAGE}/issues)
# The project has no mailbox of its own yet: the address is the GitHub
# name's, which delivers nothing; bugs go to the bug tracker above. Change
# it here once there is one.
set(PVQ_MAINTAINER "PVQ Rorir developers <pvq-rorir@users.noreply.github.com>")

# LICENSE is the one statement of the copyright: "<years> <holders>".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE pvq_copyright_line REGEX "^Copyright \\(c\\) ")
if(NOT pvq_copyright_line MATCHES "^Copyright \\(c\\) ([0-9].+)$")
  message(FATAL_ERROR "LICENSE holds no line \"Copyright (c) <years> <holders>\"")
endif()
set(PVQ_COPYRIGHT "${CMAKE_MATCH_1}")
