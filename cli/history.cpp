// SPDX-License-Identifier: MIT
#include "cli/history.h"

#include <QDir>
#include <QFileInfo>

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
  // What stands in the history under a version's name but cannot be read
  // is not offered: a restore would refuse it.
  qsizetype listed = 0;
  for (const CarVersion& version : versions) {
    if (!version.problem.isEmpty()) {
      console.error(QStringLiteral("warning: \"%1\" is not listed: %2")
                        .arg(QDir::toNativeSeparators(version.path), version.problem));
      continue;
    }
    ++listed;
    console.print(
        QStringLiteral("%1\t%2\t%3\t%4")
            .arg(version.id,
                 version.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 versionKindText(version.kind))
            .arg(version.size));
  }
  if (listed > 0) return ExitStatus::Success;
  // Without a car file either, the name is most likely mistyped.
  QString carFile;
  if (!store.resolveCarFile(carName, &carFile, nullptr) || !QFileInfo::exists(carFile)) {
    console.error(QStringLiteral("there is neither a car file \"%1\" nor a version of it")
                      .arg(store.carFileName(carName)));
    return ExitStatus::Failure;
  }
  console.error(QStringLiteral("no version of \"%1\" is kept").arg(store.carFileName(carName)));
  return ExitStatus::Success;
}

}  // namespace pvq::cli
