// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pvq::cli {

enum class Command { Generate, Check, History, Restore };

// One --neighbourhood K=CODE: Change on the K-th code, counted from 1.
struct NeighbourhoodChange {
  int position = 0;
  QString code;
};

// What the command line asks for, checked for its shape but not yet for
// what the car files can hold.
struct Invocation {
  Command command = Command::Check;
  QStringList arguments;  // after the command's name
  QString dataDirectory;  // empty: the usual data folder

  // generate
  std::optional<QString> prefix;
  QStringList colours;
  std::vector<NeighbourhoodChange> neighbourhoodChanges;
  QString rowSeparator = QStringLiteral("\n");
  bool dryRun = false;
  bool allowDuplicateNames = false;
  std::optional<QString> output;

  // check
  std::optional<QString> carName;
};

enum class Parsed { Run, Help, Version, WrongUsage };

// Reads the program's arguments, the program's own name first. For
// WrongUsage `error` says what is wrong.
Parsed parseCommandLine(const QStringList& arguments, Invocation* invocation, QString* error);

// A row separator as typed: "\n", "\r", "\t" and "\\" stand for LF, CR,
// tab and a backslash, so "\r\n" is CR LF. Any other backslash is refused.
bool unescapeRowSeparator(const QString& typed, QString* separator, QString* error);

// "K=CODE" with K a whole number from 1; CODE may be empty or hold "=".
bool parseNeighbourhoodChange(const QString& typed, NeighbourhoodChange* change, QString* error);

}  // namespace pvq::cli
