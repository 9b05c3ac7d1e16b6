// SPDX-License-Identifier: MIT
#include "store/car_store.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "store/bounded_read.h"
#include "store/car_paths.h"
#include "store/case_match.h"
#include "store/safe_write.h"

namespace pvq {

namespace {

QString describe(const char* operation, const QString& path, const QString& reason) {
  return QStringLiteral("%1 \"%2\": %3")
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

// An archive can hold any number of casings of one name; the message box
// names a few.
QString differInCaseReason(const QString& fileName, const QStringList& names) {
  constexpr qsizetype kNamed = 4;
  QStringList quoted;
  for (const QString& name : names.first(qMin(kNamed, names.size()))) quoted << u'"' + name + u'"';
  if (names.size() > kNamed) quoted << QStringLiteral("and %1 more").arg(names.size() - kNamed);
  return QStringLiteral(
             "%1 files differ from \"%2\" only in case (%3), and Windows cannot tell them "
             "apart; rename or remove all but one")
      .arg(names.size())
      .arg(fileName, quoted.join(QStringLiteral(", ")));
}

}  // namespace

CarStore::CarStore(QString hostDataDirectory, std::optional<VersionHistory> history)
    : dataDirectory_(withTrailingSeparator(std::move(hostDataDirectory))),
      history_(std::move(history)) {}

// Both extensions are as long, so the backup's path is the car file's with
// the extension swapped, and keeps the casing of the car file's name.
QString CarStore::backupBeside(const QString& carFile) {
  return carFile.chopped(qsizetype(sizeof(kCarFileExtension)) - 1) +
         QLatin1String(kBackupFileExtension);
}

QString CarStore::carFilePath(const QString& carName) const {
  return dataDirectory_ + carName + QLatin1String(kCarFileExtension);
}

QString CarStore::backupFilePath(const QString& carName) const {
  return dataDirectory_ + carName + QLatin1String(kBackupFileExtension);
}

// The name is checked before anything is looked at or written: a name with
// a path separator would otherwise reach outside the data directory.
bool CarStore::resolve(const QString& carName, QString* path, QString* reason) const {
  *reason = carNameProblem(carName);
  if (!reason->isEmpty()) return false;
  *path = carFilePath(carName);
  // A dangling link or anything else of the exact name is the file asked
  // for, and is refused as what it is.
  const QFileInfo exact(*path);
  if (exact.exists() || exact.isSymLink()) return true;
  // Another casing of the name, where the file system tells them apart.
  const QString fileName = carName + QLatin1String(kCarFileExtension);
  const QString folder = dataDirectory_.isEmpty() ? QStringLiteral(".") : dataDirectory_;
  const QStringList names = namesEqualIgnoringCase(folder, fileName);
  if (names.size() > 1) {
    *reason = differInCaseReason(fileName, names);
    return false;
  }
  if (names.size() == 1) *path = dataDirectory_ + names.front();
  return true;
}

bool CarStore::resolveCarFile(const QString& carName, QString* path, QString* error) const {
  QString resolved, reason;
  if (resolve(carName, &resolved, &reason)) {
    *path = std::move(resolved);
    return true;
  }
  setError(error, "Cannot find car file", carFilePath(carName), reason);
  return false;
}

bool CarStore::readCarFile(const QString& carName, QByteArray* bytes, QString* error,
                           CarFileStamp* stamp) const {
  static constexpr char kOperation[] = "Cannot read car file";
  bytes->clear();
  QString path, reason;
  if (!resolve(carName, &path, &reason)) {
    setError(error, kOperation, carFilePath(carName), reason);
    return false;
  }
  if (!readRegularFile(path, kLargestCarFileBytes, bytes, &reason)) {
    setError(error, kOperation, path, reason);
    return false;
  }
  if (stamp) *stamp = CarFileStamp::of(path, *bytes);
  return true;
}

bool CarStore::writeBackup(const QString& carName, const QByteArray& bytes, QString* error) const {
  static constexpr char kOperation[] = "Cannot write backup file";
  QString carFile, reason;
  if (!resolve(carName, &carFile, &reason)) {
    setError(error, kOperation, backupFilePath(carName), reason);
    return false;
  }
  // Whatever an archive put at the backup's name is replaced, never written
  // through, and the copy is no more readable than the car file.
  const QString backup = backupBeside(carFile);
  if (replaceFileSafely(backup, bytes, {AtLink::kTakeAsItIs, carFile}, &reason) !=
      ReplaceStatus::kReplaced) {
    setError(error, kOperation, backup, reason);
    return false;
  }
  return true;
}

CarStore::CarLock CarStore::lockCar(const QString& carName) const {
  CarLock lock;
  const std::optional<CarHistory> history = carHistory(carName);
  if (!history) return lock;
  lock.folder_ = history->folder();
  history->lock(&lock.lock_, &lock.problem_);
  return lock;
}

bool CarStore::saveCarFile(const QString& carName, const QByteArray& bytes, QString* error,
                           QString* historyProblem) const {
  SaveReport report;
  const bool saved = saveCarFile(carName, bytes, SaveGuard{}, &report, error);
  if (historyProblem) *historyProblem = report.historyProblem;
  return saved;
}

bool CarStore::saveCarFile(const QString& carName, const QByteArray& bytes, const SaveGuard& guard,
                           SaveReport* report, QString* error) const {
  static constexpr char kOperation[] = "Cannot save car file";
  *report = SaveReport{};
  QString path, reason;
  if (!resolve(carName, &path, &reason)) {
    setError(error, kOperation, carFilePath(carName), reason);
    return false;
  }
  // From the read of the file in place to the rename of the new one, no
  // other program saves this car: the file kept as replaced is the file
  // replaced, and a save that waited keeps this one's file in turn.
  CarLock own;
  const CarLock* lock = guard.lock;
  if (!lock) {
    own = lockCar(carName);
    lock = &own;
  }

  // The file in place, as it is now: another program may have changed it
  // since this one read it.
  const QFileInfo existing(path);
  const bool compare = guard.expected && guard.expected->path == path;
  QByteArray current;
  QString unread;
  const bool haveCurrent = existing.isFile() && (history_ || compare) &&
                           readRegularFile(path, kLargestCarFileBytes, &current, &unread);
  if (haveCurrent && compare && guard.expected->differsFrom(current)) {
    report->change = CarFileChange{*guard.expected, CarFileStamp::of(path, current)};
    keepUnder(*lock, path, current, VersionKind::Loaded, &report->historyProblem);
    setError(error, kOperation, path,
             QStringLiteral("another program changed the file since it was read"));
    return false;
  }
  // A text without a row is what the box holds before any load or after a
  // failed one; written out it would wipe the car.
  if (bytes.size() <= 1 && existing.isFile() && existing.size() > 1) {
    setError(error, kOperation, path,
             QStringLiteral("the text holds no row, and it does not replace a car file of %1 "
                            "bytes. Load the car, or put an earlier version in the text box, "
                            "and save again.")
                 .arg(existing.size()));
    return false;
  }
  if (haveCurrent)
    keepUnder(*lock, path, current, VersionKind::ReplacedBySave, &report->historyProblem);
  else if (history_ && !unread.isEmpty())
    report->historyProblem = describe("Cannot read car file", path, unread);
  report->replaced = replaceFileSafely(path, bytes, {AtLink::kFollow, {}}, &reason);
  // Not yet durable, the new file is still the one on disk, and the reason
  // says that it is in place.
  if (report->replaced != ReplaceStatus::kNotReplaced)
    report->written = CarFileStamp::of(path, bytes);
  if (report->replaced != ReplaceStatus::kReplaced) {
    setError(error, kOperation, path, reason);
    return false;
  }
  return true;
}

QString CarStore::carFileName(const QString& carName) const {
  QString path, reason;
  if (resolve(carName, &path, &reason)) return path.mid(dataDirectory_.size());
  return carName + QLatin1String(kCarFileExtension);
}

std::optional<CarHistory> CarStore::carHistory(const QString& carName) const {
  if (!history_ || !carNameProblem(carName).isEmpty()) return std::nullopt;
  return history_->car(dataDirectory_, carFileName(carName));
}

std::optional<CarHistory> CarStore::historyOf(const QString& path) const {
  if (!history_) return std::nullopt;
  return history_->car(dataDirectory_, path.mid(dataDirectory_.size()));
}

bool CarStore::keepVersion(const QString& carName, const QByteArray& bytes, VersionKind kind,
                           QString* problem, const CarLock* held) const {
  QString path, reason;
  if (!history_ || !carNameProblem(carName).isEmpty() || !resolve(carName, &path, &reason))
    return true;
  if (held) return keepUnder(*held, path, bytes, kind, problem);
  const std::optional<CarHistory> history = historyOf(path);
  return history->keep(bytes, kind, problem);
}

// A lock held by nobody means no history for the while: keeping without it
// could race the holder it was not had from.
bool CarStore::keepUnder(const CarLock& lock, const QString& path, const QByteArray& bytes,
                         VersionKind kind, QString* problem) const {
  const std::optional<CarHistory> history = historyOf(path);
  if (!history) return true;
  if (!lock.isHeld() && !lock.problem().isEmpty()) {
    if (problem) *problem = lock.problem();
    return false;
  }
  // A lock of another car's, or none: the keep takes the right one itself.
  const bool ours = lock.isHeld() && lock.folder_ == history->folder();
  return history->keep(bytes, kind, problem, nullptr, ours ? &lock.lock_ : nullptr);
}

}  // namespace pvq
