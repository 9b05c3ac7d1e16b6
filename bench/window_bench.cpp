// SPDX-License-Identifier: MIT
// Times what a user waits for in the window, offscreen: Load of a
// full-capacity car file and Generate File up to near the row limit, each
// from the click until the table text has been painted; on those texts,
// what the colouring of the table text adds to typing and scrolling; and
// texts whose lines are very long (rows ended by CR alone, one line of
// cells, a long paste), which a text layout can take minutes over; the
// find bar, go to row and the row under the pointer in a full file; and
// the car names of a data folder of 10,000 car files.
//
// Load and Generate File are also given as ratios to the floor: a bare
// QPlainTextEdit of the same size given the same text and painted.
//
// An argument scales the long-line texts down (0.25 times a quarter of
// their size), for trying a change without waiting on a slow layout.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/car_name_list.h"
#include "app/find_bar.h"
#include "app/frm_pvq.h"
#include "app/table_position.h"
#include "app/table_text_edit.h"
#include "app/testing/fake_dialogs.h"
#include "bench/median_time.h"
#include "codepage/code_page.h"

using pvq::bench::medianMs;

namespace {

QByteArray carFile(int rows, int carRowEvery, char lineEnd = '\n') {
  QByteArray text = "n";
  for (int r = 0; r < rows; ++r) {
    const QByteArray id = QByteArray::number(r);
    const QByteArray name = (r % carRowEvery == 0 ? "zkroadster012part" : "other") + id;
    text += name + ",XY0,12.5,0.75,3,1,100," + name + "link,0,1,2," + lineEnd;
  }
  return text;
}

QByteArray repeated(const QByteArray& unit, qsizetype bytes) {
  return unit.repeated(bytes / unit.size());
}

void paint(QAbstractScrollArea* box) {
  QApplication::processEvents();
  box->viewport()->repaint();
}

class WindowBench {
 public:
  explicit WindowBench(const pvq::CarStore& store) {
    auto dialogs = std::make_unique<FakeDialogs>();
    answers_ = dialogs.get();
    window_ = std::make_unique<frmPVQ>(store, std::move(dialogs));
    window_->show();
    QApplication::processEvents();
  }

  frmPVQ& window() { return *window_; }
  FakeDialogs& answers() { return *answers_; }
  void show() { paint(window_->txtPVQ); }

  void load(const QString& carName) {
    window_->txtCar->setText(carName);
    answers_->textAnswers = {"PF"};
    window_->cmdLoad->click();
    show();
  }
  // Loads the car and adds `colours` colour codes, ready for Generate File.
  void loadWithColours(const QString& carName, int colours) {
    load(carName);
    for (int c = 0; c < colours; ++c) {
      window_->txtColor->setText(QString::number(c));
      window_->cmdColor->click();
    }
    show();
  }
  void generate() {
    window_->cmdWrite->click();
    show();
  }
  void keystroke() {
    QTest::keyClick(window_->txtPVQ, Qt::Key_Y);
    show();
  }
  // The caret to the start of the text, shown.
  void caretToStart() {
    window_->txtPVQ->moveCursor(QTextCursor::Start);
    show();
  }

  // Whether the box holds `file` exactly, byte for byte.
  bool holds(const QByteArray& file) const {
    std::string bytes;
    return pvq::encodeCodePage(window_->txtPVQ->tableText(), &bytes) &&
           QByteArray::fromStdString(bytes) == file;
  }

 private:
  std::unique_ptr<frmPVQ> window_;
  FakeDialogs* answers_ = nullptr;
};

void report(const QString& what, double ms, double limitMs = 0) {
  if (limitMs > 0)
    std::printf("%s: %.1f ms (limit %.0f ms%s)\n", qPrintable(what), ms, limitMs,
                ms <= limitMs ? "" : ", OVER");
  else
    std::printf("%s: %.1f ms\n", qPrintable(what), ms);
}

// The longest the window did not answer while `wait` ms pass: the longest
// gap between the ticks of a timer that asks to run every millisecond,
// which is what a timer's work makes the window freeze for.
double longestStallMs(int wait) {
  QElapsedTimer sinceTick;
  double longest = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.start();
  });
  sinceTick.start();
  tick.start();
  QTest::qWait(wait);
  return longest;
}

// Find and go to row in a full file: the find bar's keystrokes from the
// key to the painted match, and the work they leave for later.
void findAndGoTo(WindowBench& bench) {
  frmPVQ& window = bench.window();
  pvq::FindBar& bar = *window.findBar;
  // The window's keys act in the active window only.
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) std::printf("the window is not active\n");
  bench.load("full");
  const auto openAt = [&](int position) {
    bar.dismiss();
    QTextCursor cursor(window.txtPVQ->document());
    cursor.setPosition(position);
    window.txtPVQ->setTextCursor(cursor);
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    bar.field()->clear();
    bench.show();
  };
  const auto type = [&](QChar c) {
    QTest::keyClick(bar.field(), c.toLatin1());
    bench.show();
  };

  // Row 32,760 of 32,767: every keystroke before the last finds row 1.
  const QString nearEnd = QStringLiteral("part32760,");
  const double lastKey = medianMs(
      [&] {
        openAt(0);
        for (QChar c : nearEnd.chopped(1)) type(c);
      },
      [&] { type(nearEnd.back()); });
  report(
      QStringLiteral("Find, first match of \"%1\" in row 32760, from the keystroke").arg(nearEnd),
      lastKey, 50);
  std::printf("  shows: %s\n", qPrintable(bar.status()));

  const double everyRow = medianMs([&] { openAt(0); }, [&] { type(u','); });
  report("Find \",\", in every row, \"N of M\" from the keystroke", everyRow, 100);
  std::printf("  shows: %s\n", qPrintable(bar.status()));
  report("  Enter, the next of them",
         medianMs([] {},
                  [&] {
                    QTest::keyClick(bar.field(), Qt::Key_Return);
                    bench.show();
                  }),
         100);
  report("  F3 back from the first to the last, scrolled into view",
         medianMs(
             [&] {
               openAt(0);
               type(u',');
             },
             [&] {
               QTest::keyClick(bar.field(), Qt::Key_F3, Qt::ShiftModifier);
               bench.show();
             }),
         100);

  // Every keystroke of a string typed whole, the first ones matching in
  // every row, ignoring case and matching it.
  for (const bool matchCase : {false, true}) {
    openAt(0);
    bar.matchCase()->setChecked(matchCase);
    double slowestKey = 0;
    for (const QChar c : QStringLiteral("ZKroadster012part3276")) {
      QElapsedTimer timer;
      timer.start();
      type(c);
      slowestKey = std::max(slowestKey, timer.nsecsElapsed() / 1e6);
      slowestKey = std::max(slowestKey, longestStallMs(20));
    }
    report(QStringLiteral("Typing \"ZKroadster012part3276\" in the find bar%1, slowest keystroke")
               .arg(matchCase ? ", case matched" : ""),
           slowestKey, 100);
    std::printf("  shows: %s\n", qPrintable(bar.status()));
  }
  bar.matchCase()->setChecked(false);

  // Typing in the text while the bar counts every comma: the keystroke,
  // then the count that follows once typing pauses.
  openAt(window.txtPVQ->document()->findBlockByNumber(16000).position());
  type(u',');
  window.txtPVQ->setFocus();
  double slowest = 0, slowestStall = 0;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(window.txtPVQ, Qt::Key_Comma);
    bench.show();
    slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
    slowestStall = std::max(slowestStall, longestStallMs(200));
  }
  report("Keystroke in the text, the bar open on \",\"", slowest, 100);
  report("  the recount after it, longest stall of the window", slowestStall, 100);
  std::printf("  shows: %s\n", qPrintable(bar.status()));
  bar.dismiss();
  window.txtPVQ->undo();

  bench.answers().numberAnswers = {};
  int row = 0;
  const double goTo = medianMs(
      [&] {
        row = row == 30000 ? 300 : 30000;
        bench.answers().numberAnswers.push_back(row);
      },
      [&] {
        QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
        bench.show();
      });
  report("Go to row, 30000 rows away, from the key to the painted row", goTo, 100);
  std::printf("  the caret in row %d\n",
              pvq::tablePlaceAt(*window.txtPVQ, window.txtPVQ->textCursor().position()).row);

  // The tooltip's figures, deep in the text.
  window.txtPVQ->moveCursor(QTextCursor::End);
  bench.show();
  const QPoint middle = window.txtPVQ->viewport()->rect().center();
  report("Tooltip figures near the end",
         medianMs([] {},
                  [&] {
                    QHelpEvent help(QEvent::ToolTip, middle,
                                    window.txtPVQ->viewport()->mapToGlobal(middle));
                    QApplication::sendEvent(window.txtPVQ->viewport(), &help);
                  }),
         100);
  std::printf("  shows: %s\n", qPrintable(QToolTip::text().replace(u'\n', QStringLiteral("; "))));
}

// The car names of a data folder of 10,000 car files: ready after the
// window opens, and typing in the car name box with the names offered,
// while the folder is being read again.
void carNamesOffered() {
  QTemporaryDir dir;
  constexpr int kCars = 10'000;
  for (int i = 0; i < kCars; ++i) {
    QFile file(dir.filePath(QStringLiteral("car%1.pvq").arg(i, 5, 10, QChar(u'0'))));
    if (!file.open(QIODevice::WriteOnly)) {
      std::printf("cannot write %s\n", qPrintable(file.fileName()));
      return;
    }
  }
  std::vector<double> ready;
  double slowestKey = 0;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer timer;
    timer.start();
    frmPVQ window(pvq::CarStore(dir.path()), std::make_unique<FakeDialogs>());
    auto* names = window.findChild<pvq::CarNameList*>();
    window.show();
    while (names->names().size() < kCars && timer.elapsed() < 10'000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ready.push_back(timer.nsecsElapsed() / 1e6);

    window.txtCar->setFocus();
    window.txtCar->clear();
    // A file added: the folder is read again as typing goes on.
    QFile(dir.filePath(QStringLiteral("added%1.pvq").arg(run))).open(QIODevice::WriteOnly);
    for (const char c : {'c', 'a', 'r', '0', '1'}) {
      QElapsedTimer key;
      key.start();
      QTest::keyClick(window.txtCar, c);
      QApplication::processEvents();
      window.txtCar->completer()->popup()->repaint();
      slowestKey = std::max(slowestKey, key.nsecsElapsed() / 1e6);
      QTest::qWait(40);
    }
    const QCompleter* completer = window.txtCar->completer();
    if (!completer->popup()->isVisible() || completer->completionCount() != 1000)
      std::printf("  the names were not offered (%d)\n", completer->completionCount());
  }
  std::sort(ready.begin(), ready.end());
  report(QStringLiteral("Car names of %1 car files ready, from the window's start").arg(kCars),
         ready[ready.size() / 2], 100);
  report("  slowest keystroke in the car name box, names offered, the folder read again",
         slowestKey, 100);
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
  QTemporaryDir dir;
  const pvq::CarStore store(dir.path());

  const QByteArray full = carFile(32767, 1);
  const QByteArray crOnly = carFile(32767, 1, '\r');
  const QByteArray oneLine = repeated("x,", static_cast<qsizetype>(2'000'000 * scale));
  const QByteArray pasted = repeated("x,", static_cast<qsizetype>(300'000 * scale));
  const std::pair<const char*, QByteArray> files[] = {
      {"full", full},
      // 3000 rows, 1000 of them car rows: 30 colours make 29,000 new rows.
      {"zkroadster012", carFile(3000, 3)},
      {"cronly", crOnly.left(static_cast<qsizetype>(crOnly.size() * std::min(scale, 1.0)))},
      {"oneline", "n" + oneLine},
  };
  for (const auto& [name, bytes] : files) {
    QFile file(store.carFilePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      std::printf("cannot write %s\n", qPrintable(file.fileName()));
      return 1;
    }
  }

  WindowBench bench(store);
  frmPVQ& window = bench.window();

  // The floor: the same text in a bare text box of the same size, painted.
  QPlainTextEdit bare;
  bare.resize(window.txtPVQ->size());
  bare.show();
  const QString fullText = pvq::decodeCodePage(full.toStdString());
  const double floor = medianMs([&] { bare.clear(); },
                                [&] {
                                  bare.setPlainText(fullText);
                                  paint(&bare);
                                });
  report("Floor: bare text box given the 2.3 MB text and painted", floor);

  const double load = medianMs([] {}, [&] { bench.load("full"); });
  std::printf("Load, 32767 rows (%zu rows in the table): %.1f ms, %.2fx the floor\n",
              window.List1.rowCount(), load, load / floor);

  // Every row of "full" begins with the car name: each change of the name
  // changes the colours of every line in view.
  int typed = 0;
  const double recolour =
      medianMs([] {},
               [&] {
                 window.txtCar->setText(++typed % 2 ? "zkroadster012" : "other");
                 bench.show();
               });
  report("Car name typed, 32767 rows", recolour);

  // Each time to lines not coloured yet.
  int jumps = 0;
  const double jump =
      medianMs([] {},
               [&] {
                 QTextCursor cursor(window.txtPVQ->document()->findBlockByNumber(++jumps * 6000));
                 window.txtPVQ->setTextCursor(cursor);
                 bench.show();
               });
  report("Caret moved 6000 lines on, 32767 rows", jump);

  const double generate =
      medianMs([&] { bench.loadWithColours("zkroadster012", 30); }, [&] { bench.generate(); });
  bench.answers().messages.clear();  // "Done" each time
  std::printf(
      "Generate File, 3000 rows and 30 colours (%zu rows after): %.1f ms, %.2fx the floor\n",
      window.List1.rowCount(), generate, generate / floor);

  // The first edit after Generate File takes the appended rows' colour away.
  const double firstEdit = medianMs(
      [&] {
        bench.loadWithColours("zkroadster012", 30);
        bench.generate();
      },
      [&] { bench.keystroke(); });
  report("First edit after Generate File, 32000 rows", firstEdit);
  bench.answers().messages.clear();

  // Long lines. Each is loaded, typed into at its start and at its end
  // (where the load leaves the caret), and checked byte for byte.
  const std::pair<const char*, const char*> longLines[] = {
      {"cronly", "32767 rows ended by CR alone"},
      {"oneline", "one line of x, without a line end"},
  };
  for (const auto& [name, what] : longLines) {
    bench.answers().messages.clear();
    const QByteArray file = [&] {
      QFile f(store.carFilePath(name));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const double loaded = medianMs([] {}, [&] { bench.load(name); });
    report(QStringLiteral("Load, %1 (%2 bytes)").arg(what).arg(file.size()), loaded, 1000);
    if (!bench.holds(file)) std::printf("  the text is not the file's bytes\n");
    // The line of x, holds 1,000,000 cells, far more than a table's rows:
    // the load shows the text and says that it cannot be read.
    for (const auto& m : bench.answers().messages)
      std::printf("  the load says: %s %s\n", qPrintable(m.text), qPrintable(m.details));
    bench.answers().messages.clear();
    report("  keystroke at its end", medianMs([] {}, [&] { bench.keystroke(); }), 100);
    bench.caretToStart();
    report("  keystroke at its start", medianMs([] {}, [&] { bench.keystroke(); }), 100);
  }

  // A paste without a line break into the middle of an ordinary file.
  const double paste = medianMs(
      [&] {
        bench.load("full");
        QTextCursor cursor(window.txtPVQ->document()->findBlockByNumber(16000));
        window.txtPVQ->setTextCursor(cursor);
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        bench.show();
      },
      [&] {
        window.txtPVQ->paste();
        bench.show();
      });
  report(QStringLiteral("Paste of %1 bytes without a line break").arg(pasted.size()), paste, 1000);
  report("  keystroke after it", medianMs([] {}, [&] { bench.keystroke(); }), 100);

  findAndGoTo(bench);
  carNamesOffered();

  for (const auto& m : bench.answers().messages)
    std::printf("unexpected message: %s\n", qPrintable(m.text));
  return 0;
}
