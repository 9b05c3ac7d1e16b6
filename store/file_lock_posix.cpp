// SPDX-License-Identifier: MIT
// The car's lock on Unix: flock() on the open lock file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <utility>

#include "store/file_lock.h"
#include "store/file_lock_common.h"
#include "store/posix_file.h"

namespace pvq {

namespace {

// Why the open of `name` failed: what stands there when it is not a file,
// else the system's reason.
QString openFailureReason(const QByteArray& name, int error) {
  struct stat status;
  if (::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
    return notAFileReasonOfMode(status.st_mode);
  return qt_error_string(error);
}

LockTry tryLock(int fd, QString* reason) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockTry::kTaken;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return LockTry::kHeldElsewhere;
    *reason = QStringLiteral("it cannot be locked: ") + qt_error_string(errno);
    return LockTry::kFailed;
  }
}

}  // namespace

bool FileLock::lock(const QString& path, int waitMs, QString* reason) {
  unlock();
  const QDeadlineTimer deadline(waitMs);
  const QByteArray name = QFile::encodeName(path);
  // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a FIFO from holding
  // the open until a writer comes; fstat() then refuses what is no file.
  FileDescriptor fd(openRetrying(
      name, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  if (!fd.isOpen()) {
    *reason = openFailureReason(name, errno);
    return false;
  }
  struct stat status;
  if (!statRegularFile(fd.get(), &status, reason)) return false;
  if (!takeLockWaiting(
          deadline, waitMs, [&](QString* why) { return tryLock(fd.get(), why); }, reason))
    return false;
  handle_ = fd.release();
  return true;
}

void FileLock::unlock() {
  if (handle_ == kNone) return;
  // Closing the file lets the lock go.
  ::close(int(std::exchange(handle_, kNone)));
}

}  // namespace pvq
