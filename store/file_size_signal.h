// SPDX-License-Identifier: MIT
#pragma once

namespace pvq {

// Makes a write past the user's file-size limit (ulimit -f) fail with
// EFBIG, which a save reports like a full disk, instead of ending the
// program with SIGXFSZ and the unsaved work with it. Call once at start,
// before any thread is made. Does nothing where there is no such signal.
void ignoreFileSizeLimitSignal();

}  // namespace pvq
