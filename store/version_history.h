// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pvq {

// Why a version was kept: the bytes a load read, the bytes of the car file
// a save was about to replace, or text of the window's that was never saved
// and was about to be thrown away (by a load over it, or a close).
enum class VersionKind { Loaded, ReplacedBySave, Unsaved };

// "loaded", "replaced by a save" or "unsaved", as shown to the user.
QString versionKindText(VersionKind kind);

// What the window and the command line say, each in its own way, when a
// version could not be kept: the load or the save went on without it.
inline constexpr char kLoadedVersionNotKept[] =
    "the car file as loaded could not be kept in the version history";
inline constexpr char kReplacedVersionNotKept[] =
    "the car file this save replaced could not be kept in the version history";

// One kept version of a car file.
struct CarVersion {
  QString id;      // the version's file name: stable, and what read() takes
  QDateTime time;  // when it was kept, in UTC
  VersionKind kind = VersionKind::Loaded;
  qint64 size = 0;  // bytes
  QString path;
};

// The kept versions of one car file. The folder holds one file per version,
// its bytes exactly; the file's name carries the time (UTC, to the
// millisecond) and the kind, and names sort in the order the versions were
// kept. Folders are made readable by their owner only, and so are the
// files. Every call returns false with a reason a person can act on.
class CarHistory {
 public:
  // At most this many of the newest versions are kept, and the oldest
  // version besides: the file as the tool first saw it.
  static constexpr int kKeptVersions = 50;

  // `problem`, when not empty, is why this car can have no history (a
  // file name that would lead out of its folder): every call fails with it.
  CarHistory(QString root, QString folder, QString problem = {});

  // The folder of this car's versions; it may not exist yet.
  const QString& folder() const { return folder_; }

  // Every version, newest first. A car with no folder yet has none.
  bool versions(QList<CarVersion>* versions, QString* error) const;
  // The bytes of the version named by `id` (as versions() gave it).
  bool read(const QString& id, QByteArray* bytes, QString* error) const;
  // Keeps `bytes` as the newest version, unless they equal the newest
  // version already kept, then removes the versions beyond the limit.
  // Written through the same safe replace as the car file. `stored`, when
  // given, says whether a new version was written.
  bool keep(const QByteArray& bytes, VersionKind kind, QString* error,
            bool* stored = nullptr) const;

 private:
  bool makeFolders(QString* reason) const;
  bool keepLocked(const QByteArray& bytes, VersionKind kind, QString* reason, bool* stored) const;
  bool prune(QString* reason) const;

  QString root_;
  QString folder_;
  QString problem_;
};

// The per-user history of car files: under the root, one folder per data
// folder on this host, and in it one folder per car file, named as the file
// is named on disk. Two data folders (two compatibility prefixes, say)
// never share versions.
class VersionHistory {
 public:
  // An empty root keeps nothing: every call on a car's history fails,
  // saying so.
  explicit VersionHistory(QString root);

  // The user's application data folder followed by "history"; the
  // application's name has to be set before.
  static QString defaultRoot();

  const QString& root() const { return root_; }

  // The folder name for a data folder: the readable end of its path, then
  // a short hash of the whole absolute path, so different folders whose
  // names read alike stay apart.
  static QString dataFolderName(const QString& dataDirectory);

  // The history of the car file `carFileName` (a file name without
  // folders) in `dataDirectory`.
  CarHistory car(const QString& dataDirectory, const QString& carFileName) const;

 private:
  QString root_;
};

}  // namespace pvq
