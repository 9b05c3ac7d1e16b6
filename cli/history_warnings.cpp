// SPDX-License-Identifier: MIT
#include "cli/history_warnings.h"

#include "store/version_history.h"

namespace pvq::cli {

// Both builders give one line of the form "warning: ", then the store's fixed phrase, then the
// problem, so the two differ only in that phrase.
QString loadedNotKept(const QString& problem) {
  return QStringLiteral("warning: %1: %2").arg(QLatin1String(kLoadedVersionNotKept), problem);
}

QString replacedNotKept(const QString& problem) {
  return QStringLiteral("warning: %1: %2").arg(QLatin1String(kReplacedVersionNotKept), problem);
}

}  // namespace pvq::cli
