// SPDX-License-Identifier: MIT
// The safe replace on Unix: a fresh temporary file of the folder's own,
// written, synced and renamed over the file, then the folder synced.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>

#include "store/posix_file.h"
#include "store/safe_write.h"
#include "store/safe_write_common.h"

namespace pvq {

// The temporary file has a short name of its own, so it fits whatever the
// length of the name it replaces.
const qsizetype kLongestReplaceableFileName = kLongestFileName;

qsizetype fileNameLength(const QString& fileName) { return QFile::encodeName(fileName).size(); }
const char kFileNameLengthUnit[] = "bytes";

namespace {

// Root passes every access() test, so the permission bits are read as they
// stand: a file its owner may not write has been marked read-only by hand.
bool isReadOnly(const QByteArray& path, const struct stat& status) {
  return !(status.st_mode & S_IWUSR) || ::access(path.constData(), W_OK) != 0;
}

// Whose the new file is and what its permission bits are; nothing for a
// file of this process's with the default bits.
struct Attributes {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

std::optional<Attributes> newFileAttributes(const ReplaceOptions& options,
                                            const std::optional<struct stat>& replaced) {
  if (options.ownerOnly) return Attributes{S_IRUSR | S_IWUSR, ::geteuid(), ::getegid()};
  struct stat status;
  if (!options.permissionsFrom.isEmpty() &&
      ::stat(QFile::encodeName(options.permissionsFrom).constData(), &status) == 0 &&
      S_ISREG(status.st_mode))
    return Attributes{(status.st_mode & 0777) | S_IWUSR, status.st_uid, status.st_gid};
  if (replaced) return Attributes{replaced->st_mode & 0777, replaced->st_uid, replaced->st_gid};
  return std::nullopt;
}

// The bits mean what they meant only for the same owner and group. Only a
// privileged process may give a file away, and a process may give it only
// its own groups; where the group cannot be kept, the group loses its
// access rather than pass it to another group (a copy of a file of group
// "shadow" must not become readable by group "users").
bool applyAttributes(int fd, Attributes attributes, QString* reason) {
  if (::fchown(fd, attributes.owner, attributes.group) != 0 &&
      ::fchown(fd, uid_t(-1), attributes.group) != 0)
    attributes.mode &= ~mode_t(S_IRWXG);
  if (::fchmod(fd, attributes.mode) == 0) return true;
  *reason = QStringLiteral("cannot set the new file's permissions: ") + qt_error_string(errno);
  return false;
}

// What is at `path` and what replacing it takes: the path to rename onto
// (the file a followed link leads to) and the bits of the file replaced.
bool inspectTarget(const QString& path, AtLink atLink, QString* target,
                   std::optional<struct stat>* replaced, QString* reason) {
  *target = path;
  struct stat status;
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
    if (errno == ENOENT) return true;
    *reason = qt_error_string(errno);
    return false;
  }
  if (S_ISLNK(status.st_mode)) {
    if (atLink == AtLink::kTakeAsItIs) return true;
    if (QString problem = notAFileReason(path, atLink); !problem.isEmpty()) {
      *reason = std::move(problem);
      return false;
    }
    *target = QFileInfo(path).canonicalFilePath();
    if (target->isEmpty() || ::stat(QFile::encodeName(*target).constData(), &status) != 0) {
      *reason = QStringLiteral("it is a symbolic link that cannot be followed");
      return false;
    }
  }
  if (QString problem = notAFileReasonOfMode(status.st_mode); !problem.isEmpty()) {
    *reason = std::move(problem);
    return false;
  }
  if (isReadOnly(QFile::encodeName(*target), status)) {
    *reason = QStringLiteral("the file is read-only");
    return false;
  }
  *replaced = status;
  return true;
}

// ".pvq-" and eight hex digits, then ".tmp": a name no user gives a file.
constexpr char kTemporaryPrefix[] = ".pvq-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr qsizetype kTemporaryDigits = 8;

bool isTemporaryFileName(const char* name) {
  const QByteArray n(name);
  if (n.size() !=
          qsizetype(sizeof kTemporaryPrefix - 1 + kTemporaryDigits + sizeof kTemporarySuffix - 1) ||
      !n.startsWith(kTemporaryPrefix) || !n.endsWith(kTemporarySuffix))
    return false;
  for (const char c : n.mid(sizeof kTemporaryPrefix - 1, kTemporaryDigits))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Only files of this naming and of this user, untouched for longer than a
// save takes, are removed: every write of a save in flight makes its file
// new again. Whatever fails here is left for the next save.
void removeStaleTemporaryFilesIn(const QByteArray& folder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), &::closedir);
  if (!dir) return;
  const int folderFd = ::dirfd(dir.get());
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!isTemporaryFileName(entry->d_name)) continue;
    struct stat status;
    if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        now - status.st_mtime <= kStaleTemporaryFileAge.count())
      continue;
    ::unlinkat(folderFd, entry->d_name, 0);
  }
}

// A new file in `folder` that nothing else has opened: O_EXCL with
// O_NOFOLLOW, so nothing planted under the name can be written through.
// Made private first when it is to get bits of its own, so that nobody can
// open it before they are set.
int createTemporaryFile(const QByteArray& folder, bool privateFirst, QByteArray* name,
                        QString* reason) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    // The system's randomness, not a generator whose state a fork() copies:
    // two forked programs would try the same names in step.
    *name = folder + '/' + kTemporaryPrefix +
            QByteArray::number(QRandomGenerator::system()->generate(), 16)
                .rightJustified(kTemporaryDigits, '0') +
            kTemporarySuffix;
    const int fd = openRetrying(*name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                privateFirst ? 0600 : 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  *reason = QStringLiteral("cannot create a temporary file beside it: ") + qt_error_string(errno);
  return -1;
}

bool writeTemporaryFile(int fd, const QByteArray& bytes,
                        const std::optional<Attributes>& attributes, QString* reason) {
  if (attributes && !applyAttributes(fd, *attributes, reason)) return false;
  const qint64 written = writeAll(fd, bytes.constData(), bytes.size());
  if (written != bytes.size()) {
    *reason = QStringLiteral("wrote only %1 of %2 bytes (%3)")
                  .arg(written)
                  .arg(bytes.size())
                  .arg(qt_error_string(errno));
    return false;
  }
  // A rename that reaches the disk before the data would leave an empty
  // file after a power cut.
  return syncFile(fd, reason);
}

}  // namespace

ReplaceStatus replaceFileSafely(const QString& path, const QByteArray& bytes,
                                const ReplaceOptions& options, QString* reason) {
  constexpr ReplaceStatus kNotReplaced = ReplaceStatus::kNotReplaced;
  QString target;
  std::optional<struct stat> replaced;
  if (!inspectTarget(path, options.atLink, &target, &replaced, reason)) return kNotReplaced;
  const QString folder = QFileInfo(target).absolutePath();
  if (!replaceFolderExists(folder, reason)) return kNotReplaced;

  const std::optional<Attributes> attributes = newFileAttributes(options, replaced);
  const QByteArray encodedFolder = QFile::encodeName(folder);
  // First, so that leftovers filling a disk do not fail this save too.
  removeStaleTemporaryFilesIn(encodedFolder);
  QByteArray temporary;
  FileDescriptor fd(createTemporaryFile(encodedFolder, attributes.has_value(), &temporary, reason));
  if (!fd.isOpen()) return kNotReplaced;
  bool written = writeTemporaryFile(fd.get(), bytes, attributes, reason);
  if (fd.close() != 0 && written) {
    *reason = QStringLiteral("cannot write the data to disk: ") + qt_error_string(errno);
    written = false;
  }
  // rename() replaces a link at the name with the file, never what the
  // link leads to.
  if (!written || ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
    if (written)
      *reason = QStringLiteral("cannot put the new file in place: ") + qt_error_string(errno);
    ::unlink(temporary.constData());
    return kNotReplaced;
  }
  // The rename is done, and the file in place is the new one whatever the
  // folder's sync comes to.
  return syncFolder(encodedFolder, reason) ? ReplaceStatus::kReplaced
                                           : ReplaceStatus::kReplacedNotDurable;
}

void removeStaleTemporaryFiles(const QString& folder) {
  removeStaleTemporaryFilesIn(QFile::encodeName(folder));
}

}  // namespace pvq
