// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pvq {

class FileLock;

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

// The longest a window waits for another program's hold on a car's lock;
// past it, the load or save goes on without the history and says so. The
// wait is on the window's own thread: while it lasts the window neither
// repaints nor answers input, so it is kept short enough to pass for a
// slow disk.
inline constexpr int kWindowLockWaitMs = 2000;

// One kept version of a car file.
struct CarVersion {
  QString id;      // the version's file name: stable, and what read() takes
  QDateTime time;  // when it was kept, in UTC
  VersionKind kind = VersionKind::Loaded;
  qint64 size = 0;  // bytes; 0 for what is no regular file
  QString path;
  // Why the entry cannot be read as a version ("it is a symbolic link
  // ...", "it is 1.0 GB ..., more than a car file can hold"); read()
  // refuses it with this reason. Empty for a sound version.
  QString problem;
};

// The kept versions of one car file. The folder holds one file per version,
// its bytes exactly; the file's name carries the time (UTC, to the
// millisecond) and the kind, and names sort in the order the versions were
// kept. Every call returns false with a reason a person can act on.
//
// The history's folders are its own: it makes them for their owner alone,
// changes no folder it did not make, and follows no link in their place
// (the history's root, the data folder's folder, the car's folder) nor at
// a version's name. A version is read as the car files are: a regular file
// no larger than kLargestCarFileBytes, opened without waiting. Entries
// whose names are not a version's are no versions and are not listed.
class CarHistory {
 public:
  // At most this many of the newest versions are kept, and the oldest
  // version besides: the file as the tool first saw it.
  static constexpr int kKeptVersions = 50;

  // `problem`, when not empty, is why this car can have no history (a
  // file name that would lead out of its folder): every call fails with it.
  // Another holder of the car's lock is waited for `lockWaitMs` at most.
  CarHistory(QString root, QString folder, QString problem = {},
             int lockWaitMs = kWindowLockWaitMs);

  // The folder of this car's versions; it may not exist yet.
  const QString& folder() const { return folder_; }

  // Every version, newest first, those that cannot be read among them with
  // their `problem`. A car with no folder yet has none.
  bool versions(QList<CarVersion>* versions, QString* error) const;
  // The bytes of the version named by `id` (as versions() gave it).
  bool read(const QString& id, QByteArray* bytes, QString* error) const;
  // Keeps `bytes` as the newest version, unless they equal the newest
  // version already kept, then removes the versions beyond the limit.
  // Written through the same safe replace as the car file. `stored`, when
  // given, says whether a new version was written: also when the keep
  // fails after that, as when the folder could not be synced (the version
  // is in place, and the limit is kept all the same) or an old version
  // could not be removed. Takes the car's lock for the while, unless
  // `held` holds it already (as lock() took it).
  bool keep(const QByteArray& bytes, VersionKind kind, QString* error, bool* stored = nullptr,
            const FileLock* held = nullptr) const;

  // Takes the car's lock: the system's lock on the file .lock in the car's
  // folder, which goes when `lock` is let go or its holder ends, killed or
  // not. While one program holds it, no other keeps a version of the car
  // or saves the car through a store. Makes the history's folders first.
  bool lock(FileLock* lock, QString* error) const;

 private:
  bool checkFolders(bool make, bool* exist, QString* reason) const;
  bool lockFolder(FileLock* lock, QString* reason) const;
  bool keepLocked(const QByteArray& bytes, VersionKind kind, QString* reason, bool* stored) const;
  bool prune(QString* reason) const;

  QString root_;
  QString folder_;
  QString problem_;
  int lockWaitMs_;
};

// The per-user history of car files: under the root, one folder per data
// folder on this host, and in it one folder per car file, named as the file
// is named on disk. Two data folders (two compatibility prefixes, say)
// never share versions.
class VersionHistory {
 public:
  // An empty root keeps nothing: every call on a car's history fails,
  // saying so. Cars' locks are waited for `lockWaitMs` at most.
  explicit VersionHistory(QString root, int lockWaitMs = kWindowLockWaitMs);

  // The user's application data folder followed by "history"; the
  // application's name has to be set before. Empty when the system names
  // no absolute folder for it. A relative XDG_DATA_HOME is ignored, as
  // the XDG rules ask, for ~/.local/share.
  static QString defaultRoot();

  const QString& root() const { return root_; }
  int lockWaitMs() const { return lockWaitMs_; }

  // The folder name for a data folder: the readable end of its path, then
  // a short hash of the whole path, so different folders whose names read
  // alike stay apart. The path is the folder's canonical one, links
  // resolved, so that a folder reached through a link has one history; a
  // folder that does not exist is taken by its absolute path.
  static QString dataFolderName(const QString& dataDirectory);

  // The history of the car file `carFileName` (a file name without
  // folders) in `dataDirectory`.
  CarHistory car(const QString& dataDirectory, const QString& carFileName) const;

 private:
  QString root_;
  int lockWaitMs_;
};

}  // namespace pvq
