// SPDX-License-Identifier: MIT
#pragma once

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "store/car_store.h"

namespace pvq::cli {

// Puts a kept version back in place of the car file with the atomic save,
// which keeps the file it replaces as a version like every save.
ExitStatus restore(const Invocation& invocation, const CarStore& store, Console& console);

}  // namespace pvq::cli
