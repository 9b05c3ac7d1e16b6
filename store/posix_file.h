// SPDX-License-Identifier: MIT
#pragma once

// The few POSIX calls the store makes on Unix, with their retries on EINTR
// and their failures turned into reasons. Built on Unix only.
#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>

namespace pvq {

// What a file of `mode` is, as a person calls it: "a FIFO (named pipe)".
QString fileTypeName(mode_t mode);

// Empty for a regular file, else "it is <fileTypeName>, not a file".
QString notAFileReasonOfMode(mode_t mode);

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(); }

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  // Hands the descriptor over; it is no longer closed here.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Returns 0, or -1 with errno set: a failing close() can be the first
  // report of a write that did not reach the disk.
  int close();

 private:
  int fd_ = -1;
};

// fstat(2) of an open file that must be a regular one: false, with the
// reason, for anything else (a FIFO or device opened without blocking).
bool statRegularFile(int fd, struct stat* status, QString* reason);

// open(2) retried on EINTR.
int openRetrying(const QByteArray& path, int flags, mode_t mode = 0);

// Reads until `size` bytes or the end of the file; returns the count, or -1
// with errno set.
qint64 readUpTo(int fd, char* data, qint64 size);

// Writes all `size` bytes; returns the count written, which is short with
// errno set when a write failed.
qint64 writeAll(int fd, const char* data, qint64 size);

// Makes the file's data durable (fdatasync where there is one).
bool syncFile(int fd, QString* reason);

// Makes the folder's entries durable, so that a rename into it survives a
// power cut. File systems that cannot sync a folder count as done.
bool syncFolder(const QByteArray& folder, QString* reason);

}  // namespace pvq
