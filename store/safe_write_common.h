// SPDX-License-Identifier: MIT
#pragma once

// What the two halves of the safe replace, safe_write_posix.cpp and
// safe_write_windows.cpp, share; defined in safe_write.cpp.
#include <QString>
#include <QtGlobal>

namespace pvq {

// The longest name most file systems allow for one file, in bytes on Unix
// and in UTF-16 code units on Windows.
inline constexpr qsizetype kLongestFileName = 255;

// Whether `folder`, where the new file is to be made, exists; the folder
// is never created, and when it is missing `reason` says so.
bool replaceFolderExists(const QString& folder, QString* reason);

}  // namespace pvq
