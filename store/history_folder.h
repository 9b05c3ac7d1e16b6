// SPDX-License-Identifier: MIT
#pragma once

// The version history's own folders as each system has them: how one is
// judged and how it is made. Each half is in history_folder_posix.cpp or
// history_folder_windows.cpp.
#include <QString>

namespace pvq {

// Why `path` cannot serve as one of the history's own folders, or an empty
// string when it can; `missing` says that nothing stands there. A link is
// refused rather than followed: writing through it would put the versions,
// and whatever the history does to its folders, somewhere else.
QString ownFolderProblem(const QString& path, bool* missing);

// Makes the folder at `path`, whose parent exists, for its owner alone
// from the moment it is made; false, with errno set where the system sets
// it, when it cannot.
bool makeFolderForOwner(const QString& path);

}  // namespace pvq
