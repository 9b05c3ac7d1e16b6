#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include "cli/console.h"

namespace pvq::cli {

// The whole program after start-up: reads `arguments` (the program's own
// name first), runs the command and returns the exit status. The data
// folder comes from `environment` unless --data-dir names one.
int runProgram(const QStringList& arguments, const QProcessEnvironment& environment,
               Console& console);

}  // namespace pvq::cli
