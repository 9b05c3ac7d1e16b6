// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pvq::cli {

// What --help prints: every command, option and rule, and the exit
// statuses. The manual page is made from it, so it keeps the layout the
// page maker reads (a "Usage:" line, then sections named "Word:").
QString helpText();

// What --version prints: the program's name and version.
QString versionText();

}  // namespace pvq::cli
