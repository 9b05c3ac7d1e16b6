// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace pvq {

// `fileName` upper-cased as the car files' code page upper-cases, character
// for character: the names two files have when Windows takes them for the
// same file. Characters outside the code page stay as they are.
QString codePageUpperCase(QStringView fileName);

// The names of the entries in `folder` that equal `fileName` ignoring case
// by the code page's rule, sorted. Entries whose names the host cannot
// spell as text match nothing. An unreadable folder has no entries.
QStringList namesEqualIgnoringCase(const QString& folder, const QString& fileName);

}  // namespace pvq
