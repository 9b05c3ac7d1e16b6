// SPDX-License-Identifier: MIT
// The history's folders on Windows, as QFileInfo sees them: a symbolic
// link or a junction is refused as a link.
//
// Windows has no mode to make a folder with. A folder made here gets the
// access its parent gives new folders: the history lies in the user's
// %LOCALAPPDATA%, which by default only the user (with the system and the
// administrators) may open, and that is what "for its owner alone" comes
// to. For the same reason the folder's owner is not looked at.
#include <QDir>
#include <QFileInfo>

#include "store/history_folder.h"

namespace pvq {

QString ownFolderProblem(const QString& path, bool* missing) {
  *missing = false;
  const QString shown = QDir::toNativeSeparators(path);
  const QFileInfo info(path);
  if (info.isSymbolicLink() || info.isJunction())
    return QStringLiteral("\"%1\" is a link, and the version history follows no links").arg(shown);
  if (!info.exists()) {
    *missing = true;
    return {};
  }
  if (!info.isDir()) return QStringLiteral("\"%1\" is in the way: it is not a folder").arg(shown);
  return {};
}

bool makeFolderForOwner(const QString& path) { return QDir().mkdir(path); }

}  // namespace pvq
