// SPDX-License-Identifier: MIT
#include "store/safe_write.h"

#include <QDir>
#include <QFileInfo>

#include "store/safe_write_common.h"

namespace pvq {

// QFileInfo follows links, so a link to a folder passes; a regular file or a dangling path counts
// as missing.
bool replaceFolderExists(const QString& folder, QString* reason) {
  if (QFileInfo(folder).isDir()) return true;
  *reason =
      QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(folder));
  return false;
}

}  // namespace pvq
