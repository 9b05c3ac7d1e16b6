// SPDX-License-Identifier: MIT
#pragma once

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "store/car_store.h"

namespace pvq::cli {

// Load, Add for each colour, Change for each neighbourhood code asked for,
// Generate File and Save, as the window does them, and a summary. All the
// work is done in memory first: a refusal writes nothing at all.
ExitStatus generate(const Invocation& invocation, const CarStore& store, Console& console);

}  // namespace pvq::cli
