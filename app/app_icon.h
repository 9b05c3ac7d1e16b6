// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace pvq {

// The program's icon at every size compiled into it (PNG, which Qt reads
// without an image plugin).
QIcon appIcon();

}  // namespace pvq
