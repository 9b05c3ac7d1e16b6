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
  // "pvq-rorir-cli: <message>", in the style of the program's messages: a
  // lower-case start and no full stop at the end, also for a reason that
  // the store words as a sentence for the window.
  void error(const QString& message);

  // Why standard output could not take everything printed (a full disk, an
  // I/O error); empty while it did.
  QString outputFailure() const;

 private:
  std::FILE* outFile_;
  QTextStream out_;
  QTextStream err_;
  QString outputFailure_;
};

// `message` with a lower-case start (unless it begins with a word in
// capitals, such as "LF") and without a full stop at its end.
QString inMessageStyle(QString message);

}  // namespace pvq::cli
