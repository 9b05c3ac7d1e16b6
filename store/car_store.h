// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "store/car_file_limits.h"
#include "store/car_file_stamp.h"
#include "store/file_lock.h"
#include "store/safe_write.h"
#include "store/version_history.h"
#include "table/car_file_format.h"

namespace pvq {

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
//
// A save holds the car's lock in the history from reading the file it
// replaces until the new file is durably in place, so that two programs
// saving one car at once lose nothing: the second waits, and keeps the
// first one's file as the version it replaces.
class CarStore {
 public:
  explicit CarStore(QString hostDataDirectory, std::optional<VersionHistory> history = {});

  // A car's lock, held while it lives: other programs' saves of the car,
  // and their versions of it, wait until it goes. A store without a history
  // has nothing to lock; a lock that could not be had in time (the
  // history's wait) is held by nobody, and what is done under it goes on
  // without the history and says why.
  class CarLock {
   public:
    CarLock() = default;
    bool isHeld() const { return lock_.isLocked(); }
    // Why it is not held; empty when it is, or when there is no history.
    const QString& problem() const { return problem_; }

   private:
    friend class CarStore;
    FileLock lock_;
    QString folder_;  // the car's folder in the history
    QString problem_;
  };
  CarLock lockCar(const QString& carName) const;

  // How a save goes about it.
  struct SaveGuard {
    // The car's lock, held by the caller; the save takes it itself
    // otherwise.
    const CarLock* lock = nullptr;
    // The car file as the caller read or wrote it last. A save that finds
    // other bytes in that file replaces nothing, keeps what it found in the
    // history (as read, "loaded") and reports the change. Not looked at
    // when the car name now leads to another file.
    const CarFileStamp* expected = nullptr;
  };
  struct SaveReport {
    // Why the file the save replaced, or found changed, was not kept in
    // the history; empty when it was, or when there was nothing to keep.
    QString historyProblem;
    // Set when the save was refused because the file changed.
    std::optional<CarFileChange> change;
    // What became of the car file. A save that fails after the new file
    // took the old one's place (kReplacedNotDurable) says so in its error.
    ReplaceStatus replaced = ReplaceStatus::kNotReplaced;
    // The car file as the save left it, whenever the new file took the old
    // one's place: what the next save of the car is to expect.
    CarFileStamp written;
  };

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
  // never created; so is a file larger than kLargestCarFileBytes. `stamp`,
  // when given, tells a later save what was read.
  bool readCarFile(const QString& carName, QByteArray* bytes, QString* error,
                   CarFileStamp* stamp = nullptr) const;

  // Replaces the backup with `bytes` atomically: a failure leaves the
  // previous backup whole. The backup gets the car file's permissions.
  bool writeBackup(const QString& carName, const QByteArray& bytes, QString* error) const;

  // Replaces (or creates) the car file with exactly `bytes`, atomically. A
  // read-only car file is refused; the data directory is never created.
  // A text of at most one byte, which holds no row, never replaces a car
  // file of more bytes. The file about to be replaced is kept in the
  // history first; when that fails the save goes on, and `historyProblem`
  // says why (it is left empty otherwise).
  //
  // True when the new file is in place and on disk. False leaves the car
  // file as it was, except when the new file took its place and only the
  // sync of its folder failed: the error then says that the new file is in
  // place, and the report says kReplacedNotDurable.
  bool saveCarFile(const QString& carName, const QByteArray& bytes, const SaveGuard& guard,
                   SaveReport* report, QString* error) const;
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
  // without a history. Under `held` when it is the car's lock, else under
  // a lock of its own; a lock held by nobody fails with its problem.
  bool keepVersion(const QString& carName, const QByteArray& bytes, VersionKind kind,
                   QString* problem, const CarLock* held = nullptr) const;
  bool keepLoadedVersion(const QString& carName, const QByteArray& bytes, QString* problem) const {
    return keepVersion(carName, bytes, VersionKind::Loaded, problem);
  }

 private:
  bool resolve(const QString& carName, QString* path, QString* reason) const;
  // The history of the car file at `path`, which resolve gave.
  std::optional<CarHistory> historyOf(const QString& path) const;
  // Keeps `bytes` of the car file at `path` under `lock`.
  bool keepUnder(const CarLock& lock, const QString& path, const QByteArray& bytes,
                 VersionKind kind, QString* problem) const;

  QString dataDirectory_;
  std::optional<VersionHistory> history_;
};

}  // namespace pvq
