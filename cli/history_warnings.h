// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pvq::cli {

// A version history that cannot be written stops no load and no save, as
// in the window; these say what was not kept, and why.
QString loadedNotKept(const QString& problem);
QString replacedNotKept(const QString& problem);

}  // namespace pvq::cli
