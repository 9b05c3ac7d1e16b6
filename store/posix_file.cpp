// SPDX-License-Identifier: MIT
#include "store/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pvq {

// The tests are exclusive, so their order only picks the wording; a symbolic link's mode can only
// come from lstat(), since stat() and fstat() follow links.
QString fileTypeName(mode_t mode) {
  if (S_ISREG(mode)) return QStringLiteral("a file");
  if (S_ISDIR(mode)) return QStringLiteral("a directory");
  if (S_ISFIFO(mode)) return QStringLiteral("a FIFO (named pipe)");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode)) return QStringLiteral("a character device");
  if (S_ISBLK(mode)) return QStringLiteral("a block device");
  if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
  return QStringLiteral("an object of unknown type");
}

// An empty result means a regular file, so callers such as statRegularFile test isEmpty() rather
// than compare text.
QString notAFileReasonOfMode(mode_t mode) {
  if (S_ISREG(mode)) return {};
  return QStringLiteral("it is %1, not a file").arg(fileTypeName(mode));
}

int FileDescriptor::close() {
  // A descriptor never opened, released or already closed gives 0, so the destructor after close()
  // or release() does nothing.
  if (fd_ < 0) return 0;
  const int fd = fd_;
  // Cleared before the call, so that a failing close() is not repeated by the destructor.
  fd_ = -1;
  // Linux frees the descriptor even when close() is interrupted, so it is
  // never retried.
  return ::close(fd);
}

bool statRegularFile(int fd, struct stat* status, QString* reason) {
  if (::fstat(fd, status) != 0) {
    *reason = qt_error_string(errno);
    return false;
  }
  *reason = notAFileReasonOfMode(status->st_mode);
  // True only when the mode is a regular file's; for anything else `reason` holds the "it is ...,
  // not a file" text.
  return reason->isEmpty();
}

int openRetrying(const QByteArray& path, int flags, mode_t mode) {
  int fd;
  // Only EINTR repeats the call; any other failure returns -1 with open's errno.
  do {
    fd = ::open(path.constData(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

qint64 readUpTo(int fd, char* data, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, static_cast<size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes already read are not reported; the caller sees -1 and errno.
      return -1;
    }
    // End of file ends the loop early: asked for 10 bytes of a 6-byte file, it returns 6.
    if (n == 0) break;
    done += n;
  }
  return done;
}

qint64 writeAll(int fd, const char* data, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // The count so far is returned, short of `size`, with write's errno still set.
      break;
    }
    // A write of nothing would repeat for ever; call it a full disk.
    if (n == 0) {
      errno = ENOSPC;
      break;
    }
    done += n;
  }
  return done;
}

bool syncFile(int fd, QString* reason) {
  int result;
  do {
#ifdef Q_OS_LINUX
    result = ::fdatasync(fd);
#else
    result = ::fsync(fd);
#endif
  } while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  *reason = QStringLiteral("cannot write the data to disk: ") + qt_error_string(errno);
  return false;
}

bool syncFolder(const QByteArray& folder, QString* reason) {
  FileDescriptor fd(openRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failed open leaves result at -1 and open's errno in place, so the EINVAL and ENOTSUP test
  // below judges the open as well.
  int result = fd.isOpen() ? 0 : -1;
  if (result == 0) {
    do {
      result = ::fsync(fd.get());
    } while (result != 0 && errno == EINTR);
  }
  // Some file systems have no way to sync a folder and say so; there is
  // nothing more to wait for on them.
  if (result == 0 || errno == EINVAL || errno == ENOTSUP) return true;
  *reason =
      QStringLiteral("the new file is in place, but the folder could not be written to disk: ") +
      qt_error_string(errno);
  return false;
}

}  // namespace pvq
