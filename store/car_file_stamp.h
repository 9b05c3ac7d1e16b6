// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace pvq {

// A car file as a program read or wrote it: enough to tell at a later
// save whether another program has changed the file since.
struct CarFileStamp {
  QString path;  // the file the car name led to
  qint64 size = 0;
  QDateTime modified;  // UTC, as the file system had it
  QByteArray digest;   // SHA-256 of the bytes

  // The stamp of `bytes`, just read from or written to `path`.
  static CarFileStamp of(const QString& path, const QByteArray& bytes);
  // Whether `bytes` are other than the bytes stamped.
  bool differsFrom(const QByteArray& bytes) const;
};

// A car file found changed on disk: the stamp a program held, and the
// file as it is now.
struct CarFileChange {
  CarFileStamp expected;
  CarFileStamp found;

  // The path and what changed, for a person: "<path>: 120 bytes, last
  // changed 2026-12-12 18:31:37, when it was loaded; now 131 bytes, last
  // changed 2026-12-12 18:40:02."
  QString details() const;
};

}  // namespace pvq
