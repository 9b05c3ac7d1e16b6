// SPDX-License-Identifier: MIT
#include "store/version_history.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "store/bounded_read.h"
#include "store/car_file_limits.h"
#include "store/file_lock.h"
#include "store/history_folder.h"
#include "store/safe_write.h"

namespace pvq {

namespace {

// yyyy-MM-ddTHH-mm-ss.zzzZ, then the kind: no colons, which Windows
// refuses in file names, and names sort as their times do.
constexpr char kTimeFormat[] = "yyyy-MM-dd'T'HH-mm-ss.zzz'Z'";
constexpr char kVersionExtension[] = ".pvq";

// Each kind with the word its file names end in.
struct KindName {
  VersionKind kind;
  const char* suffix;
};
constexpr KindName kKindNames[] = {{VersionKind::Loaded, "loaded"},
                                   {VersionKind::ReplacedBySave, "replaced"},
                                   {VersionKind::Unsaved, "unsaved"}};

QLatin1String kindSuffix(VersionKind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return QLatin1String(k.suffix);
  return QLatin1String(kKindNames[0].suffix);
}

const QRegularExpression& versionNamePattern() {
  static const QRegularExpression pattern = [] {
    QStringList suffixes;
    for (const KindName& k : kKindNames) suffixes << QLatin1String(k.suffix);
    return QRegularExpression(
        // \A and \z, not ^ and $: $ also matches before a final line feed,
        // and a name with one would break every list of names by lines.
        QStringLiteral(R"(\A(\d{4})-(\d{2})-(\d{2})T(\d{2})-(\d{2})-(\d{2})\.(\d{3})Z-(%1)\.pvq\z)")
            .arg(suffixes.join(u'|')));
  }();
  return pattern;
}

// The version a file name stands for; false for any other file (the lock
// file, a temporary file of a write in progress).
bool parseVersionName(const QString& name, CarVersion* version) {
  const QRegularExpressionMatch match = versionNamePattern().match(name);
  if (!match.hasMatch()) return false;
  const auto number = [&](int group) { return match.capturedView(group).toInt(); };
  const QDate date(number(1), number(2), number(3));
  const QTime time(number(4), number(5), number(6), number(7));
  if (!date.isValid() || !time.isValid()) return false;
  version->id = name;
  version->time = QDateTime(date, time, Qt::UTC);
  for (const KindName& k : kKindNames)
    if (match.capturedView(8) == QLatin1String(k.suffix)) version->kind = k.kind;
  return true;
}

QString versionName(const QDateTime& time, VersionKind kind) {
  return time.toString(QLatin1String(kTimeFormat)) + u'-' + kindSuffix(kind) +
         QLatin1String(kVersionExtension);
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

bool fail(QString* error, const QString& what, const QString& folder, const QString& reason) {
  if (error) *error = QStringLiteral("%1 \"%2\": %3").arg(what, native(folder), reason);
  return false;
}

constexpr char kLockFileName[] = ".lock";

// Makes `path` and whatever of its parents is missing, as any program
// makes the user's folders: these lie above the history and are the
// user's, links and all.
bool makeUsersFolder(const QString& path, QString* reason) {
  const QFileInfo info(path);
  if (info.isDir()) return true;
  if (info.exists() || info.isSymLink()) {
    *reason = QStringLiteral("\"%1\" is in the way: it is not a folder").arg(native(path));
    return false;
  }
  const QString parent = info.absolutePath();
  if (parent != info.absoluteFilePath() && !makeUsersFolder(parent, reason)) return false;
  if (QDir().mkdir(path)) return true;
  const QString why = qt_error_string();     // before anything else sets errno
  if (QFileInfo(path).isDir()) return true;  // made by another program meanwhile
  *reason = QStringLiteral("cannot create the folder \"%1\": %2").arg(native(path), why);
  return false;
}

// A folder of the history's own, for its owner alone from the moment it is
// made.
bool makeOwnFolder(const QString& path, QString* reason) {
  if (makeFolderForOwner(path)) return true;
  const QString why = qt_error_string();
  // Made by another program meanwhile: it has to pass the same look.
  bool missing = false;
  *reason = ownFolderProblem(path, &missing);
  if (reason->isEmpty() && !missing) return true;
  if (reason->isEmpty())
    *reason = QStringLiteral("cannot create the folder \"%1\": %2").arg(native(path), why);
  return false;
}

}  // namespace

QString versionKindText(VersionKind kind) {
  switch (kind) {
    case VersionKind::Loaded:
      return QStringLiteral("loaded");
    case VersionKind::ReplacedBySave:
      return QStringLiteral("replaced by a save");
    case VersionKind::Unsaved:
      return QStringLiteral("unsaved");
  }
  return {};
}

// ---------------------------------------------------------------------------

CarHistory::CarHistory(QString root, QString folder, QString problem, int lockWaitMs)
    : root_(std::move(root)),
      folder_(std::move(folder)),
      problem_(std::move(problem)),
      lockWaitMs_(lockWaitMs) {}

// The history's own folders lie between the root and the car's folder:
// the root, the data folder's folder and the car's folder. `exist` says
// whether all three stand; with `make`, the missing ones are made.
bool CarHistory::checkFolders(bool make, bool* exist, QString* reason) const {
  *exist = false;
  if (make && !makeUsersFolder(QFileInfo(root_).absolutePath(), reason)) return false;
  for (const QString& folder : {root_, QFileInfo(folder_).path(), folder_}) {
    bool missing = false;
    *reason = ownFolderProblem(folder, &missing);
    if (!reason->isEmpty()) return false;
    if (!missing) continue;
    if (!make) return true;
    if (!makeOwnFolder(folder, reason)) return false;
  }
  *exist = true;
  return true;
}

bool CarHistory::versions(QList<CarVersion>* versions, QString* error) const {
  static const QString kWhat = QStringLiteral("Cannot list the versions in");
  versions->clear();
  if (!problem_.isEmpty()) return fail(error, kWhat, folder_, problem_);
  bool exist = false;
  QString reason;
  if (!checkFolders(false, &exist, &reason)) return fail(error, kWhat, folder_, reason);
  if (!exist) return true;
  if (!QFileInfo(folder_).isReadable())
    return fail(error, kWhat, folder_, QStringLiteral("permission denied"));

  // Whatever stands under a version's name is listed, FIFOs and links
  // included, so that what cannot be read is shown with the reason.
  const QStringList names =
      QDir(folder_).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                              QDir::Name | QDir::Reversed);
  for (const QString& name : names) {
    CarVersion version;
    if (!parseVersionName(name, &version)) continue;
    version.path = folder_ + u'/' + name;
    version.problem = unreadableFileReason(version.path, kLargestCarFileBytes, AtLink::kRefuse);
    const QFileInfo file(version.path);
    version.size = !file.isSymLink() && file.isFile() ? file.size() : 0;
    versions->append(std::move(version));
  }
  return true;
}

bool CarHistory::read(const QString& id, QByteArray* bytes, QString* error) const {
  const QString what = QStringLiteral("Cannot read the version \"%1\" in").arg(id);
  bytes->clear();
  if (!problem_.isEmpty()) return fail(error, what, folder_, problem_);
  CarVersion version;
  // Only names of versions are taken, so an id never leads out of the folder.
  static const QString kNoSuchVersion = QStringLiteral("there is no version of that name");
  if (!parseVersionName(id, &version)) return fail(error, what, folder_, kNoSuchVersion);
  bool exist = false;
  QString reason;
  if (!checkFolders(false, &exist, &reason)) return fail(error, what, folder_, reason);
  if (!exist) return fail(error, what, folder_, kNoSuchVersion);
  QByteArray content;
  if (!readRegularFile(folder_ + u'/' + id, kLargestCarFileBytes, &content, &reason,
                       AtLink::kRefuse))
    return fail(error, what, folder_, reason);
  *bytes = std::move(content);
  return true;
}

bool CarHistory::lockFolder(FileLock* lock, QString* reason) const {
  bool exist = false;
  if (!checkFolders(true, &exist, reason)) return false;
  if (lock->lock(folder_ + u'/' + QLatin1String(kLockFileName), lockWaitMs_, reason)) return true;
  *reason = QStringLiteral("its lock file \"%1\" cannot be used: %2")
                .arg(QLatin1String(kLockFileName), *reason);
  return false;
}

bool CarHistory::lock(FileLock* lock, QString* error) const {
  // The lock is there for keeping versions, and a lock not had is a
  // version not kept.
  static const QString kWhat = QStringLiteral("Cannot keep a version in");
  if (!problem_.isEmpty()) return fail(error, kWhat, folder_, problem_);
  QString reason;
  if (!lockFolder(lock, &reason)) return fail(error, kWhat, folder_, reason);
  return true;
}

bool CarHistory::keep(const QByteArray& bytes, VersionKind kind, QString* error, bool* stored,
                      const FileLock* held) const {
  static const QString kWhat = QStringLiteral("Cannot keep a version in");
  if (stored) *stored = false;
  if (!problem_.isEmpty()) return fail(error, kWhat, folder_, problem_);
  QString reason;
  // Two programs may keep versions of one car at once; the lock keeps them
  // from choosing the same name or pruning each other's files.
  FileLock own;
  bool exist = false;
  const bool ready =
      held && held->isLocked() ? checkFolders(true, &exist, &reason) : lockFolder(&own, &reason);
  if (!ready || !keepLocked(bytes, kind, &reason, stored))
    return fail(error, kWhat, folder_, reason);
  return true;
}

bool CarHistory::keepLocked(const QByteArray& bytes, VersionKind kind, QString* reason,
                            bool* stored) const {
  // A keep that writes nothing, the bytes being the newest version's,
  // still clears what killed keeps left.
  removeStaleTemporaryFiles(folder_);
  QList<CarVersion> existing;
  QString error;
  if (!versions(&existing, &error)) {
    *reason = error;
    return false;
  }
  // Entries that cannot be read are no versions of the history's: they
  // neither stand for the newest version nor date the next one.
  existing.removeIf([](const CarVersion& v) { return !v.problem.isEmpty(); });

  QDateTime time = QDateTime::currentDateTimeUtc();
  if (!existing.isEmpty()) {
    const CarVersion& newest = existing.front();
    QByteArray newestBytes;
    if (newest.size == bytes.size() && read(newest.id, &newestBytes, nullptr) &&
        newestBytes == bytes)
      return true;
    // Names have to sort after the newest one, also within one millisecond
    // or after the clock was set back.
    if (time <= newest.time) time = newest.time.addMSecs(1);
  }

  const QString name = versionName(time, kind);
  CarVersion check;
  if (!parseVersionName(name, &check)) {
    *reason = QStringLiteral("the newest version, \"%1\", is dated later than any version can be")
                  .arg(existing.isEmpty() ? name : existing.front().id);
    return false;
  }
  // A version is the tool's own file: a link at its name is replaced, and
  // nobody else may read it at any moment.
  const ReplaceStatus written =
      replaceFileSafely(folder_ + u'/' + name, bytes, {AtLink::kTakeAsItIs, {}, true}, reason);
  if (written == ReplaceStatus::kNotReplaced) return false;
  if (stored) *stored = true;
  // A version in place is among the kept ones, on disk yet or not, and
  // those beyond the limit go all the same; the keep still fails, saying
  // why the new one may not last.
  if (written == ReplaceStatus::kReplaced) return prune(reason);
  QString notPruned;
  if (!prune(&notPruned)) *reason += QStringLiteral("; ") + notPruned;
  return false;
}

bool CarHistory::prune(QString* reason) const {
  QList<CarVersion> kept;
  QString error;
  if (!versions(&kept, &error)) {
    *reason = QStringLiteral("the version was kept, but the old ones cannot be listed: ") + error;
    return false;
  }
  // What cannot be read is not the history's to count or to remove.
  kept.removeIf([](const CarVersion& v) { return !v.problem.isEmpty(); });
  // Newest first: the newest kKeptVersions stay, and so does the last one,
  // the oldest.
  for (qsizetype i = kKeptVersions; i < kept.size() - 1; ++i) {
    QFile file(kept[i].path);
    if (!file.remove()) {
      *reason =
          QStringLiteral("the version was kept, but the old version \"%1\" cannot be removed: %2")
              .arg(kept[i].id, file.errorString());
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------

VersionHistory::VersionHistory(QString root, int lockWaitMs)
    : root_(std::move(root)), lockWaitMs_(lockWaitMs) {}

QString VersionHistory::defaultRoot() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // Qt 6.4 takes XDG_DATA_HOME as it stands; the XDG rules ask for a
  // relative one to be ignored, which would otherwise put the history in
  // whatever folder the program was started in.
  const QString xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (!xdgDataHome.isEmpty() && QDir::isRelativePath(xdgDataHome)) {
    // The application's part of the path, after the user's data folder.
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.startsWith(generic))
      data = QDir::homePath() + QStringLiteral("/.local/share") + data.mid(generic.size());
  }
#endif
  if (data.isEmpty() || QDir::isRelativePath(data)) return {};
  return data + QStringLiteral("/history");
}

QString VersionHistory::dataFolderName(const QString& dataDirectory) {
  const QFileInfo folder(QDir::fromNativeSeparators(dataDirectory));
  QString path = folder.canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(folder.absoluteFilePath());
#ifdef Q_OS_WIN
  // One folder whatever the case it is written in, as Windows sees it.
  const QByteArray key = path.toCaseFolded().toUtf8();
#else
  const QByteArray key = path.toUtf8();
#endif
  const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256);

  // The end of the path is what tells folders apart to a reader.
  constexpr qsizetype kReadableLength = 48;
  QString slug;
  for (const QChar c : path) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
    if (plain)
      slug += c;
    else if (!slug.endsWith(u'-'))
      slug += u'-';
  }
  if (slug.size() > kReadableLength) {
    slug = slug.right(kReadableLength);
    slug.remove(0, slug.indexOf(u'-') + 1);  // from a whole folder name on
  }
  // No leading dot, which would hide the folder, and no dangling dashes.
  while (slug.startsWith(u'-') || slug.startsWith(u'.')) slug.remove(0, 1);
  while (slug.endsWith(u'-')) slug.chop(1);
  if (!slug.isEmpty()) slug += u'-';
  return slug + QString::fromLatin1(hash.toHex().left(8));
}

CarHistory VersionHistory::car(const QString& dataDirectory, const QString& carFileName) const {
  const QString dataFolder = root_ + u'/' + dataFolderName(dataDirectory);
  QString problem;
  if (root_.isEmpty())
    problem = QStringLiteral("there is no folder for the version history on this system");
  else if (carFileName.isEmpty() || carFileName == u"." || carFileName == u".." ||
           carFileName.contains(u'/') || carFileName.contains(u'\\'))
    problem = QStringLiteral("\"%1\" is not the name of a file").arg(carFileName);
  return CarHistory(root_, dataFolder + u'/' + carFileName, std::move(problem), lockWaitMs_);
}

}  // namespace pvq
