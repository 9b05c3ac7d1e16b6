// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "store/version_history.h"

namespace pvq {

// The largest car file the store reads. A table holds at most 32767 rows,
// and 1024 bytes is several times the longest row of twelve cells a car
// file needs, so the bound is 32767 * 1024 = 33,553,408 bytes (1 KiB short
// of 32 MiB). Anything larger is not a car file, and reading it would only
// tie up the window and its memory.
inline constexpr qint64 kLongestCarRowBytes = 1024;
inline constexpr qint64 kMostCarRows = 32767;
inline constexpr qint64 kLargestCarFileBytes = kMostCarRows * kLongestCarRowBytes;

// Reads, backs up and saves car files in one host data directory. Every
// call returns false with a reason a person can act on (the operation, the
// host path, the system's error) when it fails. Bytes are never converted.
//
// Only regular files are read and replaced: a FIFO, socket, device or
// directory at a path is refused, named. A car file may be a symbolic link
// to a regular file, read and saved through; a link at the backup's path
// is replaced, never followed.
//
// With a version history, the store keeps the bytes of every load (when
// asked to) and of every car file a save replaces. A history that cannot be
// written never stops a load or a save; it is reported on its own.
class CarStore {
 public:
  explicit CarStore(QString hostDataDirectory, std::optional<VersionHistory> history = {});

  const QString& dataDirectory() const { return dataDirectory_; }
  // The paths by the plain rule: folder, car name, extension.
  QString carFilePath(const QString& carName) const;
  QString backupFilePath(const QString& carName) const;

  // The car file that loads and saves of `carName` use, as Windows finds
  // it for the game: the file of the exact name when anything stands
  // there; otherwise the one file whose name equals it ignoring case by
  // the code page's rule; otherwise the exact name, which a save creates.
  // Fails, naming them, when several files differ from it only in case,
  // and for a car name that cannot name a file, leaving `path` as it was.
  // The backup of a car lies beside this file, under the same casing,
  // with the extension ".BAK".
  bool resolveCarFile(const QString& carName, QString* path, QString* error) const;
  // The backup's path beside the car file at `carFile`, as resolveCarFile
  // gives it: the same folder and casing, with the extension ".BAK".
  static QString backupBeside(const QString& carFile);

  // The whole car file, byte for byte. A missing file is a failure and is
  // never created; so is a file larger than kLargestCarFileBytes.
  bool readCarFile(const QString& carName, QByteArray* bytes, QString* error) const;

  // Replaces the backup with `bytes` atomically: a failure leaves the
  // previous backup whole. The backup gets the car file's permissions.
  bool writeBackup(const QString& carName, const QByteArray& bytes, QString* error) const;

  // Replaces (or creates) the car file with exactly `bytes`, atomically. A
  // read-only car file is refused; the data directory is never created.
  // A text of at most one byte, which holds no row, never replaces a car
  // file of more bytes. The file about to be replaced is kept in the
  // history first; when that fails the save goes on, and `historyProblem`
  // says why (it is left empty otherwise).
  bool saveCarFile(const QString& carName, const QByteArray& bytes, QString* error,
                   QString* historyProblem) const;
  bool saveCarFile(const QString& carName, const QByteArray& bytes, QString* error) const {
    return saveCarFile(carName, bytes, error, nullptr);
  }

  // The name of the car's file in the data directory; the car's versions
  // are kept under this name.
  QString carFileName(const QString& carName) const;

  // The car's versions; nothing when the store keeps no history or the
  // name cannot name a file.
  std::optional<CarHistory> carHistory(const QString& carName) const;

  // Keeps `bytes` in the car's history as a version of `kind`: the bytes a
  // load just read, or text that was never saved. True, doing nothing,
  // without a history.
  bool keepVersion(const QString& carName, const QByteArray& bytes, VersionKind kind,
                   QString* problem) const;
  bool keepLoadedVersion(const QString& carName, const QByteArray& bytes, QString* problem) const {
    return keepVersion(carName, bytes, VersionKind::Loaded, problem);
  }

 private:
  bool resolve(const QString& carName, QString* path, QString* reason) const;
  // Keeps the car file at `path`, which resolve gave, before a save
  // replaces it.
  bool keepReplacedVersion(const QString& path, QString* problem) const;

  QString dataDirectory_;
  std::optional<VersionHistory> history_;
};

}  // namespace pvq
