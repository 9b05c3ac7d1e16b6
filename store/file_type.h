// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pvq {

// What to make of a symbolic link at the path looked at.
enum class AtLink {
  // The link is judged by what it leads to: a car file may be a link that
  // a mod manager put in the game's folder.
  kFollow,
  // The link itself is the thing at the path, and is fine as such: a file
  // that is replaced, never written through.
  kTakeAsItIs,
  // A link is refused: only a regular file itself will do, as for the
  // tool's own files, which nothing else is meant to put there.
  kRefuse,
};

// Why what stands at `path` cannot be read or replaced as a file, naming
// what it is ("it is a FIFO (named pipe), not a file"), or an empty string
// when it is a regular file or nothing stands there. Looks without opening
// anything: opening a FIFO blocks, and opening a device may act on it.
QString notAFileReason(const QString& path, AtLink atLink);

}  // namespace pvq
