#pragma once

#include <QByteArray>
#include <QString>

namespace pvq {

// Reads, backs up and saves car files in one host data directory. Every
// call returns false with a reason a person can act on (the operation, the
// host path, the system's error) when it fails. Bytes are never converted.
class CarStore {
 public:
  explicit CarStore(QString hostDataDirectory);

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
  bool saveCarFile(const QString& carName, const QByteArray& bytes, QString* error) const;

 private:
  QString dataDirectory_;
};

}  // namespace pvq
