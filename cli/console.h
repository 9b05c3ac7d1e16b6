// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTextStream>
#include <cstdio>

namespace pvq::cli {

inline constexpr char kProgramName[] = "pvq-rorir-cli";

// Where the commands write: results to standard output, one line at a
// time, and messages to standard error behind the program's name, so a
// script that collects both can tell who spoke. Both are UTF-8 and flushed
// after every line, so the two streams interleave as they were written.
class Console {
 public:
  Console(std::FILE* out, std::FILE* err);

  void print(const QString& line);
  // "pvq-rorir-cli: <message>"
  void error(const QString& message);

 private:
  QTextStream out_;
  QTextStream err_;
};

}  // namespace pvq::cli
