// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace pvq {

// The names of the entries in `folder` that equal `fileName` ignoring case
// by the code page's rule, sorted. Entries whose names the host cannot
// spell as text match nothing. An unreadable folder has no entries. On
// Windows, which finds a file ignoring case itself, there are none.
QStringList namesEqualIgnoringCase(const QString& folder, const QString& fileName);

}  // namespace pvq
