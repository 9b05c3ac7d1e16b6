// Times what a user waits for in the window, offscreen: Load of a
// full-capacity car file and Generate File up to near the row limit, each
// from the click until the table text has been painted; and, on those
// texts, what the colouring of the table text adds to typing and scrolling.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/frm_pvq.h"
#include "app/table_text_edit.h"
#include "app/testing/fake_dialogs.h"

namespace {

constexpr int kRepetitions = 5;

QByteArray carFile(int rows, int carRowEvery) {
  QByteArray text = "n";
  for (int r = 0; r < rows; ++r) {
    const QByteArray id = QByteArray::number(r);
    const QByteArray name = (r % carRowEvery == 0 ? "zkroadster012part" : "other") + id;
    text += name + ",XY0,12.5,0.75,3,1,100," + name + "link,0,1,2,\n";
  }
  return text;
}

// Median wall time of `action` in milliseconds, with `prepare` untimed.
double medianMs(const std::function<void()>& prepare, const std::function<void()>& action) {
  std::vector<double> times;
  for (int i = 0; i < kRepetitions; ++i) {
    prepare();
    QElapsedTimer timer;
    timer.start();
    action();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void showText(frmPVQ& window) {
  QApplication::processEvents();
  window.txtPVQ->viewport()->repaint();
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const pvq::CarStore store(dir.path());

  {
    QFile file(store.carFilePath("full"));
    file.open(QIODevice::WriteOnly);
    file.write(carFile(32767, 1));
  }
  {
    // 3000 rows, 1000 of them car rows: 30 colours make 29,000 new rows.
    QFile file(store.carFilePath("zkroadster012"));
    file.open(QIODevice::WriteOnly);
    file.write(carFile(3000, 3));
  }

  auto dialogs = std::make_unique<FakeDialogs>();
  FakeDialogs* answers = dialogs.get();
  frmPVQ window(store, std::move(dialogs));
  window.show();
  QApplication::processEvents();

  const double load = medianMs(
      [&] {
        window.txtCar->setText("full");
        answers->textAnswers = {"PF"};
      },
      [&] {
        window.cmdLoad->click();
        showText(window);
      });
  std::printf("Load, 32767 rows (%zu rows in the table): %.1f ms\n", window.List1.rowCount(), load);

  // Every row of "full" begins with the car name: each change of the name
  // changes the colours of every line in view.
  int typed = 0;
  const double recolour =
      medianMs([] {},
               [&] {
                 window.txtCar->setText(++typed % 2 ? "zkroadster012" : "other");
                 showText(window);
               });
  std::printf("Car name typed, 32767 rows: %.1f ms\n", recolour);

  // Each time to lines not coloured yet.
  int jumps = 0;
  const double jump =
      medianMs([] {},
               [&] {
                 QTextCursor cursor(window.txtPVQ->document()->findBlockByNumber(++jumps * 6000));
                 window.txtPVQ->setTextCursor(cursor);
                 showText(window);
               });
  std::printf("Caret moved 6000 lines on, 32767 rows: %.1f ms\n", jump);

  const double generate = medianMs(
      [&] {
        window.txtCar->setText("zkroadster012");
        answers->textAnswers = {"PF"};
        window.cmdLoad->click();
        for (int c = 0; c < 30; ++c) {
          window.txtColor->setText(QString::number(c));
          window.cmdColor->click();
        }
        showText(window);
      },
      [&] {
        window.cmdWrite->click();
        showText(window);
      });
  std::printf("Generate File, 3000 rows and 30 colours (%zu rows after): %.1f ms\n",
              window.List1.rowCount(), generate);

  // The first edit after Generate File takes the appended rows' colour away.
  const double firstEdit = medianMs(
      [&] {
        answers->textAnswers = {"PF"};
        window.cmdLoad->click();
        for (int c = 0; c < 30; ++c) {
          window.txtColor->setText(QString::number(c));
          window.cmdColor->click();
        }
        window.cmdWrite->click();
        showText(window);
      },
      [&] {
        window.txtPVQ->insertPlainText("x");
        showText(window);
      });
  std::printf("First edit after Generate File, 32000 rows: %.1f ms\n", firstEdit);

  for (const auto& m : answers->messages)
    if (m.text != "Done") std::printf("unexpected message: %s\n", qPrintable(m.text));
  return 0;
}
