#include "cli/history_warnings.h"

namespace pvq::cli {

QString loadedNotKept(const QString& problem) {
  return QStringLiteral(
             "warning: the car file as loaded could not be kept in the version history: ") +
         problem;
}

QString replacedNotKept(const QString& problem) {
  return QStringLiteral(
             "warning: the car file this save replaced could not be kept in the version "
             "history: ") +
         problem;
}

}  // namespace pvq::cli
