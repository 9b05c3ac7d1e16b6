// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

#include "store/file_type.h"

namespace pvq {

struct ReplaceOptions {
  // A symbolic link at the path: kFollow replaces the regular file it leads
  // to (and refuses a link to anything else or to nothing); kTakeAsItIs
  // replaces the link itself and never touches what it leads to.
  AtLink atLink = AtLink::kFollow;
  // When a regular file stands here (links followed), the new file gets
  // its permission bits, with write permission for its owner so that it
  // can be replaced again. Otherwise the new file keeps the bits of the
  // file it replaces, or gets the default for new files. On Unix the owner
  // and group go with the bits where this process may set them; a group it
  // cannot set loses its access instead. Windows has no such bits: there
  // the new file gets the access its folder gives new files.
  QString permissionsFrom;
  // The new file is for its owner alone (0600 on Unix) from the moment it
  // is made; this wins over permissionsFrom. On Windows the new file gets
  // the access its folder gives new files, as above.
  bool ownerOnly = false;
};

// What became of the file a replace was asked to replace.
enum class [[nodiscard]] ReplaceStatus{
    // Nothing was replaced: what stood at the path stands there as it was,
    // byte for byte, and no temporary file is left. (On Windows a link taken
    // as it is goes first, and is gone whatever follows.)
    kNotReplaced,
    // The new file, whole and synced, has taken the old one's place, but the
    // folder could not be synced after the rename: until the system writes
    // the folder out by itself, a power cut may bring the old file back.
    // Only Unix syncs the folder, so only Unix comes to this.
    kReplacedNotDurable,
    // The new file is in place, and on disk.
    kReplaced,
};

// Replaces (or creates) the file at `path` with exactly `bytes`: a complete
// new file takes the old one's place in one step, or the old file stays
// byte for byte and no temporary file is left. A FIFO, socket, device or
// directory in the way is refused, as is an existing file without write
// permission, and the folder is never created. On Unix the temporary file
// is a fresh file of the folder's, and the folder is synced after the
// rename. Anything but kReplaced comes with `reason`, which says why
// without naming the file, and for kReplacedNotDurable says that the new
// file is in place.
//
// A save killed on its way leaves its temporary file; on Unix, where the
// temporary files are named by this tool alone, a replace removes the
// ones in its folder that have been left untouched for longer than
// kStaleTemporaryFileAge.
ReplaceStatus replaceFileSafely(const QString& path, const QByteArray& bytes,
                                const ReplaceOptions& options, QString* reason);

inline constexpr std::chrono::seconds kStaleTemporaryFileAge{10 * 60};

// Removes from `folder` what replaceFileSafely removes there before it
// writes: for a caller that may decide to write nothing, and would
// otherwise leave the folder's leftovers for ever.
void removeStaleTemporaryFiles(const QString& folder);

// How long the name of a file that replaceFileSafely replaces may be, as
// fileNameLength() counts: the file system's 255, less what the temporary
// file adds to the name where it is named after the file.
extern const qsizetype kLongestReplaceableFileName;

// The length of `fileName` as the file system counts it: bytes of its
// encoding on Unix, UTF-16 code units on Windows. kFileNameLengthUnit
// names that unit for a person: "bytes" or "characters".
qsizetype fileNameLength(const QString& fileName);
extern const char kFileNameLengthUnit[];

}  // namespace pvq
