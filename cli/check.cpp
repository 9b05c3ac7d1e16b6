// SPDX-License-Identifier: MIT
#include "cli/check.h"

#include <QDir>

#include "codepage/code_page.h"
#include "store/bounded_read.h"
#include "store/car_paths.h"
#include "table/car_file_check.h"
#include "table/car_file_format.h"

namespace pvq::cli {

namespace {

// A path given on the command line is read as the store reads car files:
// regular files only (opening a FIFO would wait for a writer that may never
// come), and none larger than any car file.
bool readFile(const QString& path, QByteArray* bytes, QString* error) {
  QString reason;
  // The size cap makes a file larger than any car file fail to read, instead of being loaded
  // whole.
  if (readRegularFile(path, kLargestCarFileBytes, bytes, &reason)) return true;
  // A null error pointer is allowed; the caller then gets only false.
  if (error)
    *error = QStringLiteral("cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
  return false;
}

// Describes the first short or long row for the report, or gives "none" when the findings hold no
// such row.
QString oddRow(const std::optional<OddRow>& row) {
  if (!row) return QStringLiteral("none");
  QString text = QStringLiteral("row %1, with %2 cells").arg(row->row).arg(row->cells);
  if (row->lineEndMissing) text += QStringLiteral(", the last, without its line end");
  return text;
}

// Prints what was found; true when the file is sound.
bool report(Console& console, const QString& label, const CarFileFindings& findings,
            const QString& carName) {
  console.print(label);
  // Counts are printed only for a readable file. An unreadable one gets just its problem line,
  // since inspectCarFile returned before counting.
  if (findings.readable) {
    console.print(QStringLiteral("  rows: %1 of at most %2").arg(findings.rows).arg(kMostRows));
    console.print(QStringLiteral("  line ends: %1 (%2 LF, %3 CR LF)")
                      .arg(QString::fromStdString(lineEndStyle(findings)))
                      .arg(findings.lfLineEnds)
                      .arg(findings.crLfLineEnds));
    console.print(QStringLiteral("  first short row: ") + oddRow(findings.firstShortRow) +
                  (onlyFinalLineEndMissing(findings)
                       ? QStringLiteral("; only the final line end is missing")
                       : QString()));
    console.print(QStringLiteral("  first long row: ") + oddRow(findings.firstLongRow));
    if (findings.strayCrs == 0) {
      console.print(QStringLiteral("  stray CRs: none"));
    } else {
      console.print(QStringLiteral("  stray CRs: %1, the first in row %2")
                        .arg(findings.strayCrs)
                        .arg(findings.firstStrayCrRow));
    }
    // carRows is engaged only when a car name reached inspectCarFile, so this line appears only
    // when --car was given.
    if (findings.carRows)
      console.print(QStringLiteral("  car rows of %1: %2").arg(carName).arg(*findings.carRows));
  }
  const std::vector<std::string> found = problems(findings);
  if (found.empty()) {
    console.print(QStringLiteral("  sound"));
    return true;
  }
  for (const std::string& problem : found)
    console.print(QStringLiteral("  problem: ") + decodeCodePage(problem));
  return false;
}

}  // namespace

bool namesAFile(const QString& argument) {
#ifdef Q_OS_WIN
  // A backslash separates paths only on Windows. Elsewhere it is left to the car-name rules.
  if (argument.contains(u'\\')) return true;
#endif
  // The extension test ignores case, so the extension written in capitals also makes the argument
  // a file path.
  return argument.contains(u'/') ||
         argument.endsWith(QLatin1String(kCarFileExtension), Qt::CaseInsensitive);
}

ExitStatus check(const Invocation& invocation, const CarStore& store, Console& console) {
  std::optional<std::string> carName;
  QString reason;
  // The car name is converted to code-page bytes once, before any file is read. A name the code
  // page cannot hold ends the whole command with Problem, and nothing is checked.
  if (invocation.carName) {
    carName = carBytes(*invocation.carName, QStringLiteral("the car name"), &reason);
    if (!carName) {
      console.error(reason);
      return ExitStatus::Problem;
    }
  }

  ExitStatus status = ExitStatus::Success;
  // Each argument is handled in turn. A refusal or read failure is recorded with worse() and the
  // loop goes on, so the remaining arguments are still checked.
  for (const QString& argument : invocation.arguments) {
    QByteArray bytes;
    QString label;
    bool read;
    if (namesAFile(argument)) {
      label = QDir::toNativeSeparators(argument);
      read = readFile(argument, &bytes, &reason);
    } else {
      // Refused as generate refuses it, not as a file that failed to read.
      if (const QString problem = carNameProblem(argument); !problem.isEmpty()) {
        console.error(problem);
        status = worse(status, ExitStatus::Problem);
        continue;
      }
      CarFileStamp stamp;
      // The stamp's path is the file the store found for this car; the label shows the car name
      // followed by that path.
      read = store.readCarFile(argument, &bytes, &reason, &stamp);
      label = QStringLiteral("%1 (%2)").arg(argument, QDir::toNativeSeparators(stamp.path));
    }
    if (!read) {
      console.error(reason);
      // In the tests a read failure, exit 2, outweighs a broken file, exit 1, whatever order the
      // arguments come in.
      status = worse(status, ExitStatus::Failure);
      continue;
    }
    // The view points into bytes, which lives until the end of this iteration, so it stays valid
    // for the whole inspection.
    const CarFileFindings findings = inspectCarFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), carName);
    // value_or gives an empty name when no car name was given; report prints no car-rows line in
    // that case.
    if (!report(console, label, findings, invocation.carName.value_or(QString())))
      status = worse(status, ExitStatus::Problem);
  }
  return status;
}

}  // namespace pvq::cli
