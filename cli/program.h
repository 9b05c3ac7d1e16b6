// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include "cli/console.h"

namespace pvq::cli {

// The whole program after start-up: reads `arguments` (the program's own
// name first), runs the command and returns the exit status. The data
// folder comes from `environment` unless --data-dir names one; the version
// history lies in the user's application data, so the application's name
// has to be set first.
int runProgram(const QStringList& arguments, const QProcessEnvironment& environment,
               Console& console);

}  // namespace pvq::cli
