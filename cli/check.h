// SPDX-License-Identifier: MIT
#pragma once

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "store/car_store.h"

namespace pvq::cli {

// Reports on each car file or file path named, changing nothing: Success
// when every file is sound, Problem when any is not, Failure when a file
// cannot be read (the others are still checked).
ExitStatus check(const Invocation& invocation, const CarStore& store, Console& console);

// True when `argument` names a file rather than a car: it holds a path
// separator or ends in ".pvq".
bool namesAFile(const QString& argument);

}  // namespace pvq::cli
