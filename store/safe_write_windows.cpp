// SPDX-License-Identifier: MIT
// The safe replace on Windows, through QSaveFile: a temporary file beside
// the file, written, flushed to disk and renamed over it.
//
// Of what ReplaceOptions asks, Windows has no permission bits to give:
// - ownerOnly: the new file gets the access the folder gives every file
//   made in it (its inherited ACL), nothing narrower. The version history,
//   the one asker, lies in the user's %LOCALAPPDATA%, which by default
//   only the user (with the system and the administrators) may open.
// - permissionsFrom: not copied; the new file likewise gets what the
//   folder gives, as the file it was asked to match, made in the same
//   folder, normally has. QSaveFile carries over the read-only attribute
//   of the file it replaces, which is never set here: a read-only file is
//   refused before anything is written.
#include <io.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "store/safe_write.h"
#include "store/safe_write_common.h"

namespace pvq {

// QSaveFile names its temporary file after the file, adding ".XXXXXX".
const qsizetype kLongestReplaceableFileName = kLongestFileName - 7;

qsizetype fileNameLength(const QString& fileName) { return fileName.size(); }
const char kFileNameLengthUnit[] = "characters";

namespace {

bool isReadOnly(const QFileInfo& file) {
  return !(file.permissions() & QFileDevice::WriteOwner) || !file.isWritable();
}

bool writeAll(QSaveFile& file, const QByteArray& bytes, QString* reason) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) break;
    written += n;
  }
  if (written == bytes.size()) return true;
  // After a short write QSaveFile often has no error recorded and its
  // errorString() says only "Unknown error"; the count is what matters.
  *reason = QStringLiteral("wrote only %1 of %2 bytes").arg(written).arg(bytes.size());
  if (file.error() != QFileDevice::NoError) {
    *reason += QStringLiteral(" (") + file.errorString() + u')';
  }
  return false;
}

bool flushFile(QSaveFile& file, QString* reason) {
  if (file.flush()) return true;
  *reason = QStringLiteral("cannot flush the file: ") + file.errorString();
  return false;
}

// QSaveFile::commit() syncs the file on every platform, but ignores a
// failure of the sync and puts the file in place all the same: a file
// whose data may never reach the disk would replace a good one. So the
// sync is done here, where its failure can stop the replacement.
bool syncToDisk(QSaveFile& file, QString* reason) {
  const int fd = file.handle();
  if (fd >= 0 && ::_commit(fd) == 0) return true;
  *reason = QStringLiteral("cannot write the data to disk: ") + qt_error_string(errno);
  return false;
}

}  // namespace

ReplaceStatus replaceFileSafely(const QString& path, const QByteArray& bytes,
                                const ReplaceOptions& options, QString* reason) {
  constexpr ReplaceStatus kNotReplaced = ReplaceStatus::kNotReplaced;
  if (QString problem = notAFileReason(path, options.atLink); !problem.isEmpty()) {
    *reason = std::move(problem);
    return kNotReplaced;
  }
  const QFileInfo target(path);
  if (!replaceFolderExists(target.absolutePath(), reason)) return kNotReplaced;
  // QSaveFile writes through a link by design; a link that is to be
  // replaced has to go first.
  if (options.atLink == AtLink::kTakeAsItIs && target.isSymbolicLink()) {
    QFile link(path);
    if (!link.remove()) {
      *reason = QStringLiteral("cannot remove the link in the way: ") + link.errorString();
      return kNotReplaced;
    }
  } else if (target.exists() && isReadOnly(target)) {
    *reason = QStringLiteral("the file is read-only");
    return kNotReplaced;
  }

  QSaveFile file(path);
  // Unbuffered, so that write() reports what reached the file rather than
  // what went into a buffer.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    *reason = file.errorString();
    return kNotReplaced;
  }
  if (!writeAll(file, bytes, reason) || !flushFile(file, reason) || !syncToDisk(file, reason)) {
    // commit() knows only the failures QSaveFile recorded itself: Qt 6.4
    // puts a short write in place as a success. The destructor removes
    // the temporary file.
    file.cancelWriting();
    return kNotReplaced;
  }
  if (!file.commit()) {
    *reason = QStringLiteral("cannot put the new file in place: ") + file.errorString();
    return kNotReplaced;
  }
  // The rename is the last step here: nothing is synced after it, so
  // nothing can fail once the new file is in place.
  return ReplaceStatus::kReplaced;
}

// QSaveFile names its temporary files after the file they replace; a name
// like that may be a user's own, so none is removed here.
void removeStaleTemporaryFiles(const QString&) {}

}  // namespace pvq
