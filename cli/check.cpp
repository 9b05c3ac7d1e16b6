#include "cli/check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/code_page.h"
#include "cli/car_bytes.h"
#include "cli/car_file_check.h"
#include "store/car_paths.h"

namespace pvq::cli {

namespace {

// Far more than 32767 rows of twelve cells take; a larger file is not a
// car file, and reading it whole would only tie up memory.
constexpr qint64 kLargestFile = qint64(64) * 1024 * 1024;

// Only regular files: opening a FIFO or a device would wait for a writer
// that may never come, and a script would hang.
bool readFile(const QString& path, QByteArray* bytes, QString* error) {
  const QString shown = QDir::toNativeSeparators(path);
  const QFileInfo info(path);
  if (!info.exists()) {
    *error = QStringLiteral("Cannot read %1: no such file").arg(shown);
    return false;
  }
  if (!info.isFile()) {
    *error = QStringLiteral("Cannot read %1: not a regular file").arg(shown);
    return false;
  }
  if (info.size() > kLargestFile) {
    *error = QStringLiteral("Cannot read %1: it holds %2 bytes, more than any car file")
                 .arg(shown)
                 .arg(info.size());
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Cannot read %1: %2").arg(shown, file.errorString());
    return false;
  }
  *bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    *error = QStringLiteral("Cannot read %1: %2").arg(shown, file.errorString());
    return false;
  }
  return true;
}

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
  if (findings.readable) {
    console.print(QStringLiteral("  rows: %1 of at most %2").arg(findings.rows).arg(kRowLimit));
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
    if (findings.carRows)
      console.print(QStringLiteral("  car rows of %1: %2").arg(carName).arg(*findings.carRows));
  }
  const std::vector<std::string> found = problems(findings);
  if (found.empty()) {
    console.print(QStringLiteral("  sound"));
    return true;
  }
  for (const std::string& problem : found)
    console.print(QStringLiteral("  problem: ") + QString::fromStdString(problem));
  return false;
}

}  // namespace

bool namesAFile(const QString& argument) {
#ifdef Q_OS_WIN
  if (argument.contains(u'\\')) return true;
#endif
  return argument.contains(u'/') ||
         argument.endsWith(QLatin1String(kCarFileExtension), Qt::CaseInsensitive);
}

ExitStatus check(const Invocation& invocation, const CarStore& store, Console& console) {
  std::optional<std::string> carName;
  QString reason;
  if (invocation.carName) {
    carName = carBytes(*invocation.carName, QStringLiteral("the car name"), &reason);
    if (!carName) {
      console.error(reason);
      return ExitStatus::Problem;
    }
  }

  ExitStatus status = ExitStatus::Success;
  for (const QString& argument : invocation.arguments) {
    QByteArray bytes;
    QString label;
    bool read;
    if (namesAFile(argument)) {
      label = QDir::toNativeSeparators(argument);
      read = readFile(argument, &bytes, &reason);
    } else {
      label = QStringLiteral("%1 (%2)").arg(argument,
                                            QDir::toNativeSeparators(store.carFilePath(argument)));
      // Refused as generate refuses it, not as a file that failed to read.
      if (const QString problem = carNameProblem(argument); !problem.isEmpty()) {
        console.error(problem);
        status = worse(status, ExitStatus::Problem);
        continue;
      }
      read = store.readCarFile(argument, &bytes, &reason);
    }
    if (!read) {
      console.error(reason);
      status = worse(status, ExitStatus::Failure);
      continue;
    }
    const CarFileFindings findings = inspectCarFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), carName);
    if (!report(console, label, findings, invocation.carName.value_or(QString())))
      status = worse(status, ExitStatus::Problem);
  }
  return status;
}

}  // namespace pvq::cli
