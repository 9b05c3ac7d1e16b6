// SPDX-License-Identifier: MIT
#pragma once

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "store/car_store.h"

namespace pvq::cli {

// Lists the versions kept of a car file, newest first, a line each: id,
// local time, kind and size, separated by tabs.
ExitStatus history(const Invocation& invocation, const CarStore& store, Console& console);

}  // namespace pvq::cli
