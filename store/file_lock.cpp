// SPDX-License-Identifier: MIT
#include "store/file_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/posix_file.h"
#else
#include <windows.h>

#include <QDir>
#endif

namespace pvq {

namespace {

QString heldTooLongReason(int waitMs) {
  return QStringLiteral("another program has held it for longer than %1").arg(waitText(waitMs));
}

// Short sleeps that grow, so that a lock let go soon is taken soon and a
// long wait does not spin.
void pause(int attempt, const QDeadlineTimer& deadline) {
  const qint64 ms = std::min<qint64>(
      {qint64(1) << std::min(attempt, 4), 20, std::max<qint64>(deadline.remainingTime(), 0)});
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

QString waitText(int waitMs) {
  if (waitMs == 1000) return QStringLiteral("1 second");
  return QStringLiteral("%1 seconds").arg(QLocale::c().toString(waitMs / 1000.0, 'g', 6));
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    unlock();
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

#ifdef Q_OS_UNIX

namespace {

// Why the open of `name` failed: what stands there when it is not a file,
// else the system's reason.
QString openFailureReason(const QByteArray& name, int error) {
  struct stat status;
  if (::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
    return notAFileReasonOfMode(status.st_mode);
  return qt_error_string(error);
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
  if (::fstat(fd.get(), &status) != 0) {
    *reason = qt_error_string(errno);
    return false;
  }
  if (QString problem = notAFileReasonOfMode(status.st_mode); !problem.isEmpty()) {
    *reason = std::move(problem);
    return false;
  }
  for (int attempt = 0;; ++attempt) {
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      *reason = QStringLiteral("it cannot be locked: ") + qt_error_string(errno);
      return false;
    }
    if (deadline.hasExpired()) {
      *reason = heldTooLongReason(waitMs);
      return false;
    }
    pause(attempt, deadline);
  }
  handle_ = fd.release();
  return true;
}

void FileLock::unlock() {
  if (handle_ == kNone) return;
  // Closing the file lets the lock go.
  ::close(int(std::exchange(handle_, kNone)));
}

#else

namespace {

HANDLE toHandle(qintptr handle) { return reinterpret_cast<HANDLE>(handle); }

QString lastErrorReason() { return qt_error_string(int(::GetLastError())); }

}  // namespace

bool FileLock::lock(const QString& path, int waitMs, QString* reason) {
  unlock();
  const QDeadlineTimer deadline(waitMs);
  const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link or junction itself, which is
  // then refused, instead of what it leads to. A folder cannot be opened
  // without FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE file =
      ::CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = QFileInfo(path).isDir() ? QStringLiteral("it is a directory, not a file")
                                      : lastErrorReason();
    return false;
  }
  const auto refuse = [&](QString why) {
    ::CloseHandle(file);
    *reason = std::move(why);
    return false;
  };
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return refuse(lastErrorReason());
  if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return refuse(QStringLiteral("it is a link, not a file"));
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    return refuse(QStringLiteral("it is a directory, not a file"));
  if (::GetFileType(file) != FILE_TYPE_DISK)
    return refuse(QStringLiteral("it is not a regular file"));
  for (int attempt = 0;; ++attempt) {
    OVERLAPPED overlapped{};
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &overlapped))
      break;
    if (::GetLastError() != ERROR_LOCK_VIOLATION)
      return refuse(QStringLiteral("it cannot be locked: ") + lastErrorReason());
    if (deadline.hasExpired()) return refuse(heldTooLongReason(waitMs));
    pause(attempt, deadline);
  }
  handle_ = reinterpret_cast<qintptr>(file);
  return true;
}

void FileLock::unlock() {
  if (handle_ == kNone) return;
  // Closing the handle lets the lock go.
  ::CloseHandle(toHandle(std::exchange(handle_, kNone)));
}

#endif

}  // namespace pvq
