// SPDX-License-Identifier: MIT
#pragma once

namespace pvq {

// The application's name, which keys its folders in the user's data: the
// window and the command line set it alike, so that each sees the version
// history the other keeps (VersionHistory::defaultRoot()).
inline constexpr char kApplicationName[] = "PVQ Rorir";

}  // namespace pvq
