// SPDX-License-Identifier: MIT
// The car's lock on Windows: LockFileEx() on the first byte of the open
// lock file. A lock file made here gets the access its folder gives new
// files, where Unix makes it for its owner alone: the folder is one of the
// version history's, in the user's own %LOCALAPPDATA%.
#include <windows.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <utility>

#include "store/file_lock.h"
#include "store/file_lock_common.h"

namespace pvq {

namespace {

HANDLE toHandle(qintptr handle) { return reinterpret_cast<HANDLE>(handle); }

QString lastErrorReason() { return qt_error_string(int(::GetLastError())); }

LockTry tryLock(HANDLE file, QString* reason) {
  OVERLAPPED overlapped{};
  if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped))
    return LockTry::kTaken;
  if (::GetLastError() == ERROR_LOCK_VIOLATION) return LockTry::kHeldElsewhere;
  *reason = QStringLiteral("it cannot be locked: ") + lastErrorReason();
  return LockTry::kFailed;
}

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
  QString why;
  if (!takeLockWaiting(
          deadline, waitMs, [&](QString* failure) { return tryLock(file, failure); }, &why))
    return refuse(std::move(why));
  handle_ = reinterpret_cast<qintptr>(file);
  return true;
}

void FileLock::unlock() {
  if (handle_ == kNone) return;
  // Closing the handle lets the lock go.
  ::CloseHandle(toHandle(std::exchange(handle_, kNone)));
}

}  // namespace pvq
