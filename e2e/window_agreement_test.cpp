// SPDX-License-Identifier: MIT
// The window and the command line over the same inputs: the car files they
// save hold the same bytes, and each sees the versions the other kept.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include "app/table_position.h"
#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"
#include "store/application_name.h"
#include "store/version_history.h"
#include "testing/cli_process.h"

namespace {

// One row of twelve cells: the name, cell 1, the fixed cells 2 to 6, cell 7, the fixed cells 8 to
// 11, then the line end.
QByteArray row(const QByteArray& name, const QByteArray& cell1, const QByteArray& cell7,
               const QByteArray& lineEnd) {
  return name + ',' + cell1 + ",2,3,4,5,6," + cell7 + ",8,9,10,11" + lineEnd;
}

// Car rows in mixed case among other rows, with the given line ends.
QByteArray car(const QByteArray& lineEnd) {
  // Four rows start with ab12 in mixed case, one of them with the byte 0xC9, and three do not; the
  // "\xC9" literal is split so the hex escape does not swallow the letters c and a after it.
  return "n" + row("hdr", "h", "h7", lineEnd) + row("AB12body", "x", "AB12body", lineEnd) +
         row("ab12wheel", "y", "t", lineEnd) + row("zz", "z", "z7", lineEnd) +
         row("Ab12\xC9"
             "cran",
             "\xE9", "", lineEnd) +
         row("other", "", "o7", lineEnd);
}

// --neighbourhood K=CODE, K counted from 1.
struct Change {
  // Counted from 1 as on the command line; the window selects list row position - 1.
  int position;
  QString code;
};

}  // namespace

// Registers the list type so a QTest data column can hold it.
Q_DECLARE_METATYPE(QList<Change>)

class WindowAgreementTest : public WindowTestFixture {
  Q_OBJECT

 private slots:
  void sameBytes_data();
  void sameBytes();
  void historyIsShared();
  void rowsCountedAlike_data();
  void rowsCountedAlike();
};

// Each row gives the window and the command line the same inputs; saved tells whether both must
// generate or both must refuse.
void WindowAgreementTest::sameBytes_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("carName");
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<QStringList>("colours");
  QTest::addColumn<QList<Change>>("changes");
  QTest::addColumn<QString>("separator");  // as the bytes it stands for
  QTest::addColumn<bool>("saved");         // false: both refuse, nothing is written

  const QStringList colours = {"red", "blu", "grn"};
  QTest::newRow("worked colours") << car("\n") << "ab12"
                                  << "PF" << colours << QList<Change>{} << "\n"
                                  << true;
  // Position 2 is set twice and position 3 is set to an empty code, so both sides must treat a
  // repeated position and an empty code alike.
  QTest::newRow("CR LF file, codes changed")
      << car("\r\n") << "ab12"
      << "PF" << colours << QList<Change>{{2, "Q1"}, {3, ""}, {2, "Q2"}} << "\n"
      << true;
  // The separator is a real CR typed into the window, while the command line receives it written
  // as backslash and r.
  QTest::newRow("CR line ends and CR separator")
      << car("\r") << "ab12"
      << "XY" << colours << QList<Change>{} << "\r" << true;
  // Accented text that stays within Windows-1252, so both sides can turn every input into car
  // bytes.
  QTest::newRow("accented prefix, colours and car name")
      << car("\n") << "ab12\u00E9"
      << "\u00C9t" << QStringList{"r\u00E9", "bl\u00E9", "\u00E0"} << QList<Change>{{3, "\u00FF"}}
      << "\n"
      << true;
  QTest::newRow("empty prefix, one colour")
      << car("\n") << "ab12" << QString() << QStringList{"red"} << QList<Change>{} << "\n"
      << true;
  // No row matches zz9, yet both sides still save, and their bytes must agree.
  QTest::newRow("no car row") << car("\n") << "zz9"
                              << "PF" << colours << QList<Change>{} << "\n"
                              << true;
  // A trailing one-cell line makes the table ragged, so the command line exits with 1 and the
  // window saves the text as loaded.
  QTest::newRow("ragged table") << car("\n") + "stray\n"
                                << "ab12"
                                << "PF" << colours << QList<Change>{} << "\n"
                                << false;
}

void WindowAgreementTest::sameBytes() {
  QFETCH(QByteArray, file);
  QFETCH(QString, carName);
  QFETCH(QString, prefix);
  QFETCH(QStringList, colours);
  QFETCH(QList<Change>, changes);
  QFETCH(QString, separator);
  QFETCH(bool, saved);

  // The window, as a user drives it.
  QVERIFY(startWindow());
  // The file is placed in the window's data folder under the car's name before the load reads it.
  QVERIFY(writeAll(carFile(carName), file));
  window_->Text3->setText(separator);
  load(carName, prefix);
  for (const QString& colour : colours) addColour(colour);
  for (const Change& change : changes) {
    // Selects the list row for the position before typing and adding its code.
    window_->lstNeighbors->setCurrentRow(change.position - 1);
    typeInto(window_->txtNeighbor, change.code);
    click(window_->cmdAdd);
  }
  // The success message is checked so that windowBytes holds what the save wrote.
  click(window_->cmdWrite);
  click(window_->cmdSave);
  QCOMPARE(dialogs_->messages.back().text, QStringLiteral("Save successful"));
  const QByteArray windowBytes = CliProcess::readFile(carFile(carName));

  // The command line, on a data folder of its own.
  const CliProcess cli;
  QVERIFY(cli.isValid());
  // The command line works on a separate data folder that starts from the same file, so neither
  // run sees the other's output.
  QVERIFY(CliProcess::writeFile(cli.inData(carName + ".pvq"), file));
  QStringList arguments = {"generate", carName, "--prefix", prefix, "--data-dir", cli.dataDir()};
  for (const QString& colour : colours) arguments << "--colour" << colour;
  for (const Change& change : changes)
    arguments << "--neighbourhood" << QStringLiteral("%1=%2").arg(change.position).arg(change.code);
  arguments << "--row-separator" << QString(separator).replace(u'\r', QStringLiteral("\\r"));
  const CliProcess::Outcome outcome = cli.run(arguments);
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  // Exit code 0 when the car file is generated and saved, and 1 when the table is refused.
  QCOMPARE(outcome.exitCode, saved ? 0 : 1);
  const QByteArray cliBytes = CliProcess::readFile(cli.inData(carName + ".pvq"));

  // Both sides must leave identical bytes, whichever way the data row ends.
  QCOMPARE(cliBytes, windowBytes);
  // Either both generated, or both refused and the window saved its text
  // as loaded.
  if (saved)
    QVERIFY(windowBytes != file);
  else
    QCOMPARE(windowBytes, file);
}

void WindowAgreementTest::historyIsShared() {
#ifndef Q_OS_UNIX
  // Elsewhere the two processes could not be pointed at one shared application-data folder.
  QSKIP("Only on Unix does the environment say where the user's application data lies");
#else
  const CliProcess cli;
  QVERIFY(cli.isValid());
  QVERIFY(CliProcess::writeFile(cli.inData("ab12.pvq"), car("\n")));
  const QStringList dataDir = {"--data-dir", cli.dataDir()};

  // The window finds its history as its main() does.
  qputenv("XDG_DATA_HOME", cli.xdgDataHome().toLocal8Bit());
  const QString applicationName = QCoreApplication::applicationName();
  // defaultRoot is taken while the application name matches the program's, then the name is put
  // back for the rest of the tests.
  QCoreApplication::setApplicationName(QString::fromLatin1(pvq::kApplicationName));
  const pvq::CarStore store(cli.dataDir(), pvq::VersionHistory(pvq::VersionHistory::defaultRoot()));
  QCoreApplication::setApplicationName(applicationName);
  auto dialogs = std::make_unique<FakeDialogs>();
  // The load asks for a prefix, and the fake dialogs answer PF.
  dialogs->textAnswers = {"PF"};
  frmPVQ window(store, std::move(dialogs));
  window.txtCar->setText(QStringLiteral("ab12"));
  window.cmdLoad->click();

  // What the window kept on its load, the command line lists ...
  CliProcess::Outcome outcome = cli.run(QStringList{"history", "ab12"} + dataDir);
  QVERIFY2(outcome.finished, qPrintable(outcome.err));
  QCOMPARE(outcome.exitCode, 0);
  // Exactly one version, with four tab-separated fields (id, time, kind, size), where the size
  // equals the bytes of car("\n").
  const QStringList lines = outcome.out.split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 1);
  const QStringList fields = lines[0].split(u'\t');
  QCOMPARE(fields.size(), 4);
  QCOMPARE(fields[2], QStringLiteral("loaded"));
  QCOMPARE(fields[3], QString::number(car("\n").size()));

  // ... and what the command line keeps, the window's history holds.
  outcome =
      cli.run(QStringList{"generate", "ab12", "--prefix", "PF", "--colour", "a", "--colour", "b"} +
              dataDir);
  QCOMPARE(outcome.exitCode, 0);
  // Restores, by the id the history command printed, the version the window kept on its load.
  outcome = cli.run(QStringList{"restore", "ab12", fields[0]} + dataDir);
  QCOMPARE(outcome.exitCode, 0);
  QList<pvq::CarVersion> versions;
  QString error;
  QVERIFY2(store.carHistory("ab12")->versions(&versions, &error), qPrintable(error));
  // Newest first: index 0 is a version a command-line save kept, and index 1 is still the window's
  // loaded version with the printed id.
  QCOMPARE(versions.size(), 2);
  QCOMPARE(versions[0].kind, pvq::VersionKind::ReplacedBySave);
  QCOMPARE(versions[1].id, fields[0]);
  // The restore brings back the file's starting bytes exactly.
  QCOMPARE(CliProcess::readFile(cli.inData("ab12.pvq")), car("\n"));
#endif
}

// The row pvq-rorir-cli check names is the row the window goes to (Ctrl+G)
// and tells of under the pointer, with as many cells.
void WindowAgreementTest::rowsCountedAlike_data() {
  // Each file bends the row count in one way: a short row, a long row with CR LF, a CR inside a
  // row, a last row without a line end, or an empty line.
  QTest::addColumn<QByteArray>("file");
  const QByteArray good = row("a", "b", "c", "\n");
  // The line "x,y" is the third line and has 2 cells.
  QTest::newRow("a short row") << "n" + good + good + "x,y\n" + good;
  QTest::newRow("a long row, CR LF") << "n" + row("a", "b", "c", "\r\n") +
                                            row("a", "b", "c,d", "\r\n") +
                                            row("a", "b", "c", "\r\n");
  QTest::newRow("a stray CR") << "n" + good + "a\rb,1,2,3,4,5,6,7,8,9,10,11\n" + good;
  QTest::newRow("no final line end") << "n" + good + good.chopped(1);
  QTest::newRow("an empty line") << "n" + good + "\n" + good;
}

void WindowAgreementTest::rowsCountedAlike() {
  QFETCH(QByteArray, file);
  QVERIFY(startWindow());
  QVERIFY(writeAll(carFile("ab12"), file));
  load("ab12", "PF");
  const CliProcess cli;
  // check is given the path of the file the window has just loaded.
  const CliProcess::Outcome outcome = cli.run({"check", carFile("ab12")});
  QVERIFY2(outcome.finished, qPrintable(outcome.err));

  // "first short row: row 3, with 2 cells", "stray CRs: 1, the first in row 2"
  const QRegularExpression oddRow(
      QStringLiteral("first (short|long) row: row (\\d+), with (\\d+) cells"));
  const QRegularExpression strayCr(QStringLiteral("stray CRs: \\d+, the first in row (\\d+)"));
  int rowsNamed = 0;
  // Answers the go-to-row dialog with the row number, presses Ctrl+G, and reads the row and cell
  // count where the cursor lands.
  const auto goTo = [&](int row) {
    dialogs_->numberAnswers.push_back(row);
    QTest::keyClick(window_.get(), Qt::Key_G, Qt::ControlModifier);
    return pvq::tablePlaceAt(*window_->txtPVQ, window_->txtPVQ->textCursor().position());
  };
  // For every row check names, the window must land on that row with the same number of cells.
  for (const QString& line : outcome.out.split(u'\n')) {
    if (const QRegularExpressionMatch m = oddRow.match(line); m.hasMatch()) {
      const pvq::TablePlace place = goTo(m.captured(2).toInt());
      QCOMPARE(place.row, m.captured(2).toInt());
      QCOMPARE(place.cells, m.captured(3).toInt());
      ++rowsNamed;
    }
    if (const QRegularExpressionMatch m = strayCr.match(line); m.hasMatch()) {
      // The first CR in the window's table text is located and its row compared with check's,
      // without moving the cursor.
      const qsizetype cr = window_->txtPVQ->tableText().indexOf(u'\r');
      const pvq::TablePlace place =
          pvq::tablePlaceAt(*window_->txtPVQ, window_->txtPVQ->documentPosition(cr));
      QCOMPARE(place.row, m.captured(1).toInt());
      ++rowsNamed;
    }
  }
  // At least one row must be named, otherwise the loop would pass having compared nothing.
  QVERIFY2(rowsNamed > 0, qPrintable(outcome.out));
  // Go to row offers every row the window counts, as check counts lines.
  goTo(1);
  // The dialog's maximum is one per LF, plus one when the last line has none: the short-row file
  // has 4 LFs and gives 4, and the file without a final line end has 1 LF and gives 2.
  QCOMPARE(dialogs_->numberQuestions.back().maximum,
           int(file.count('\n') + (file.endsWith('\n') ? 0 : 1)));
  // Closes the window before the next data row starts a fresh one.
  stopWindow();
}

// Builds a full application object, which the window's widgets need.
QTEST_MAIN(WindowAgreementTest)
#include "window_agreement_test.moc"
