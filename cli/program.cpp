// SPDX-License-Identifier: MIT
#include "cli/program.h"

#include <QFileInfo>

#include "cli/check.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/generate.h"
#include "cli/help_text.h"
#include "cli/history.h"
#include "cli/restore.h"
#include "store/car_paths.h"
#include "store/car_store.h"
#include "store/version_history.h"

namespace pvq::cli {

namespace {

// The history is the window's: the same root, and one folder per data
// folder, found by its absolute path.
CarStore storeFor(const Invocation& invocation, const QProcessEnvironment& environment) {
  VersionHistory history(VersionHistory::defaultRoot());
  if (invocation.dataDirectory.isEmpty())
    return CarStore(hostDataDirectory(environment), std::move(history));
  // Absolute, so that messages name the folder wherever the script ran.
  return CarStore(QFileInfo(invocation.dataDirectory).absoluteFilePath(), std::move(history));
}

ExitStatus run(const Invocation& invocation, const CarStore& store, Console& console) {
  switch (invocation.command) {
    case Command::Generate:
      return generate(invocation, store, console);
    case Command::Check:
      return check(invocation, store, console);
    case Command::History:
      return history(invocation, store, console);
    case Command::Restore:
      return restore(invocation, store, console);
  }
  return ExitStatus::Failure;
}

}  // namespace

int runProgram(const QStringList& arguments, const QProcessEnvironment& environment,
               Console& console) {
  Invocation invocation;
  QString error;
  switch (parseCommandLine(arguments, &invocation, &error)) {
    case Parsed::Help:
      console.print(helpText().chopped(1));
      return static_cast<int>(ExitStatus::Success);
    case Parsed::Version:
      console.print(versionText());
      return static_cast<int>(ExitStatus::Success);
    case Parsed::WrongUsage:
      console.error(error);
      console.error(QStringLiteral("see %1 --help").arg(QLatin1String(kProgramName)));
      return static_cast<int>(ExitStatus::Failure);
    case Parsed::Run:
      break;
  }
  return static_cast<int>(run(invocation, storeFor(invocation, environment), console));
}

}  // namespace pvq::cli
