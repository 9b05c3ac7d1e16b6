#include "store/car_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "store/car_paths.h"
#include "store/safe_write.h"

namespace pvq {

namespace {

QString describe(const char* operation, const QString& path, const QString& reason) {
  return QStringLiteral("%1 %2: %3")
      .arg(QLatin1String(operation), QDir::toNativeSeparators(path), reason);
}

void setError(QString* error, const char* operation, const QString& path, const QString& reason) {
  if (error) *error = describe(operation, path, reason);
}

// The paths are plain concatenations, so the folder has to end in a
// separator. An empty folder stays empty: it means the working directory,
// where a "/" would mean the root.
QString withTrailingSeparator(QString folder) {
  if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
#ifdef Q_OS_WIN
  if (folder.endsWith(u'\\')) return folder;
#endif
  return folder + u'/';
}

// The name is checked before anything is written: a name with a path
// separator would otherwise write outside the data directory.
bool replaceNamedFile(const char* operation, const QString& carName, const QString& path,
                      const QByteArray& bytes, QString* error) {
  QString reason = carNameProblem(carName);
  if (reason.isEmpty() && replaceFileSafely(path, bytes, &reason)) return true;
  setError(error, operation, path, reason);
  return false;
}

}  // namespace

CarStore::CarStore(QString hostDataDirectory, std::optional<VersionHistory> history)
    : dataDirectory_(withTrailingSeparator(std::move(hostDataDirectory))),
      history_(std::move(history)) {}

QString CarStore::carFilePath(const QString& carName) const {
  return dataDirectory_ + carName + QLatin1String(kCarFileExtension);
}

QString CarStore::backupFilePath(const QString& carName) const {
  return dataDirectory_ + carName + QLatin1String(kBackupFileExtension);
}

bool CarStore::readCarFile(const QString& carName, QByteArray* bytes, QString* error) const {
  static constexpr char kOperation[] = "Cannot read car file";
  bytes->clear();
  const QString path = carFilePath(carName);
  if (const QString problem = carNameProblem(carName); !problem.isEmpty()) {
    setError(error, kOperation, path, problem);
    return false;
  }
  // ReadOnly without Text: the bytes come back with their line ends as
  // they are on disk.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    setError(error, kOperation, path, file.errorString());
    return false;
  }
  QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    setError(error, kOperation, path, file.errorString());
    return false;
  }
  *bytes = std::move(content);
  return true;
}

bool CarStore::writeBackup(const QString& carName, const QByteArray& bytes, QString* error) const {
  return replaceNamedFile("Cannot write backup file", carName, backupFilePath(carName), bytes,
                          error);
}

bool CarStore::saveCarFile(const QString& carName, const QByteArray& bytes, QString* error,
                           QString* historyProblem) const {
  static constexpr char kOperation[] = "Cannot save car file";
  if (historyProblem) historyProblem->clear();
  const QString path = carFilePath(carName);
  if (const QString problem = carNameProblem(carName); !problem.isEmpty()) {
    setError(error, kOperation, path, problem);
    return false;
  }
  // A text without a row is what the box holds before any load or after a
  // failed one; written out it would wipe the car.
  const QFileInfo existing(path);
  if (bytes.size() <= 1 && existing.isFile() && existing.size() > 1) {
    setError(error, kOperation, path,
             QStringLiteral("the text holds no row, and it does not replace a car file of %1 "
                            "bytes. Load the car, or put an earlier version in the text box, "
                            "and save again.")
                 .arg(existing.size()));
    return false;
  }
  QString problem;
  if (!keepReplacedVersion(carName, &problem) && historyProblem) *historyProblem = problem;
  return replaceNamedFile(kOperation, carName, path, bytes, error);
}

QString CarStore::carFileName(const QString& carName) const {
  return carName + QLatin1String(kCarFileExtension);
}

std::optional<CarHistory> CarStore::carHistory(const QString& carName) const {
  if (!history_ || !carNameProblem(carName).isEmpty()) return std::nullopt;
  return history_->car(dataDirectory_, carFileName(carName));
}

bool CarStore::keepLoadedVersion(const QString& carName, const QByteArray& bytes,
                                 QString* problem) const {
  const std::optional<CarHistory> history = carHistory(carName);
  return !history || history->keep(bytes, VersionKind::Loaded, problem);
}

// The file as it is on disk now, which may differ from what the last load
// read: another program may have changed it since.
bool CarStore::keepReplacedVersion(const QString& carName, QString* problem) const {
  const std::optional<CarHistory> history = carHistory(carName);
  if (!history || !QFileInfo(carFilePath(carName)).isFile()) return true;
  QByteArray bytes;
  if (!readCarFile(carName, &bytes, problem)) return false;
  return history->keep(bytes, VersionKind::ReplacedBySave, problem);
}

}  // namespace pvq
