// SPDX-License-Identifier: MIT
// Times what a user waits for in the window, offscreen: Load of a
// full-capacity car file and Generate File up to near the row limit, each
// from the click until the table text has been painted; on those texts,
// what the colouring of the table text adds to typing and scrolling; and
// texts whose lines are very long (rows ended by CR alone, one line of
// cells, a long paste), which a text layout can take minutes over.
//
// Load and Generate File are also given as ratios to the floor: a bare
// QPlainTextEdit of the same size given the same text and painted.
//
// An argument scales the long-line texts down (0.25 times a quarter of
// their size), for trying a change without waiting on a slow layout.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/median_time.h"
#include "codepage/code_page.h"
#include "app/frm_pvq.h"
#include "app/table_text_edit.h"
#include "app/testing/fake_dialogs.h"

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

  for (const auto& m : bench.answers().messages)
    std::printf("unexpected message: %s\n", qPrintable(m.text));
  return 0;
}
