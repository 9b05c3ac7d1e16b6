// SPDX-License-Identifier: MIT
// The real program, started as a script would start it, on temporary data
// folders: what it prints, its exit status and every file it leaves.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "testing/cli_process.h"

namespace {

using Files = QMap<QString, QByteArray>;

// Cells 0, 1 and 7 as in the tool's worked example; the rest numbered.
QByteArray exampleRow(const QByteArray& name, const QByteArray& cell1, const QByteArray& cell7,
                      const QByteArray& lineEnd = "\n") {
  // Builds twelve cells with 11 commas. name is cell 0 and cell1 is cell 1; the numbers 2 to 6
  // fill cells 2 to 6, cell7 is cell 7, and 8 to 11 fill the rest. lineEnd closes the row, so the
  // same row can be built with LF, CR LF or CR.
  return name + ',' + cell1 + ",2,3,4,5,6," + cell7 + ",8,9,10,11" + lineEnd;
}

QByteArray exampleBefore(const QByteArray& lineEnd = "\n") {
  // The "n" is the leading character, which the reader never takes as a cell, so "hdr" is cell 0
  // of row 1. Of the four rows, AB12body and ab12wheel begin with ab12 in some case and are the
  // rows the worked example varies.
  return "n" + exampleRow("hdr", "h", "h7", lineEnd) +
         exampleRow("AB12body", "x", "AB12body", lineEnd) +
         exampleRow("ab12wheel", "y", "t", lineEnd) + exampleRow("zz", "z", "z7", lineEnd);
}

QByteArray exampleAfter(const QByteArray& lineEnd = "\n") {
  // Four rows grow to eight. Each original car row's cell 7 now names its grn row, zz gets PF in
  // cell 1, and each car row gains a blu and a grn row with PFb or PFg in cell 1. The chain runs
  // grn to blu to the original cell 7 value.
  return "n" + exampleRow("hdr", "h", "h7", lineEnd) +
         exampleRow("AB12body", "x", "ab12grnbody", lineEnd) +
         exampleRow("ab12wheel", "y", "ab12grnwheel", lineEnd) +
         exampleRow("zz", "PF", "z7", lineEnd) +
         exampleRow("ab12blubody", "PFb", "AB12body", lineEnd) +
         exampleRow("ab12bluwheel", "PFb", "t", lineEnd) +
         exampleRow("ab12grnbody", "PFg", "ab12blubody", lineEnd) +
         exampleRow("ab12grnwheel", "PFg", "ab12bluwheel", lineEnd);
}

// red comes first and is the car's own colour, so it appends no rows. blu and grn give the four
// appended rows of exampleAfter.
const QStringList kExampleColours = {"generate", "ab12",     "--prefix", "PF",       "--colour",
                                     "red",      "--colour", "blu",      "--colour", "grn"};

// These are generate's counts in the order it prints them. Each data row appends the line after
// them, either where the result was written or that a dry run wrote nothing.
QString summary(int before, int after, int prefixed, int appended, int linked) {
  return QStringLiteral(
             "car: ab12\nrows before: %1\nrows after: %2\nrows given the prefix: %3\n"
             "variant rows appended: %4\ncell-7 links written: %5\n")
      .arg(before)
      .arg(after)
      .arg(prefixed)
      .arg(appended)
      .arg(linked);
}

// A car of `carRows` rows named ab12partN and as many other rows.
QByteArray bigCar(int carRows) {
  // Alternates a car row and another row, so bigCar(1000) is 2000 rows after the leading "n", and
  // 1000 of them begin with ab12.
  QByteArray text = "n";
  for (int r = 0; r < carRows; ++r) {
    text += exampleRow("ab12part" + QByteArray::number(r), "x", "l");
    text += exampleRow("other" + QByteArray::number(r), "x", "l");
  }
  return text;
}

QStringList withColours(QStringList arguments, int count) {
  // Colours are named by number from 0. withColours(..., 33) adds colours 0 to 32; the first is
  // the car's own, so each car row gains 32 variant rows.
  for (int c = 0; c < count; ++c) arguments << "--colour" << QString::number(c);
  return arguments;
}

// Every file in `folder` with its bytes, the version history aside.
Files filesIn(const QString& folder) {
  Files files;
  // QDir::Files lists regular files only, not the folders inside. Hidden adds dot-files, so any
  // hidden file left behind makes an exact comparison fail.
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    files.insert(name, CliProcess::readFile(folder + u'/' + name));
  return files;
}

QString expand(QString text, const CliProcess& cli) {
  // The placeholders let data rows name paths that exist only once the temporary folders are made.
  // text is a by-value copy, so replace() changes only that copy.
  return text.replace(QStringLiteral("{data}"), cli.dataDir())
      .replace(QStringLiteral("{root}"), cli.root());
}

// What the program prints names files the system's way.
QString expandShown(const QString& text, const CliProcess& cli) {
  return QDir::toNativeSeparators(expand(text, cli));
}

QStringList expand(QStringList texts, const CliProcess& cli) {
  for (QString& text : texts) text = expand(text, cli);
  return texts;
}

// The folder of the versions of `carFile` in the one data folder the
// program has kept versions for; empty when there is not exactly one.
QString historyFolder(const CliProcess& cli, const QString& carFile = QStringLiteral("ab12.pvq")) {
  // Versions live under the data home in PVQ Rorir/history. Under it is one folder per data
  // folder, and in that one folder per car file, named like the file. The returned path is that
  // car-file folder; lock files and version files are placed inside it.
  const QString root = cli.xdgDataHome() + QStringLiteral("/PVQ Rorir/history");
  const QStringList dataFolders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  return dataFolders.size() == 1 ? root + u'/' + dataFolders[0] + u'/' + carFile : QString();
}

#ifdef Q_OS_UNIX
bool symlinkAt(const QString& target, const QString& path) {
  // ::symlink returns 0 on success, and the target need not exist. outputLeadingToTheCarsFiles
  // relies on this for a link to a backup that is not yet written.
  return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}
#endif

}  // namespace

// QTest runs each private slot as a test. A slot named X_data supplies the rows for X, which reads
// them back by column name with QFETCH.
class CliProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void generate_data();
  void generate();
  void check_data();
  void check();
  void conventions_data();
  void conventions();
  void historyAndRestore();
  void historyRefusals_data();
  void historyRefusals();
  void historyNotWritableStopsNothing();
  void checkNeverWaitsOnAFifo();
  void generateFindsTheCarFileIgnoringCase();
  void generateTwice();
  void historyOfNothing();
  void outputThatFailsOrStopsEarly();
  void plantedVersionsAreNotReadNorListed();
  void outputLeadingToTheCarsFiles_data();
  void outputLeadingToTheCarsFiles();
  void outputGetsTheCarFilesPermissions();
  void aForeignLockFileStopsNothing();
  void generatesAtOnceLoseNothing();
  void aRelativeDataHomeIsIgnored();
  void aDataFolderThroughALinkHasOneHistory();
};

// Every run starts with ab12.pvq holding `car` (none when null) and runs
// `arguments` with --data-dir added. {data} stands for the data folder,
// {root} for the folder above it.
void CliProgramTest::generate_data() {
  QTest::addColumn<QByteArray>("car");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("errPart");  // empty: nothing on stderr
  QTest::addColumn<Files>("dataAfter");
  QTest::addColumn<QByteArray>("output");  // {root}/result.pvq; null: none

  // Most rows start from the worked example, and every row expects the data folder to hold exactly
  // the files listed afterwards.
  const QByteArray before = exampleBefore();
  const QString written = QStringLiteral("written to: {data}/ab12.pvq\n");

  // summary(4, 8, 1, 4, 2): 2 car rows times 2 colours after red append 4 rows, making 8. zz is
  // the 1 row given the prefix, and both car rows' cell 7 is rewritten, giving 2 links. The backup
  // holds the file as it was.
  QTest::newRow("worked example: saved, with its backup")
      << before << kExampleColours << 0 << summary(4, 8, 1, 4, 2) + written << QString()
      << Files{{"ab12.pvq", exampleAfter()}, {"ab12.BAK", before}} << QByteArray();
  // A dry run prints the same counts but leaves the car file unchanged and makes no backup.
  QTest::newRow("dry run writes nothing")
      << before << kExampleColours + QStringList{"--dry-run"} << 0
      << summary(4, 8, 1, 4, 2) + "dry run: nothing written\n"
      << QString() << Files{{"ab12.pvq", before}} << QByteArray();
  // With --output elsewhere the backup is still written while the car file keeps its bytes; only
  // result.pvq gets the result.
  QTest::newRow("output elsewhere leaves the car file alone")
      << before << kExampleColours + QStringList{"--output", "{root}/result.pvq"} << 0
      << summary(4, 8, 1, 4, 2) + "written to: {root}/result.pvq\n"
      << QString() << Files{{"ab12.pvq", before}, {"ab12.BAK", before}} << exampleAfter();
  // With CR named as the row separator, the CR-ended rows read as four rows, and the result is
  // written back with CR after every row.
  QTest::newRow("CR line ends with CR as row separator")
      << exampleBefore("\r") << kExampleColours + QStringList{"--row-separator", "\\r"} << 0
      << summary(4, 8, 1, 4, 2) + written << QString()
      << Files{{"ab12.pvq", exampleAfter("\r")}, {"ab12.BAK", exampleBefore("\r")}} << QByteArray();
  // With LF as the separator, the CR before each LF stays part of cell 11 and is written back as
  // it was, so every row keeps its CR LF.
  QTest::newRow("CR LF file with LF separator keeps its CRs")
      << exampleBefore("\r\n") << kExampleColours << 0 << summary(4, 8, 1, 4, 2) + written
      << QString() << Files{{"ab12.pvq", exampleAfter("\r\n")}, {"ab12.BAK", exampleBefore("\r\n")}}
      << QByteArray();

  // The literals are split where a hex digit follows \xE9, since "\xE9b" would be read as one
  // longer escape. \xE9wheel and \xC9t need no split, because w and t are not hex digits.
  const QByteArray changed = "n" + exampleRow("hdr", "h", "h7") +
                             exampleRow("AB12body", "x",
                                        "ab12bl\xE9"
                                        "body") +
                             exampleRow("ab12wheel", "y", "ab12bl\xE9wheel") +
                             exampleRow("zz", "\xC9t", "z7") +
                             exampleRow(
                                 "ab12bl\xE9"
                                 "body",
                                 "X\xC9", "AB12body") +
                             exampleRow("ab12bl\xE9wheel", "X\xC9", "t");
  // One colour beyond the car's own gives 2 appended rows, 6 in all. The new rows' cell 1 is the
  // text given for position 2, the second colour, while the entry for position 1 leaves no mark,
  // because the first colour appends nothing.
  QTest::newRow("names from the locale become Windows-1252; Change by position")
      << before << QStringList{"generate",        "ab12",      "--prefix",        "\u00C9t",
                               "--colour",        "red",       "--colour",        "bl\u00E9",
                               "--neighbourhood", "2=X\u00C9", "--neighbourhood", "1=ignored"}
      << 0 << summary(4, 6, 1, 2, 2) + written << QString()
      << Files{{"ab12.pvq", changed}, {"ab12.BAK", before}} << QByteArray();
  // With no colour beyond the car's own, only zz's cell 1 changes. The note goes to stderr and the
  // exit status is still 0.
  QTest::newRow("one colour: only the prefix pass")
      << before << QStringList{"generate", "ab12", "--prefix", "PF", "--colour", "red"} << 0
      << summary(4, 4, 1, 0, 0) + written << "note: the first colour is the car's own"
      << Files{{"ab12.pvq", "n" + exampleRow("hdr", "h", "h7") +
                                exampleRow("AB12body", "x", "AB12body") +
                                exampleRow("ab12wheel", "y", "t") + exampleRow("zz", "PF", "z7")},
               {"ab12.BAK", before}}
      << QByteArray();

  // Refusals: nothing is written, not even the backup.
  const QByteArray ragged = before + "stray\r\n";
  QTest::newRow("ragged table refused")
      << ragged << kExampleColours << 1 << QString()
      << "pvq-rorir-cli: the variants were not generated: row 5 (counting from 1) has 1 of its 12 "
         "cells"
      << Files{{"ab12.pvq", ragged}} << QByteArray();
  // Without a row separator the commas alone split cells. The 48 cells lose 3 where CR LF joins a
  // row's last cell to the next row's first, and one more because the final cell has no separator
  // after it. That leaves 44 = 3 × 12 + 8, so row 4 has 8 cells.
  QTest::newRow("a separator of two characters ends no row: ragged")
      << exampleBefore("\r\n") << kExampleColours + QStringList{"--row-separator", "\\r\\n"} << 1
      << QString() << "the variants were not generated: row 4 (counting from 1) has 8"
      << Files{{"ab12.pvq", exampleBefore("\r\n")}} << QByteArray();
  // 2000 rows now, plus 32 new rows for each of 1000 car rows, makes 34000, past 32767. The file
  // is left as it was.
  QTest::newRow("result past 32767 rows refused")
      << bigCar(1000) << withColours({"generate", "ab12", "--prefix", "PF"}, 33) << 1 << QString()
      << "would make the table 34000 rows long (2000 now and 32000 new), more than the 32767"
      << Files{{"ab12.pvq", bigCar(1000)}} << QByteArray();
  // The second character of the second colour cannot be held by the code page, so the message
  // names colour 2, character 2, and the code point.
  QTest::newRow("colour the code page cannot hold refused with its position")
      << before
      << QStringList{"generate", "ab12", "--prefix", "PF", "--colour", "red", "--colour", "b\u7EA2"}
      << 1 << QString()
      << "the variants were not generated: colour 2 holds \u201C\u7EA2\u201D (U+7EA2) at "
         "character 2"
      << Files{{"ab12.pvq", before}} << QByteArray();
  // A car name holding "/" is refused before anything is read or written.
  QTest::newRow("car name that cannot name a file refused")
      << before << QStringList{"generate", "../ab12", "--prefix", "PF"} << 1 << QString()
      << "the car name contains \"/\"" << Files{{"ab12.pvq", before}} << QByteArray();
  // An empty colour makes ab12 + "" + body, which is ab12body, the same name as AB12body ignoring
  // case; ab12wheel likewise. That is 2 new rows, refused without --allow-duplicate-names.
  QTest::newRow("an empty colour would duplicate names: refused")
      << before
      << QStringList{"generate", "ab12", "--prefix", "PF", "--colour", "red", "--colour", ""} << 1
      << QString()
      << "pvq-rorir-cli: the variants were not generated: 2 new rows would get a name that "
         "another row has too, the first \"ab12body\" (--allow-duplicate-names makes them "
         "anyway)\n"
      << Files{{"ab12.pvq", before}} << QByteArray();
  // blu given twice would make ab12blubody and ab12bluwheel twice each: 2 duplicated new rows, the
  // first ab12blubody.
  QTest::newRow("a colour given twice would duplicate names: refused")
      << before << kExampleColours + QStringList{"--colour", "blu"} << 1 << QString()
      << "2 new rows would get a name that another row has too, the first \"ab12blubody\""
      << Files{{"ab12.pvq", before}} << QByteArray();
  // In "b,u" the comma is character 2, counting from 1, and would split the colour's cell in two.
  QTest::newRow("a comma in a colour: refused with its position")
      << before
      << QStringList{"generate", "ab12", "--prefix", "PF", "--colour", "red", "--colour", "b,u"}
      << 1 << QString()
      << "pvq-rorir-cli: the variants were not generated: colour 2 holds a comma at character 2, "
         "which would break its cell in the car file"
      << Files{{"ab12.pvq", before}} << QByteArray();
  QTest::newRow("a line feed in the prefix: refused with its position")
      << before
      << QStringList{"generate", "ab12", "--prefix", "P\nF", "--colour", "red", "--colour", "blu"}
      << 1 << QString() << "the prefix holds a line feed (LF) at character 2"
      << Files{{"ab12.pvq", before}} << QByteArray();
  // A first byte of "," is a separator where the leading character belongs, so the table cannot be
  // read at all. The exit is 1, not 2, because the file itself was read.
  QTest::newRow("text that cannot be read refused")
      << QByteArray(",starts with a comma\n") << kExampleColours << 1 << QString()
      << "the table text cannot be read" << Files{{"ab12.pvq", ",starts with a comma\n"}}
      << QByteArray();

  // Input and output failures.
  QTest::newRow("missing car file") << QByteArray() << kExampleColours << 2 << QString()
                                    << "cannot read car file" << Files{} << QByteArray();
  // The backup is there even though the run ends with exit 2, because the load wrote it before the
  // output could not be opened.
  QTest::newRow("output into a missing folder")
      << before << kExampleColours + QStringList{"--output", "{root}/missing/result.pvq"} << 2
      << QString() << "cannot write output file"
      << Files{{"ab12.pvq", before}, {"ab12.BAK", before}} << QByteArray();
  // An --output naming the car's own backup is refused before the load writes one, so no backup
  // appears.
  QTest::newRow("output onto the backup refused")
      << before << kExampleColours + QStringList{"--output", "{data}/ab12.BAK"} << 2 << QString()
      << "is the car's backup file" << Files{{"ab12.pvq", before}} << QByteArray();
}

void CliProgramTest::generate() {
  QFETCH(QByteArray, car);
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, errPart);
  QFETCH(Files, dataAfter);
  QFETCH(QByteArray, output);

  const CliProcess cli;
  QVERIFY(cli.isValid());
  // A null car leaves the data folder empty, as the missing-file row needs.
  if (!car.isNull()) QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), car));

  const CliProcess::Outcome outcome =
      cli.run(expand(arguments, cli) + QStringList{"--data-dir", cli.dataDir()});
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, exitCode);
  QCOMPARE(outcome.out, expandShown(out, cli));
  // An empty errPart demands a silent stderr. Otherwise only a part must appear, because full
  // messages carry paths and reasons that vary.
  if (errPart.isEmpty())
    QCOMPARE(outcome.err, QString());
  else
    QVERIFY2(outcome.err.contains(errPart), qPrintable(outcome.err));
  // An exact comparison, so a leftover file, such as a backup after a refusal, fails the row.
  QCOMPARE(filesIn(cli.dataDir()), dataAfter);
  QCOMPARE(CliProcess::readFile(cli.root() + "/result.pvq"), output);
}

// Files named on the command line: `files` go into the data folder first.
void CliProgramTest::check_data() {
  QTest::addColumn<Files>("files");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("errPart");

  // The worked example's car file is sound: four rows of twelve cells, each ended by LF.
  const QByteArray sound = exampleBefore();
  // --car AB12 finds AB12body and ab12wheel, so the expected count of 2 has cell 0 matched
  // ignoring case. "hdr", not the leading "n", is row 1's cell 0.
  QTest::newRow("sound car, by name, with its car rows")
      << Files{{"ab12.pvq", sound}} << QStringList{"check", "ab12", "--car", "AB12"} << 0
      << "ab12 ({data}/ab12.pvq)\n  rows: 4 of at most 32767\n  line ends: LF (4 LF, 0 CR LF)\n"
         "  first short row: none\n  first long row: none\n  stray CRs: none\n"
         "  car rows of AB12: 2\n  sound\n"
      << QString();
  // Dropping the last LF leaves row 4 with 11 commas and no line end: 11 cells and 3 LF line ends.
  // The trailing "11" is explained by that row and not reported again, and the exit is still 1.
  QTest::newRow("final line end missing, by path")
      << Files{{"x.pvq", sound.chopped(1)}} << QStringList{"check", "{data}/x.pvq"} << 1
      << "{data}/x.pvq\n  rows: 4 of at most 32767\n  line ends: LF (3 LF, 0 CR LF)\n"
         "  first short row: row 4, with 11 cells, the last, without its line end; only "
         "the final line end is missing\n  first long row: none\n  stray CRs: none\n"
         "  problem: only the final line end is missing: without it row 4 has 11 of its "
         "12 cells\n"
      << QString();
  // Row 1's cell 0 holds a CR with no LF after it. Row 1 ends in LF and row 2 in CR LF, so the
  // line ends are mixed.
  QTest::newRow("stray CR and mixed line ends")
      << Files{{"ab12.pvq", "n" + exampleRow("a\rb", "x", "y") + exampleRow("c", "x", "y", "\r\n")}}
      << QStringList{"check", "ab12"} << 1
      << "ab12 ({data}/ab12.pvq)\n  rows: 2 of at most 32767\n  line ends: mixed (1 LF, 1 CR LF)\n"
         "  first short row: none\n  first long row: none\n"
         "  stray CRs: 1, the first in row 1\n"
         "  problem: its line ends are mixed: 1 LF and 1 CR LF\n"
         "  problem: 1 stray CR, the first in row 1: a CR not right before an LF is part "
         "of a cell\n"
      << QString();
  // No cell 0 begins with zz9, so carRows is zero and that is a problem. An empty out column skips
  // the stdout comparison.
  QTest::newRow("no car row of the car asked for")
      << Files{{"ab12.pvq", sound}} << QStringList{"check", "ab12", "--car", "zz9"} << 1
      << QString() << QString();
  // b.pvq has "x" after its last LF: a fifth line with no comma, which gives a row of no cell. One
  // broken file makes the exit 1 even though ab12 is sound.
  QTest::newRow("one sound and one broken file")
      << Files{{"ab12.pvq", sound}, {"b.pvq", sound + "x"}}
      << QStringList{"check", "ab12", "{data}/b.pvq"} << 1 << QString() << QString();
  // The missing car gives exit 2, which outweighs the broken file's exit 1; both arguments are
  // still handled.
  QTest::newRow("a missing file outweighs a broken one")
      << Files{{"b.pvq", sound + "x"}} << QStringList{"check", "{data}/b.pvq", "nothere"} << 2
      << QString() << "cannot read car file";
  // The trailing slash makes the argument a path; it names a folder, which the read refuses.
  QTest::newRow("a folder is not a file") << Files{} << QStringList{"check", "{data}/"} << 2
                                          << QString() << "it is a directory, not a file";
  // "nul" is refused as a car name on every system, with exit 1, while ab12 is still checked.
  QTest::newRow("car name that cannot name a file")
      << Files{{"ab12.pvq", sound}} << QStringList{"check", "ab12", "nul"} << 1 << QString()
      << "names the Windows device NUL";
  // A --car name outside the code page stops the command before any file is read.
  QTest::newRow("car name the code page cannot hold")
      << Files{{"ab12.pvq", sound}} << QStringList{"check", "ab12", "--car", "\u7EA2"} << 1
      << QString() << "the car name holds";
}

void CliProgramTest::check() {
  QFETCH(Files, files);
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, errPart);

  const CliProcess cli;
  QVERIFY(cli.isValid());
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    QVERIFY(CliProcess::writeFile(cli.inData(it.key()), it.value()));

  const CliProcess::Outcome outcome =
      cli.run(expand(arguments, cli) + QStringList{"--data-dir", cli.dataDir()});
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, exitCode);
  // Rows with an empty out check only the exit status and stderr.
  if (!out.isEmpty()) QCOMPARE(outcome.out, expandShown(out, cli));
  if (errPart.isEmpty())
    QCOMPARE(outcome.err, QString());
  else
    QVERIFY2(outcome.err.contains(errPart), qPrintable(outcome.err));
  // check writes nothing, so the data folder must be exactly as it was set up.
  QCOMPARE(filesIn(cli.dataDir()), files);
}

// What every command shares: help, version, wrong usage, messages.
void CliProgramTest::conventions_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("outStart");
  QTest::addColumn<QString>("err");

  QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: pvq-rorir-cli generate CAR"
                        << QString();
  // The preprocessor pastes PVQ_VERSION into the literal, so the expectation follows the version
  // the program is built with.
  QTest::newRow("version") << QStringList{"--version"} << 0
                           << QStringLiteral("pvq-rorir-cli " PVQ_VERSION "\n") << QString();
  // Wrong usage exits 2, prints nothing on stdout, and points to --help on stderr.
  QTest::newRow("no command") << QStringList{} << 2 << QString()
                              << "pvq-rorir-cli: no command given: generate, check, history or "
                                 "restore\npvq-rorir-cli: see pvq-rorir-cli --help\n";
  QTest::newRow("unknown option")
      << QStringList{"check", "x", "--nope"} << 2 << QString()
      << "pvq-rorir-cli: unknown option \"nope\"\npvq-rorir-cli: see pvq-rorir-cli --help\n";
}

void CliProgramTest::conventions() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, outStart);
  QFETCH(QString, err);

  const CliProcess cli;
  QVERIFY(cli.isValid());
  const CliProcess::Outcome outcome = cli.run(arguments);
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, exitCode);
  QVERIFY2(outcome.out.startsWith(outStart), qPrintable(outcome.out));
  // startsWith on an empty string always holds, so a row with no expected start also requires
  // stdout to be empty.
  if (outStart.isEmpty()) QCOMPARE(outcome.out, QString());
  QCOMPARE(outcome.err, err);
}

// A load keeps what it read; restore puts it back, and the save keeps the
// file it replaced. A dry run keeps nothing.
void CliProgramTest::historyAndRestore() {
  const CliProcess cli;
  QVERIFY(cli.isValid());
  const QByteArray before = exampleBefore();
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), before));
  const QStringList dataDir = {"--data-dir", cli.dataDir()};
  // Each history line is split on tabs into version id, time, event and size in bytes.
  const auto history = [&] {
    const CliProcess::Outcome outcome = cli.run(QStringList{"history", "ab12"} + dataDir);
    QList<QStringList> lines;
    for (const QString& line : outcome.out.split(u'\n', Qt::SkipEmptyParts))
      lines << line.split(u'\t');
    return lines;
  };

  // A dry run keeps no version. history of a car that has a file but no version exits 0 with only
  // a note on stderr.
  QCOMPARE(cli.run(kExampleColours + QStringList{"--dry-run"} + dataDir).exitCode, 0);
  CliProcess::Outcome outcome = cli.run(QStringList{"history", "ab12"} + dataDir);
  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(outcome.out, QString());
  QCOMPARE(outcome.err, QStringLiteral("pvq-rorir-cli: no version of \"ab12.pvq\" is kept\n"));

  // The real run keeps one version, the file as it was loaded.
  QCOMPARE(cli.run(kExampleColours + dataDir).exitCode, 0);
  QList<QStringList> versions = history();
  QCOMPARE(versions.size(), 1);
  const QStringList loaded = versions[0];
  QCOMPARE(loaded.size(), 4);
  QVERIFY2(loaded[0].endsWith("-loaded.pvq"), qPrintable(loaded[0]));
  // The time column must parse in this exact format.
  QVERIFY2(QDateTime::fromString(loaded[1], "yyyy-MM-dd HH:mm:ss").isValid(),
           qPrintable(loaded[1]));
  QCOMPARE(loaded[2], QStringLiteral("loaded"));
  QCOMPARE(loaded[3], QString::number(before.size()));

  // Restore writes the loaded version back over the car file and reports its size and where it
  // wrote.
  outcome = cli.run(QStringList{"restore", "ab12", loaded[0]} + dataDir);
  QCOMPARE(outcome.err, QString());
  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(outcome.out,
           QDir::toNativeSeparators(QStringLiteral("restored: %1 (%2 bytes)\nwritten to: %3\n")
                                        .arg(loaded[0])
                                        .arg(before.size())
                                        .arg(cli.inData("ab12.pvq"))));
  QCOMPARE(CliProcess::readFile(cli.inData("ab12.pvq")), before);

  // There are now two versions. The file the restore replaced, exampleAfter, is listed first, and
  // the loaded version follows unchanged.
  versions = history();
  QCOMPARE(versions.size(), 2);
  QCOMPARE(versions[0][2], QStringLiteral("replaced by a save"));
  QCOMPARE(versions[0][3], QString::number(exampleAfter().size()));
  QCOMPARE(versions[1], loaded);
  // The file the restore replaced can be put back in turn.
  QCOMPARE(cli.run(QStringList{"restore", "ab12", versions[0][0]} + dataDir).exitCode, 0);
  QCOMPARE(CliProcess::readFile(cli.inData("ab12.pvq")), exampleAfter());
}

// `arguments` run after a generate of ab12 has kept one version.
void CliProgramTest::historyRefusals_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("errPart");

  // An id in the right form that names no kept version is a read failure, exit 2.
  QTest::newRow("restore of an unknown version")
      << QStringList{"restore", "ab12", "2026-01-01T00-00-00.000Z-loaded.pvq"} << 2
      << "cannot read the version \"2026-01-01T00-00-00.000Z-loaded.pvq\"";
  // An id leading out of the history folder is refused as naming no version, not read.
  QTest::newRow("restore of a version id leading out of the folder")
      << QStringList{"restore", "ab12", "../../ab12.pvq"} << 2
      << "there is no version of that name";
  QTest::newRow("restore of a car that cannot name a file")
      << QStringList{"restore", "a/b", "x"} << 1 << "the car name contains \"/\"";
  // "con" names a Windows device and is refused on every system with exit 1.
  QTest::newRow("history of a car that cannot name a file")
      << QStringList{"history", "con"} << 1 << "names the Windows device CON";
}

void CliProgramTest::historyRefusals() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, errPart);

  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  const QStringList dataDir = {"--data-dir", cli.dataDir()};
  // One generate keeps one version, so each refusal meets a history that exists.
  QCOMPARE(cli.run(kExampleColours + dataDir).exitCode, 0);
  const Files before = filesIn(cli.dataDir());

  const CliProcess::Outcome outcome = cli.run(arguments + dataDir);
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, exitCode);
  QCOMPARE(outcome.out, QString());
  QVERIFY2(outcome.err.contains(errPart), qPrintable(outcome.err));
  // A refusal changes no file in the data folder.
  QCOMPARE(filesIn(cli.dataDir()), before);
}

void CliProgramTest::historyNotWritableStopsNothing() {
#ifndef Q_OS_UNIX
  QSKIP("Only on Unix does the environment say where the user's application data lies");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  // A file where the history's folders would go.
  QVERIFY(QDir().mkpath(QFileInfo(cli.xdgDataHome()).path()));
  // A regular file at the data-home path leaves no room for the history's folders, so no version
  // can be kept.
  QVERIFY(CliProcess::writeFile(cli.xdgDataHome(), "in the way"));

  const CliProcess::Outcome outcome =
      cli.run(kExampleColours + QStringList{"--data-dir", cli.dataDir()});
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  // The save goes ahead with exit 0. The two warnings cover the file as loaded and the file the
  // save replaced.
  QCOMPARE(outcome.exitCode, 0);
  const QStringList warnings = outcome.err.split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(warnings.size(), 2);
  QVERIFY2(warnings[0].startsWith("pvq-rorir-cli: warning: the car file as loaded could not be "
                                  "kept in the version history: "),
           qPrintable(warnings[0]));
  QVERIFY2(warnings[1].startsWith("pvq-rorir-cli: warning: the car file this save replaced could "
                                  "not be kept in the version history: "),
           qPrintable(warnings[1]));
  // The result and the backup are written as in a run with a working history.
  QCOMPARE(CliProcess::readFile(cli.inData("ab12.pvq")), exampleAfter());
  QCOMPARE(CliProcess::readFile(cli.inData("ab12.BAK")), exampleBefore());
#endif
}

// Opening a FIFO for reading waits for a writer; a script must not hang.
void CliProgramTest::checkNeverWaitsOnAFifo() {
#ifndef Q_OS_UNIX
  QSKIP("FIFOs are a Unix matter");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  // A FIFO with no writer. The path holds a slash, so check reads it as a file path, not a car
  // name.
  QCOMPARE(::mkfifo(QFile::encodeName(cli.inData("pipe.pvq")).constData(), 0600), 0);
  const CliProcess::Outcome outcome = cli.run({"check", cli.inData("pipe.pvq")}, 20000);
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  // Refused as not a regular file, a read failure with exit 2, instead of waiting on the open.
  QCOMPARE(outcome.exitCode, 2);
  QVERIFY2(outcome.err.contains("FIFO"), qPrintable(outcome.err));
#endif
}

// The store finds a car file whose name differs from the car name in case
// only, as Windows would; the program writes that file and its backup.
void CliProgramTest::generateFindsTheCarFileIgnoringCase() {
#ifdef Q_OS_WIN
  QSKIP("Windows finds the file in any casing itself");
#endif
  const CliProcess cli;
  QVERIFY(cli.isValid());
  // Only AB12.pvq exists while the car named is ab12.
  QVERIFY(CliProcess::writeFile(cli.inData("AB12.pvq"), exampleBefore()));
  const CliProcess::Outcome outcome =
      cli.run(kExampleColours + QStringList{"--data-dir", cli.dataDir()});
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, 0);
  QVERIFY2(outcome.out.endsWith(QDir::toNativeSeparators("written to: " + cli.inData("AB12.pvq")) +
                                '\n'),
           qPrintable(outcome.out));
  // The result and backup take the found file's casing, AB12.BAK, and no ab12.pvq is made beside
  // them.
  QCOMPARE(filesIn(cli.dataDir()),
           (Files{{"AB12.pvq", exampleAfter()}, {"AB12.BAK", exampleBefore()}}));
}

// Whatever stands in the history under a version's name that is no
// version's file: history names it, with why, and lists the rest; restore
// refuses it at once, and the car file is untouched.
void CliProgramTest::plantedVersionsAreNotReadNorListed() {
#ifndef Q_OS_UNIX
  QSKIP("Links, FIFOs and sparse files are planted the Unix way");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  const QStringList dataDir = {"--data-dir", cli.dataDir()};
  // The generate keeps one genuine version, so the history folder exists for the plants.
  QCOMPARE(cli.run(kExampleColours + dataDir).exitCode, 0);
  const QString folder = historyFolder(cli);
  QVERIFY(!folder.isEmpty());
  // A file outside the history, so the test can show that a link to it is never followed.
  QVERIFY(CliProcess::writeFile(cli.root() + "/private", "secret\n"));
  // Version-style names that sort after the genuine version. Each plants something that is not a
  // regular file of a car file's size.
  const QString link = "2030-01-01T00-00-00.000Z-loaded.pvq";
  const QString device = "2030-01-01T00-00-00.001Z-loaded.pvq";
  const QString fifo = "2030-01-01T00-00-00.002Z-loaded.pvq";
  const QString huge = "2030-01-01T00-00-00.003Z-loaded.pvq";
  QVERIFY(symlinkAt(cli.root() + "/private", folder + '/' + link));
  QVERIFY(symlinkAt("/dev/zero", folder + '/' + device));
  QCOMPARE(::mkfifo(QFile::encodeName(folder + '/' + fifo).constData(), 0600), 0);
  QFile big(folder + '/' + huge);
  // resize to 1 << 30 bytes, 1073741824, makes a 1.0 GB file without writing its bytes, larger
  // than any car file.
  QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30));
  big.close();
  // A name ending in LF. It is neither listed nor warned about, since exactly four warnings are
  // expected.
  QVERIFY(CliProcess::writeFile(folder + "/2030-01-01T00-00-00.004Z-loaded.pvq\n", "n,lf\n"));

  CliProcess::Outcome outcome = cli.run(QStringList{"history", "ab12"} + dataDir, 20000);
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, 0);
  const QStringList listed = outcome.out.split(u'\n', Qt::SkipEmptyParts);
  // Only the genuine version is listed, with the loaded file's size.
  QCOMPARE(listed.size(), 1);
  QVERIFY2(listed[0].endsWith("\tloaded\t" + QString::number(exampleBefore().size())),
           qPrintable(listed[0]));
  const QStringList warnings = outcome.err.split(u'\n', Qt::SkipEmptyParts);
  // One warning for each of the link, the device link, the FIFO and the large file.
  QCOMPARE(warnings.size(), 4);
  for (const QString& id : {link, device, fifo, huge})
    QVERIFY2(outcome.err.contains(id + "\" is not listed: it is "), qPrintable(outcome.err));

  const Files before = filesIn(cli.dataDir());
  const QList<QPair<QString, QString>> refusals = {
      {link, "it is a symbolic link to \"" + cli.root() + "/private\", and no link is followed"},
      {device, "it is a symbolic link to \"/dev/zero\", and no link is followed"},
      {fifo, "it is a FIFO (named pipe), not a file"},
      {huge, "it is 1.0 GB (1073741824 bytes), more than a car file can hold"}};
  // Restore of each plant is refused with exit 2 and the same reason history gave, printing
  // nothing on stdout.
  for (const auto& [id, reason] : refusals) {
    outcome = cli.run(QStringList{"restore", "ab12", id} + dataDir, 20000);
    QVERIFY2(outcome.finished, qPrintable(id + ": " + outcome.err));
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(reason), qPrintable(outcome.err));
    QCOMPARE(outcome.out, QString());
  }
  // Nothing in the data folder changed, and the linked private file is as it was.
  QCOMPARE(filesIn(cli.dataDir()), before);
  QCOMPARE(CliProcess::readFile(cli.root() + "/private"), QByteArray("secret\n"));
#endif
}

// --output that leads by a link to the car file or its backup would write
// through it: refused, and neither file gets the result. {data} and {root}
// as in generate_data; the link is {root}/out.pvq.
void CliProgramTest::outputLeadingToTheCarsFiles_data() {
  QTest::addColumn<QString>("linkTarget");
  QTest::addColumn<bool>("backupBefore");  // a backup of an earlier load is there
  QTest::addColumn<QString>("err");

  // {root} and {data} are expanded before comparing, and the message must be the whole of stderr.
  const QString toBackup =
      "pvq-rorir-cli: --output \"{root}/out.pvq\" leads to the car's backup file "
      "\"{data}/ab12.BAK\", which the load writes\n";
  QTest::newRow("link to the backup") << "{data}/ab12.BAK" << true << toBackup;
  // This link dangles, because ab12.BAK does not exist yet; the load would create it through the
  // link.
  QTest::newRow("link to where the load is about to write the backup")
      << "{data}/ab12.BAK" << false << toBackup;
  QTest::newRow("link to the car file")
      << "{data}/ab12.pvq" << true
      << "pvq-rorir-cli: --output \"{root}/out.pvq\" leads to the car file \"{data}/ab12.pvq\"; "
         "name the car file itself to save it\n";
  // The path reaches the backup through folder-link, a link to the data folder made in every row.
  QTest::newRow("link through a linked folder to the backup")
      << "{root}/folder-link/ab12.BAK" << true << toBackup;
}

void CliProgramTest::outputLeadingToTheCarsFiles() {
#ifndef Q_OS_UNIX
  QSKIP("Links are made the Unix way");
#else
  QFETCH(QString, linkTarget);
  QFETCH(bool, backupBefore);
  QFETCH(QString, err);
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  if (backupBefore) QVERIFY(CliProcess::writeFile(cli.inData("ab12.BAK"), "earlier backup"));
  QVERIFY(symlinkAt(cli.dataDir(), cli.root() + "/folder-link"));
  // out.pvq is the link that --output names.
  QVERIFY(symlinkAt(expand(linkTarget, cli), cli.root() + "/out.pvq"));

  const CliProcess::Outcome outcome =
      cli.run(kExampleColours +
              QStringList{"--output", cli.root() + "/out.pvq", "--data-dir", cli.dataDir()});
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  // Refused with exit 2 and exactly the expected message.
  QCOMPARE(outcome.exitCode, 2);
  QCOMPARE(outcome.err, expand(err, cli));
  QCOMPARE(outcome.out, QString());
  // The car file keeps its bytes whichever file the link leads to.
  QCOMPARE(CliProcess::readFile(cli.inData("ab12.pvq")), exampleBefore());
  // The backup is the earlier one, or the load's: never the result.
  const QByteArray backup = CliProcess::readFile(cli.inData("ab12.BAK"));
  QVERIFY2(backup == "earlier backup" || backup == exampleBefore(), backup.constData());
#endif
}

// A new output file is no more readable than the car file it comes from;
// one that is there keeps its own permissions.
void CliProgramTest::outputGetsTheCarFilesPermissions() {
#ifndef Q_OS_UNIX
  QSKIP("Permission bits are Unix's");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  // Mode 0600: readable and writable by the owner alone.
  QVERIFY(QFile::setPermissions(cli.inData("ab12.pvq"),
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  QVERIFY(CliProcess::writeFile(cli.root() + "/there.pvq", "there"));
  // Together these give mode 0644, which the stat check below expects to survive.
  const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  QVERIFY(QFile::setPermissions(cli.root() + "/there.pvq", open));

  // new.pvq is created by the run, while there.pvq already exists; both receive the result.
  for (const QString& output : {cli.root() + "/new.pvq", cli.root() + "/there.pvq"}) {
    const CliProcess::Outcome outcome =
        cli.run(kExampleColours + QStringList{"--output", output, "--data-dir", cli.dataDir()});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(CliProcess::readFile(output), exampleAfter());
  }
  struct stat status;
  QCOMPARE(::stat(QFile::encodeName(cli.root() + "/new.pvq").constData(), &status), 0);
  // & 07777 drops the file-type bits. The new file gets the car file's 0600.
  QCOMPARE(status.st_mode & 07777, mode_t(0600));
  QCOMPARE(::stat(QFile::encodeName(cli.root() + "/there.pvq").constData(), &status), 0);
  // The existing file keeps its 0644.
  QCOMPARE(status.st_mode & 07777, mode_t(0644));
#endif
}

// A FIFO where the car's lock file goes would hold an open for ever: it is
// refused at once, and the run saves without the history, saying so.
void CliProgramTest::aForeignLockFileStopsNothing() {
#ifndef Q_OS_UNIX
  QSKIP("FIFOs are a Unix matter");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  const QStringList dataDir = {"--data-dir", cli.dataDir()};
  // A first generate with one colour makes the car's history folder, where the lock file is kept.
  QCOMPARE(cli.run(QStringList{"generate", "ab12", "--prefix", "PF", "--colour", "red"} + dataDir)
               .exitCode,
           0);
  const QString lockFile = historyFolder(cli) + "/.lock";
  // Any lock file there is removed so that the FIFO can take its name.
  QFile::remove(lockFile);
  QCOMPARE(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);

  const CliProcess::Outcome outcome = cli.run(kExampleColours + dataDir, 20000);
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  // The save still succeeds, and the history is only warned about.
  QCOMPARE(outcome.exitCode, 0);
  const QStringList warnings = outcome.err.split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(warnings.size(), 2);
  for (const QString& warning : warnings)
    QVERIFY2(
        warning.endsWith(": its lock file \".lock\" cannot be used: it is a FIFO (named pipe), "
                         "not a file"),
        qPrintable(warning));
  // The car file holds the worked example's result all the same.
  QCOMPARE(CliProcess::readFile(cli.inData("ab12.pvq")), exampleAfter());
#endif
}

// Runs of one car started together take turns: each generates from the
// file the one before saved, so the car file at the end holds the variant
// rows of every run, and every run's result is the car file or a version.
void CliProgramTest::generatesAtOnceLoseNothing() {
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  constexpr int kRuns = 4;
  std::vector<std::unique_ptr<QProcess>> runs;
  // Each run adds its own colour, u0 to u3, so its rows can be found by name in the final file.
  for (int r = 0; r < kRuns; ++r) {
    // start returns a running process without waiting, so all four runs are started before any is
    // waited on.
    runs.push_back(cli.start({"generate", "ab12", "--prefix", "PF", "--colour", "red", "--colour",
                              QStringLiteral("u%1").arg(r), "--data-dir", cli.dataDir()}));
  }
  for (int r = 0; r < kRuns; ++r) {
    // Waits for each run in turn. Every one must succeed with a silent stderr: none refused, none
    // lost.
    const CliProcess::Outcome outcome = CliProcess::finish(*runs[r]);
    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.err, QString());
    QVERIFY2(outcome.out.contains("written to: "), qPrintable(outcome.out));
  }
  const QByteArray final = CliProcess::readFile(cli.inData("ab12.pvq"));
  // Each run's variant rows begin a line with ab12 followed by its colour, as in ab12u0body.
  for (int r = 0; r < kRuns; ++r)
    QVERIFY2(final.contains("\nab12u" + QByteArray::number(r)), final.constData());
  // One version loaded by each run, the file it started from; each run's
  // save replaced what it had loaded, so nothing more is kept.
  const CliProcess::Outcome history = cli.run({"history", "ab12", "--data-dir", cli.dataDir()});
  QCOMPARE(history.out.count(u'\n'), kRuns);
  QCOMPARE(history.out.count("\tloaded\t"), kRuns);
}

// XDG_DATA_HOME that is not an absolute path is ignored, as the XDG rules
// say: the history goes to ~/.local/share, not to the folder the program
// was started in.
void CliProgramTest::aRelativeDataHomeIsIgnored() {
#ifndef Q_OS_UNIX
  QSKIP("Only on Unix does the environment say where the user's application data lies");
#else
  // Not const, because the working folder and environment are set before the run.
  CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  QVERIFY(QDir(cli.root()).mkdir("started-here"));
  // The run starts in an empty folder, where a relative data home would otherwise be created.
  cli.setWorkingDirectory(cli.root() + "/started-here");
  cli.setEnvironment("XDG_DATA_HOME", "relative/share");
  const CliProcess::Outcome outcome =
      cli.run(kExampleColours + QStringList{"--data-dir", cli.dataDir()});
  QCOMPARE(outcome.err, QString());
  QCOMPARE(outcome.exitCode, 0);
  // started-here is still empty, so nothing was made relative to the working folder.
  QCOMPARE(QDir(cli.root() + "/started-here").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList());
  QVERIFY(!historyFolder(cli).isEmpty());  // under HOME/.local/share
#endif
}

// The same data folder, named through a link, has one history.
void CliProgramTest::aDataFolderThroughALinkHasOneHistory() {
#ifndef Q_OS_UNIX
  QSKIP("Links are made the Unix way");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  // prefix-link points at root, so root/prefix-link/data names the same data folder by another
  // path.
  QVERIFY(symlinkAt(cli.root(), cli.root() + "/prefix-link"));
  QCOMPARE(cli.run(kExampleColours + QStringList{"--data-dir", cli.dataDir()}).exitCode, 0);
  const CliProcess::Outcome direct = cli.run({"history", "ab12", "--data-dir", cli.dataDir()});
  const CliProcess::Outcome linked =
      cli.run({"history", "ab12", "--data-dir", cli.root() + "/prefix-link/data"});
  QCOMPARE(linked.exitCode, 0);
  // The one generate kept one version, and the listing through the link must match it line for
  // line.
  QCOMPARE(direct.out.count(u'\n'), 1);
  QCOMPARE(linked.out, direct.out);
#endif
}

// A second run with the same colours would give the game rows of one name:
// refused, writing nothing, unless asked for; check then finds them.
void CliProgramTest::generateTwice() {
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), exampleBefore()));
  const QStringList dataDir = {"--data-dir", cli.dataDir()};
  // After the first run, six rows begin with ab12 in some case: AB12body, ab12wheel and their four
  // variants.
  QCOMPARE(cli.run(kExampleColours + dataDir).exitCode, 0);
  const Files once = filesIn(cli.dataDir());

  // Each of those six rows gets blu and grn, 12 new rows. Four of the new names, the blu and grn
  // rows of AB12body and ab12wheel, already exist.
  CliProcess::Outcome outcome = cli.run(kExampleColours + dataDir);
  QCOMPARE(outcome.exitCode, 1);
  QCOMPARE(outcome.out, QString());
  QVERIFY2(outcome.err.contains("4 new rows would get a name that another row has too, the "
                                "first \"ab12blubody\""),
           qPrintable(outcome.err));
  // The refusal wrote nothing: the data folder is byte for byte as it was after the first run.
  QCOMPARE(filesIn(cli.dataDir()), once);

  // Allowed, the run appends all 12 rows.
  outcome = cli.run(kExampleColours + dataDir + QStringList{"--allow-duplicate-names"});
  QCOMPARE(outcome.exitCode, 0);
  QVERIFY2(outcome.out.contains("variant rows appended: 12\n"), qPrintable(outcome.out));

  // check finds the shared names: ab12blubody is row 5 from the first run and row 9, the first row
  // appended after the earlier eight.
  outcome = cli.run(QStringList{"check", "ab12"} + dataDir);
  QCOMPARE(outcome.exitCode, 1);
  QVERIFY2(outcome.out.contains("  problem: 4 row names are shared by several rows, ignoring "
                                "case; the game finds a row by its name. The first: "
                                "\"ab12blubody\", in rows 5 and 9\n"),
           qPrintable(outcome.out));
}

// A car with neither a file nor a version is most likely mistyped.
void CliProgramTest::historyOfNothing() {
  const CliProcess cli;
  QVERIFY(cli.isValid());
  // ab13 has neither a file nor a version, so it exits 2. A car with a file but no version gets
  // only an exit-0 note.
  const CliProcess::Outcome outcome =
      cli.run(QStringList{"history", "ab13", "--data-dir", cli.dataDir()});
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, 2);
  QCOMPARE(outcome.out, QString());
  QCOMPARE(outcome.err, QStringLiteral("pvq-rorir-cli: there is neither a car file \"ab13.pvq\" "
                                       "nor a version of it\n"));
}

// Standard output that cannot be written is an error; a reader that stops
// early ends the program quietly, as it ends any Unix tool.
void CliProgramTest::outputThatFailsOrStopsEarly() {
#ifndef Q_OS_LINUX
  QSKIP("/dev/full and the shell's pipes are Linux's");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QProcess full;
  // /dev/full can be opened but fails every write with no space left, so the help text cannot be
  // written.
  full.setStandardOutputFile(QStringLiteral("/dev/full"));
  full.start(CliProcess::program(), {"--help"});
  QVERIFY(full.waitForFinished(30000));
  QCOMPARE(full.exitStatus(), QProcess::NormalExit);
  // A failed write to standard output is an error, exit 2, named on stderr.
  QCOMPARE(full.exitCode(), 2);
  QCOMPARE(QString::fromUtf8(full.readAllStandardError()),
           QStringLiteral("pvq-rorir-cli: cannot write to standard output: No space left on "
                          "device\n"));

  // Far more than a pipe holds, of which the reader takes one byte; the
  // shell ignores SIGPIPE, as some parents do, and the program must not.
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), bigCar(10)));
  QProcess pipe;
  // trap '' PIPE makes the shell ignore SIGPIPE, and an ignored signal stays ignored in the
  // programs it starts. Once head exits after one byte, the program's later writes fail instead of
  // killing it.
  pipe.start(
      QStringLiteral("/bin/sh"),
      {"-c", QStringLiteral(
                 "trap '' PIPE; \"%1\" check ab12 --data-dir \"%2\" --car ab12 \"%3\" | head -c 1")
                 .arg(CliProcess::program(), cli.dataDir(),
                      QStringList(2000, cli.inData("ab12.pvq")).join("\" \""))});
  QVERIFY(pipe.waitForFinished(60000));
  // A pipeline's exit status is its last command's, head's here, so the program's own ending is
  // judged by its stderr, which must stay empty.
  QCOMPARE(pipe.exitCode(), 0);
  QCOMPARE(QString::fromUtf8(pipe.readAllStandardError()), QString());
#endif
}

// Runs the tests without a GUI application. The Q_OBJECT class in this file needs the moc output
// included after it.
QTEST_GUILESS_MAIN(CliProgramTest)
#include "cli_program_test.moc"
