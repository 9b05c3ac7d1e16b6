// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <cerrno>
#include <cstring>

namespace pvq::cli {

Console::Console(std::FILE* out, std::FILE* err) : outFile_(out), out_(out), err_(err) {
  out_.setEncoding(QStringConverter::Utf8);
  err_.setEncoding(QStringConverter::Utf8);
}

void Console::print(const QString& line) {
  if (!outputFailure_.isEmpty()) return;  // the first failure is the one to report
  errno = 0;
  out_ << line << '\n';
  out_.flush();
  // The stream reports a failed write of its own, but the C stream below it
  // may only fail at its flush.
  if (out_.status() == QTextStream::Ok && std::fflush(outFile_) == 0 && !std::ferror(outFile_))
    return;
  outputFailure_ = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                              : QStringLiteral("the write failed");
}

void Console::error(const QString& message) {
  err_ << kProgramName << ": " << inMessageStyle(message) << '\n';
  err_.flush();
}

QString Console::outputFailure() const { return outputFailure_; }

QString inMessageStyle(QString message) {
  if (message.endsWith(u'.') && !message.endsWith(QLatin1String(".."))) message.chop(1);
  if (message.size() > 1 && message[0].isUpper() && !message[1].isUpper())
    message[0] = message[0].toLower();
  return message;
}

}  // namespace pvq::cli
