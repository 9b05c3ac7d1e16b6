// SPDX-License-Identifier: MIT
#include "cli/restore.h"

#include <QDir>

#include "cli/history_warnings.h"
#include "store/car_paths.h"

namespace pvq::cli {

ExitStatus restore(const Invocation& invocation, const CarStore& store, Console& console) {
  const QString carName = invocation.arguments[0];
  const QString id = invocation.arguments[1];
  // The name is checked before any history lookup, so a malformed name ends with Problem rather
  // than Failure.
  if (const QString problem = carNameProblem(carName); !problem.isEmpty()) {
    console.error(problem);
    return ExitStatus::Problem;
  }
  const std::optional<CarHistory> kept = store.carHistory(carName);
  QByteArray bytes;
  QString error;
  // The kept version is read whole into memory before anything is written to the data folder.
  if (!kept || !kept->read(id, &bytes, &error)) {
    console.error(error);
    return ExitStatus::Failure;
  }

  CarStore::SaveReport report;
  // The history warning is printed even when the save then fails, and only the save's result
  // decides the exit status.
  const bool saved = store.saveCarFile(carName, bytes, {}, &report, &error);
  if (!report.historyProblem.isEmpty()) console.error(replacedNotKept(report.historyProblem));
  if (!saved) {
    console.error(error);
    return ExitStatus::Failure;
  }
  // Both result lines go to standard output, and the written path is shown with the platform's own
  // separators.
  console.print(QStringLiteral("restored: %1 (%2 bytes)").arg(id).arg(bytes.size()));
  console.print(
      QStringLiteral("written to: %1").arg(QDir::toNativeSeparators(report.written.path)));
  return ExitStatus::Success;
}

}  // namespace pvq::cli
