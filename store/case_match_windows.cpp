// SPDX-License-Identifier: MIT
// Windows opens a file whatever the case its name is given in: the file of
// the name asked for is found by opening it, and nothing is looked for
// here.
#include "store/case_match.h"

namespace pvq {

QStringList namesEqualIgnoringCase(const QString&, const QString&) { return {}; }

}  // namespace pvq
