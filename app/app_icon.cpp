// SPDX-License-Identifier: MIT
#include "app/app_icon.h"

#include <QDirIterator>

namespace pvq {

// Every PNG in the :/icons resource folder is added as one more size of the same icon.
QIcon appIcon() {
  QIcon icon;
  QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files);
  while (sizes.hasNext()) icon.addFile(sizes.next());
  return icon;
}

}  // namespace pvq
