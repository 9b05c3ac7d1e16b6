// SPDX-License-Identifier: MIT
#include "cli/generate.h"

#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

#include "cli/history_warnings.h"
#include "codepage/code_page.h"
#include "store/car_paths.h"
#include "store/safe_write.h"
#include "table/column_table.h"
#include "table/table_parser.h"
#include "table/table_writer.h"
#include "variants/cell_breaks.h"
#include "variants/duplicate_names.h"
#include "variants/neighbourhood_code.h"
#include "variants/variant_generator.h"

namespace pvq::cli {

namespace {

// The command line's text as car-file bytes.
struct Inputs {
  std::string carName;
  std::string prefix;
  std::string rowSeparator;
  std::vector<std::string> colours;
  std::vector<std::string> neighbourhoods;
  bool allowDuplicateNames = false;
};

QString fromBytes(std::string_view bytes) { return decodeCodePage(bytes); }

QString notGenerated(const QString& reason) {
  return QStringLiteral("the variants were not generated: ") + reason;
}

bool convertInputs(const Invocation& invocation, Inputs* inputs, QString* reason) {
  const auto carName = carBytes(invocation.arguments[0], QStringLiteral("the car name"), reason);
  if (!carName) return false;
  const auto prefix = carBytes(*invocation.prefix, QStringLiteral("the prefix"), reason);
  if (!prefix) return false;
  const auto separator =
      carBytes(invocation.rowSeparator, QStringLiteral("the row separator"), reason);
  if (!separator) return false;
  const auto colours = carBytesOfEach(invocation.colours, QStringLiteral("colour %1"), reason);
  if (!colours) return false;

  // Add makes each code from the prefix and the colour; Change then
  // replaces the ones asked for, in the order given.
  std::vector<std::string> neighbourhoods;
  for (const std::string& colour : *colours)
    neighbourhoods.push_back(neighbourhoodCode(*prefix, colour));
  for (const NeighbourhoodChange& change : invocation.neighbourhoodChanges) {
    const auto code =
        carBytes(change.code, QStringLiteral("neighbourhood code %1").arg(change.position), reason);
    if (!code) return false;
    neighbourhoods[static_cast<std::size_t>(change.position - 1)] = *code;
  }
  // A code holding a separator would split its cell and shift every later
  // one: the written text would not be a table any more.
  if (const auto problem = cellBreakInCodes(*prefix, *colours, neighbourhoods, *separator)) {
    *reason = fromBytes(*problem);
    return false;
  }
  *inputs = Inputs{*carName,
                   *prefix,
                   *separator,
                   *colours,
                   std::move(neighbourhoods),
                   invocation.allowDuplicateNames};
  return true;
}

struct Result {
  std::string text;
  std::size_t rowsBefore = 0;
  std::size_t rowsAfter = 0;
  GenerateReport report;
};

// The window's Load split, Generate File and writer, on the file's bytes.
bool generateText(const QByteArray& file, const Inputs& inputs, Result* result, QString* reason) {
  ColumnTable table;
  std::string why;
  const std::string_view text(file.constData(), static_cast<std::size_t>(file.size()));
  if (!parseTableText(text, inputs.rowSeparator, table, nullptr, &why)) {
    *reason = QStringLiteral("The table text cannot be read: %1.").arg(fromBytes(why));
    return false;
  }
  result->rowsBefore = table.rowCount();
  if (!canGenerateVariants(table, inputs.carName, inputs.colours, inputs.neighbourhoods, &why)) {
    *reason = notGenerated(fromBytes(why));
    return false;
  }
  if (!inputs.allowDuplicateNames) {
    const DuplicatedVariantNames duplicated =
        duplicatedVariantNames(table, inputs.carName, inputs.colours);
    if (duplicated.count > 0) {
      *reason = notGenerated(fromBytes(describeDuplicatedVariantNames(duplicated)) +
                             QStringLiteral(" (--allow-duplicate-names makes them anyway)"));
      return false;
    }
  }
  if (!generateVariants(table, inputs.carName, inputs.prefix, inputs.colours, inputs.neighbourhoods,
                        &result->report, &why) ||
      !writeTableText(table, inputs.rowSeparator, &result->text, &why)) {
    *reason = notGenerated(fromBytes(why));
    return false;
  }
  result->rowsAfter = table.rowCount();
  return true;
}

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

bool samePath(const QString& a, const QString& b) {
  return !a.isEmpty() && a.compare(b, kPathCase) == 0;
}

QString absoluteClean(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Why --output cannot be `output`: it is the car's backup, or leads to it
// or to the car file by a link (its own folder's or another's), which a
// replace would write through. Empty when it can be written. The car file
// named as it stands is no output but the car file, and is not asked here.
QString outputProblem(const QString& output, const QString& carFile, const QString& backupFile) {
  const QString shown = QDir::toNativeSeparators(output);
  if (samePath(absoluteClean(output), absoluteClean(backupFile)))
    return QStringLiteral("--output \"%1\" is the car's backup file, which the load writes")
        .arg(shown);
  const QString canonical = QFileInfo(output).canonicalFilePath();
  if (samePath(canonical, QFileInfo(backupFile).canonicalFilePath()))
    return QStringLiteral(
               "--output \"%1\" leads to the car's backup file \"%2\", which the load writes")
        .arg(shown, QDir::toNativeSeparators(backupFile));
  if (samePath(canonical, QFileInfo(carFile).canonicalFilePath()))
    return QStringLiteral(
               "--output \"%1\" leads to the car file \"%2\"; name the car file itself to save it")
        .arg(shown, QDir::toNativeSeparators(carFile));
  return {};
}

void printSummary(Console& console, const QString& carName, const Result& result) {
  console.print(QStringLiteral("car: %1").arg(carName));
  console.print(QStringLiteral("rows before: %1").arg(result.rowsBefore));
  console.print(QStringLiteral("rows after: %1").arg(result.rowsAfter));
  console.print(QStringLiteral("rows given the prefix: %1").arg(result.report.prefixedRows));
  console.print(QStringLiteral("variant rows appended: %1").arg(result.report.appendedRows));
  console.print(QStringLiteral("cell-7 links written: %1").arg(result.report.linkedRows));
}

}  // namespace

ExitStatus generate(const Invocation& invocation, const CarStore& store, Console& console) {
  const QString carName = invocation.arguments[0];
  Inputs inputs;
  QString reason;
  if (!convertInputs(invocation, &inputs, &reason)) {
    console.error(notGenerated(reason));
    return ExitStatus::Problem;
  }
  if (const QString problem = carNameProblem(carName); !problem.isEmpty()) {
    console.error(notGenerated(problem));
    return ExitStatus::Problem;
  }
  if (invocation.colours.size() < 2) {
    console.error(
        QStringLiteral("note: the first colour is the car's own, so with fewer than "
                       "two colours no variant rows are made"));
  }

  // A run that writes holds the car's lock from the read to its last
  // write: what it keeps as loaded, backs up and replaces is the file it
  // read, and no other save of the car comes in between. A dry run writes
  // nothing and takes no lock.
  CarStore::CarLock lock;
  if (!invocation.dryRun) lock = store.lockCar(carName);
  QByteArray file;
  CarFileStamp read;
  if (!store.readCarFile(carName, &file, &reason, &read)) {
    console.error(reason);
    return ExitStatus::Failure;
  }
  Result result;
  if (!generateText(file, inputs, &result, &reason)) {
    console.error(reason);
    return ExitStatus::Problem;
  }
  const QByteArray text(result.text.data(), static_cast<qsizetype>(result.text.size()));

  // The file the read found, which may differ from the plain name in case;
  // its backup lies beside it.
  const QString carFile = read.path;
  const QString backupFile = CarStore::backupBeside(carFile);

  std::optional<QString> output = invocation.output;
  if (output && samePath(absoluteClean(*output), absoluteClean(carFile))) output.reset();
  if (output) {
    if (const QString problem = outputProblem(*output, carFile, backupFile); !problem.isEmpty()) {
      console.error(problem);
      return ExitStatus::Failure;
    }
  }

  if (invocation.dryRun) {
    printSummary(console, carName, result);
    console.print(QStringLiteral("dry run: nothing written"));
    return ExitStatus::Success;
  }

  // What a load writes, --output or not. A history that cannot be written
  // stops nothing, as in the window; it is only reported.
  QString historyProblem;
  if (!store.keepVersion(carName, file, VersionKind::Loaded, &historyProblem, &lock)) {
    console.error(loadedNotKept(historyProblem));
  }
  if (!store.writeBackup(carName, file, &reason)) {
    console.error(reason);
    return ExitStatus::Failure;
  }
  if (output) {
    // Again, now that the backup exists: a link to where it was to be
    // leads to it only now.
    if (const QString problem = outputProblem(*output, carFile, backupFile); !problem.isEmpty()) {
      console.error(problem);
      return ExitStatus::Failure;
    }
    // A new file is no more readable than the car file it was made from;
    // a file in place keeps its own permissions.
    ReplaceOptions options;
    const QFileInfo existing(*output);
    if (!existing.exists() && !existing.isSymLink()) options.permissionsFrom = carFile;
    if (replaceFileSafely(*output, text, options, &reason) != ReplaceStatus::kReplaced) {
      console.error(QStringLiteral("cannot write output file \"%1\": %2")
                        .arg(QDir::toNativeSeparators(*output), reason));
      return ExitStatus::Failure;
    }
  } else {
    CarStore::SaveReport report;
    const bool saved =
        store.saveCarFile(carName, text, CarStore::SaveGuard{&lock, nullptr}, &report, &reason);
    if (!report.historyProblem.isEmpty()) console.error(replacedNotKept(report.historyProblem));
    if (!saved) {
      console.error(reason);
      return ExitStatus::Failure;
    }
  }

  printSummary(console, carName, result);
  console.print(
      QStringLiteral("written to: %1")
          .arg(QDir::toNativeSeparators(output ? QFileInfo(*output).absoluteFilePath() : carFile)));
  return ExitStatus::Success;
}

}  // namespace pvq::cli
