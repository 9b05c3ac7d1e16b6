// SPDX-License-Identifier: MIT
#include "cli/console.h"

namespace pvq::cli {

Console::Console(std::FILE* out, std::FILE* err) : out_(out), err_(err) {
  out_.setEncoding(QStringConverter::Utf8);
  err_.setEncoding(QStringConverter::Utf8);
}

void Console::print(const QString& line) {
  out_ << line << '\n';
  out_.flush();
}

void Console::error(const QString& message) {
  err_ << kProgramName << ": " << message << '\n';
  err_.flush();
}

}  // namespace pvq::cli
