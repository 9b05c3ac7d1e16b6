// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace pvq {

// An exclusive lock that the system keeps for an open file: flock() on
// Unix, LockFileEx() on Windows. The system lets it go when the file is
// closed, so also when its holder ends in any way, killed included: a lock
// file left behind blocks nobody, whatever it holds, empty or not.
class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { unlock(); }

  // Opens the regular file at `path`, creating it for its owner alone, and
  // takes its lock, waiting at most `waitMs` for another holder to let it
  // go. The open follows no link and never waits: a link, FIFO, socket,
  // device or folder at the path is refused as what it is. On failure
  // `reason` says why, without naming the file, and nothing is held.
  bool lock(const QString& path, int waitMs, QString* reason);
  bool isLocked() const { return handle_ != kNone; }
  void unlock();

 private:
  static constexpr qintptr kNone = -1;
  // The file descriptor on Unix, the HANDLE on Windows.
  qintptr handle_ = kNone;
};

// "2 seconds", "1.5 seconds", "1 second": how a wait is named in reasons.
QString waitText(int waitMs);

}  // namespace pvq
