// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>

#include "cli/console.h"
#include "cli/program.h"
#include "store/application_name.h"
#include "store/file_size_signal.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif

int main(int argc, char* argv[]) {
  // First, so that no write of the program can meet the default.
  pvq::ignoreFileSizeLimitSignal();
#ifndef Q_OS_WIN
  // A reader that stops early (history CAR | head -1) ends the program
  // quietly, as it ends any Unix tool, even when the parent ignored it.
  std::signal(SIGPIPE, SIG_DFL);
#endif
  QCoreApplication app(argc, argv);
  // The same name as the window's, so the two share the version history.
  QCoreApplication::setApplicationName(QString::fromLatin1(pvq::kApplicationName));
#ifdef Q_OS_WIN
  // The console shows the program's UTF-8 output as written.
  SetConsoleOutputCP(CP_UTF8);
#endif
  pvq::cli::Console console(stdout, stderr);
  return pvq::cli::runProgram(QCoreApplication::arguments(),
                              QProcessEnvironment::systemEnvironment(), console);
}
