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

// A script may wait its turn behind another program's save of a car, but
// not for ever: past this, it goes on without the history and says so.
constexpr int kLockWaitMs = 30000;

// The history is the window's: the same root, and one folder per data
// folder, found by its canonical path.
CarStore storeFor(const Invocation& invocation, const QProcessEnvironment& environment) {
  VersionHistory history(VersionHistory::defaultRoot(), kLockWaitMs);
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

namespace {

ExitStatus runCommandLine(const QStringList& arguments, const QProcessEnvironment& environment,
                          Console& console) {
  Invocation invocation;
  QString error;
  switch (parseCommandLine(arguments, &invocation, &error)) {
    case Parsed::Help:
      console.print(helpText().chopped(1));
      return ExitStatus::Success;
    case Parsed::Version:
      console.print(versionText());
      return ExitStatus::Success;
    case Parsed::WrongUsage:
      console.error(error);
      console.error(QStringLiteral("see %1 --help").arg(QLatin1String(kProgramName)));
      return ExitStatus::Failure;
    case Parsed::Run:
      break;
  }
  return run(invocation, storeFor(invocation, environment), console);
}

}  // namespace

int runProgram(const QStringList& arguments, const QProcessEnvironment& environment,
               Console& console) {
  const ExitStatus status = runCommandLine(arguments, environment, console);
  // A result that did not reach its reader is no result: a script must not
  // go on as if it had read it.
  if (const QString failure = console.outputFailure(); !failure.isEmpty()) {
    console.error(QStringLiteral("cannot write to standard output: %1").arg(failure));
    return static_cast<int>(worse(status, ExitStatus::Failure));
  }
  return static_cast<int>(status);
}

}  // namespace pvq::cli
