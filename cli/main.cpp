#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>

#include "cli/console.h"
#include "cli/program.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char* argv[]) {
#ifdef Q_OS_UNIX
  // A write past the user's file-size limit then fails with EFBIG and is
  // reported, with the car file left whole, instead of ending the program
  // halfway through a save.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  QCoreApplication app(argc, argv);
  // The same name as the window's, so the two share the version history.
  QCoreApplication::setApplicationName(QStringLiteral("PVQ Rorir"));
#ifdef Q_OS_WIN
  // The console shows the program's UTF-8 output as written.
  SetConsoleOutputCP(CP_UTF8);
#endif
  pvq::cli::Console console(stdout, stderr);
  return pvq::cli::runProgram(QCoreApplication::arguments(),
                              QProcessEnvironment::systemEnvironment(), console);
}
