// SPDX-License-Identifier: MIT
#include "cli/history.h"

#include "store/car_paths.h"

namespace pvq::cli {

ExitStatus history(const Invocation& invocation, const CarStore& store, Console& console) {
  const QString carName = invocation.arguments[0];
  if (const QString problem = carNameProblem(carName); !problem.isEmpty()) {
    console.error(problem);
    return ExitStatus::Problem;
  }
  const std::optional<CarHistory> kept = store.carHistory(carName);
  QList<CarVersion> versions;
  QString error;
  if (!kept || !kept->versions(&versions, &error)) {
    console.error(error);
    return ExitStatus::Failure;
  }
  if (versions.isEmpty()) {
    console.error(QStringLiteral("no version of %1 is kept").arg(store.carFileName(carName)));
    return ExitStatus::Success;
  }
  for (const CarVersion& version : versions) {
    console.print(
        QStringLiteral("%1\t%2\t%3\t%4 bytes")
            .arg(version.id,
                 version.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 versionKindText(version.kind))
            .arg(version.size));
  }
  return ExitStatus::Success;
}

}  // namespace pvq::cli
