#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "store/version_history.h"

namespace pvq {

// Reads, backs up and saves car files in one host data directory. Every
// call returns false with a reason a person can act on (the operation, the
// host path, the system's error) when it fails. Bytes are never converted.
//
// With a version history, the store keeps the bytes of every load (when
// asked to) and of every car file a save replaces. A history that cannot be
// written never stops a load or a save; it is reported on its own.
class CarStore {
 public:
  explicit CarStore(QString hostDataDirectory, std::optional<VersionHistory> history = {});

  const QString& dataDirectory() const { return dataDirectory_; }
  QString carFilePath(const QString& carName) const;
  QString backupFilePath(const QString& carName) const;

  // The whole car file, byte for byte. A missing file is a failure and is
  // never created.
  bool readCarFile(const QString& carName, QByteArray* bytes, QString* error) const;

  // Replaces the backup with `bytes` atomically: a failure leaves the
  // previous backup whole.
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

  // Keeps `bytes`, just read from the car file, as a loaded version. True,
  // doing nothing, without a history.
  bool keepLoadedVersion(const QString& carName, const QByteArray& bytes, QString* problem) const;

 private:
  bool keepReplacedVersion(const QString& carName, QString* problem) const;

  QString dataDirectory_;
  std::optional<VersionHistory> history_;
};

}  // namespace pvq
