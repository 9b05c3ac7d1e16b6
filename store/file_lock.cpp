// SPDX-License-Identifier: MIT
#include "store/file_lock.h"

#include <QLocale>
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "store/file_lock_common.h"

namespace pvq {

namespace {

// This is the reason given once the deadline passes. For example, 300 ms reads "... longer than
// 0.3 seconds".
QString heldTooLongReason(int waitMs) {
  return QStringLiteral("another program has held it for longer than %1").arg(waitText(waitMs));
}

// Each sleep is the smallest of 2^min(attempt, 4), 20 and the time left: attempts 0 to 4 sleep 1,
// 2, 4, 8 and 16 ms, and later ones 16 ms. A negative remainder counts as zero.
void pause(int attempt, const QDeadlineTimer& deadline) {
  const qint64 ms = std::min<qint64>(
      {qint64(1) << std::min(attempt, 4), 20, std::max<qint64>(deadline.remainingTime(), 0)});
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

bool takeLockWaiting(const QDeadlineTimer& deadline, int waitMs,
                     const std::function<LockTry(QString*)>& tryOnce, QString* reason) {
  // The deadline is checked only after a try, so even a wait of 0 gets one try.
  for (int attempt = 0;; ++attempt) {
    switch (tryOnce(reason)) {
      case LockTry::kTaken:
        return true;
      case LockTry::kFailed:
        return false;
      case LockTry::kHeldElsewhere:
        break;
    }
    if (deadline.hasExpired()) {
      *reason = heldTooLongReason(waitMs);
      return false;
    }
    pause(attempt, deadline);
  }
}

// Only exactly 1000 is singular. The C locale keeps the decimal point a '.', and 'g' with 6 digits
// drops trailing zeros: 1500 gives "1.5", 2000 gives "2".
QString waitText(int waitMs) {
  if (waitMs == 1000) return QStringLiteral("1 second");
  return QStringLiteral("%1 seconds").arg(QLocale::c().toString(waitMs / 1000.0, 'g', 6));
}

// The moved-from lock is left at kNone, so its destructor closes nothing.
FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  // Without this check, unlock would close the very handle about to be taken over.
  if (this != &other) {
    unlock();
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

}  // namespace pvq
