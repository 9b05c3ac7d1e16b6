// SPDX-License-Identifier: MIT
#include "store/version_history.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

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
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2})-(\d{2})-(\d{2})\.(\d{3})Z-(%1)\.pvq$)")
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
  if (error) *error = QStringLiteral("%1 %2: %3").arg(what, native(folder), reason);
  return false;
}

#ifdef Q_OS_UNIX
constexpr QFile::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFile::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                       QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                       QFileDevice::WriteOther | QFileDevice::ExeOther;
#endif

// Makes `path` and whatever of its parents is missing. The folders of the
// history itself are made readable by their owner only; the folders above
// it are the user's, made as any program makes them.
bool makeFolder(const QString& path, bool ownerOnly, QString* reason) {
  const QFileInfo info(path);
  if (info.isDir()) return true;
  if (info.exists() || info.isSymLink()) {
    *reason = QStringLiteral("%1 is in the way: it is not a folder").arg(native(path));
    return false;
  }
  const QString parent = info.absolutePath();
  if (parent != info.absoluteFilePath() && !makeFolder(parent, false, reason)) return false;
#ifdef Q_OS_UNIX
  const bool made = ownerOnly ? QDir().mkdir(path, kOwnerOnlyFolder) : QDir().mkdir(path);
#else
  Q_UNUSED(ownerOnly);
  const bool made = QDir().mkdir(path);
#endif
  if (made) return true;
  const QString why = qt_error_string();     // before anything else sets errno
  if (QFileInfo(path).isDir()) return true;  // made by another program meanwhile
  *reason = QStringLiteral("cannot create the folder %1: %2").arg(native(path), why);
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

CarHistory::CarHistory(QString root, QString folder, QString problem)
    : root_(std::move(root)), folder_(std::move(folder)), problem_(std::move(problem)) {}

bool CarHistory::versions(QList<CarVersion>* versions, QString* error) const {
  static const QString kWhat = QStringLiteral("Cannot list the versions in");
  versions->clear();
  if (!problem_.isEmpty()) return fail(error, kWhat, folder_, problem_);
  const QFileInfo info(folder_);
  if (!info.exists()) return true;
  if (!info.isDir()) return fail(error, kWhat, folder_, QStringLiteral("it is not a folder"));
  if (!info.isReadable()) return fail(error, kWhat, folder_, QStringLiteral("permission denied"));

  const QFileInfoList files = QDir(folder_).entryInfoList(QDir::Files, QDir::Name | QDir::Reversed);
  for (const QFileInfo& file : files) {
    CarVersion version;
    if (!parseVersionName(file.fileName(), &version)) continue;
    version.size = file.size();
    version.path = file.absoluteFilePath();
    versions->append(std::move(version));
  }
  return true;
}

bool CarHistory::read(const QString& id, QByteArray* bytes, QString* error) const {
  const QString what = QStringLiteral("Cannot read the version %1 in").arg(id);
  bytes->clear();
  if (!problem_.isEmpty()) return fail(error, what, folder_, problem_);
  CarVersion version;
  // Only names of versions are taken, so an id never leads out of the folder.
  if (!parseVersionName(id, &version))
    return fail(error, what, folder_, QStringLiteral("there is no version of that name"));
  QFile file(folder_ + u'/' + id);
  if (!file.open(QIODevice::ReadOnly)) return fail(error, what, folder_, file.errorString());
  QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError) return fail(error, what, folder_, file.errorString());
  *bytes = std::move(content);
  return true;
}

bool CarHistory::keep(const QByteArray& bytes, VersionKind kind, QString* error,
                      bool* stored) const {
  static const QString kWhat = QStringLiteral("Cannot keep a version in");
  if (stored) *stored = false;
  if (!problem_.isEmpty()) return fail(error, kWhat, folder_, problem_);
  QString reason;
  if (!makeFolders(&reason)) return fail(error, kWhat, folder_, reason);

  // Two windows of the tool may keep versions of one car at once; the lock
  // keeps them from choosing the same name or pruning each other's files.
  QLockFile lock(folder_ + QStringLiteral("/.lock"));
  if (!lock.tryLock(10000)) {
    reason = lock.error() == QLockFile::LockFailedError
                 ? QStringLiteral("another program holds its lock file .lock")
                 : QStringLiteral("cannot create its lock file .lock");
    return fail(error, kWhat, folder_, reason);
  }
  if (!keepLocked(bytes, kind, &reason, stored)) return fail(error, kWhat, folder_, reason);
  return true;
}

bool CarHistory::makeFolders(QString* reason) const {
  // The history root and the data folder's folder lie between the root and
  // the car's folder; all three are the history's own.
  const QString dataFolder = QFileInfo(folder_).absolutePath();
  for (const QString& folder : {root_, dataFolder, folder_}) {
    if (!makeFolder(folder, true, reason)) return false;
#ifdef Q_OS_UNIX
    // A folder made by hand, or before the history was closed to others,
    // is closed now.
    if (QFile::permissions(folder) & kOthers) QFile::setPermissions(folder, kOwnerOnlyFolder);
#endif
  }
  return true;
}

bool CarHistory::keepLocked(const QByteArray& bytes, VersionKind kind, QString* reason,
                            bool* stored) const {
  QList<CarVersion> existing;
  QString error;
  if (!versions(&existing, &error)) {
    *reason = error;
    return false;
  }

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

  const QString path = folder_ + u'/' + versionName(time, kind);
  // A version is the tool's own file: a link at its name is replaced, and
  // nobody else may read it at any moment.
  if (!replaceFileSafely(path, bytes, {AtLink::kTakeAsItIs, {}, true}, reason)) return false;
  if (stored) *stored = true;
  return prune(reason);
}

bool CarHistory::prune(QString* reason) const {
  QList<CarVersion> kept;
  QString error;
  if (!versions(&kept, &error)) {
    *reason = QStringLiteral("the version was kept, but the old ones cannot be listed: ") + error;
    return false;
  }
  // Newest first: the newest kKeptVersions stay, and so does the last one,
  // the oldest.
  for (qsizetype i = kKeptVersions; i < kept.size() - 1; ++i) {
    QFile file(kept[i].path);
    if (!file.remove()) {
      *reason = QStringLiteral("the version was kept, but the old version %1 cannot be removed: %2")
                    .arg(kept[i].id, file.errorString());
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------

VersionHistory::VersionHistory(QString root) : root_(std::move(root)) {}

QString VersionHistory::defaultRoot() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (data.isEmpty()) return {};
  return data + QStringLiteral("/history");
}

QString VersionHistory::dataFolderName(const QString& dataDirectory) {
  const QString path =
      QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(dataDirectory)).absoluteFilePath());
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
  return CarHistory(root_, dataFolder + u'/' + carFileName, std::move(problem));
}

}  // namespace pvq
