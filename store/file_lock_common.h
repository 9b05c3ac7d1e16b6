// SPDX-License-Identifier: MIT
#pragma once

// What the two halves of the lock, file_lock_posix.cpp and
// file_lock_windows.cpp, share; defined in file_lock.cpp.
#include <QDeadlineTimer>
#include <QString>
#include <functional>

namespace pvq {

// What one try at the lock, which never waits, came to. A try that fails
// says why in the reason it is given.
enum class LockTry { kTaken, kHeldElsewhere, kFailed };

// Tries `tryOnce` until it takes the lock or fails, pausing while another
// holder has it, until `deadline`: past it, `reason` says that the lock
// was held for longer than `waitMs`. Pauses are short and grow, so that a
// lock let go soon is taken soon and a long wait does not spin.
bool takeLockWaiting(const QDeadlineTimer& deadline, int waitMs,
                     const std::function<LockTry(QString*)>& tryOnce, QString* reason);

}  // namespace pvq
