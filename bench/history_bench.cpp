// SPDX-License-Identifier: MIT
// Times what the version history adds to what a user waits for, offscreen,
// on full-capacity car files: Load with and without the history (the first
// load of a file keeps a version; later loads of the same bytes only
// compare), keeping a version, and opening the earlier-versions dialog on a
// car with the most versions it keeps.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/earlier_versions_dialog.h"
#include "app/frm_pvq.h"
#include "app/table_text_edit.h"
#include "app/testing/fake_dialogs.h"
#include "bench/median_time.h"
#include "store/version_history.h"

using pvq::bench::medianMs;

namespace {

constexpr int kRows = 32767;

QByteArray carFile(int rows, int variant) {
  QByteArray text = "n";
  for (int r = 0; r < rows; ++r) {
    const QByteArray name = "zkroadster012part" + QByteArray::number(r);
    text +=
        name + ",XY" + QByteArray::number(variant) + ",12.5,0.75,3,1,100," + name + "link,0,1,2,\n";
  }
  return text;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Load from the click until the table text has been painted.
double loadMs(const pvq::CarStore& store, const std::function<void()>& prepare) {
  auto dialogs = std::make_unique<FakeDialogs>();
  FakeDialogs* answers = dialogs.get();
  frmPVQ window(store, std::move(dialogs));
  window.show();
  window.txtCar->setText("full");
  QApplication::processEvents();
  return medianMs(
      [&] {
        prepare();
        answers->textAnswers = {"PF"};
      },
      [&] {
        window.cmdLoad->click();
        QApplication::processEvents();
        window.txtPVQ->viewport()->repaint();
      });
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString root = dir.path() + "/history";
  const pvq::CarStore plain(dir.path());
  const pvq::CarStore kept(dir.path(), pvq::VersionHistory(root));
  const QByteArray full = carFile(kRows, 0);
  if (!writeFile(plain.carFilePath("full"), full)) return 1;
  std::printf("Car file: %d rows, %lld bytes\n", kRows, static_cast<long long>(full.size()));

  std::printf("Load without a history: %.1f ms\n", loadMs(plain, [] {}));
  // Each load reads bytes the history holds already.
  std::printf("Load, same bytes as the newest version: %.1f ms\n", loadMs(kept, [] {}));
  int changed = 0;
  std::printf("Load, bytes the history keeps anew: %.1f ms\n", loadMs(kept, [&] {
                writeFile(plain.carFilePath("full"), carFile(kRows, ++changed));
              }));

  const pvq::CarHistory history = kept.carHistory("full").value();
  int next = 1000;
  QByteArray bytes;
  const double keep = medianMs([&] { bytes = carFile(kRows, ++next); },
                               [&] { history.keep(bytes, pvq::VersionKind::Loaded, nullptr); });
  std::printf("Keep a new version: %.1f ms\n", keep);

  while (next < 1060) history.keep(carFile(kRows, ++next), pvq::VersionKind::Loaded, nullptr);
  QList<pvq::CarVersion> versions;
  history.versions(&versions, nullptr);

  const double open = medianMs([] {},
                               [&] {
                                 pvq::EarlierVersionsDialog dialog(history, "full", "\n");
                                 dialog.show();
                                 QApplication::processEvents();
                               });
  std::printf("Earlier versions shown, %lld versions: %.1f ms\n",
              static_cast<long long>(versions.size()), open);

  pvq::EarlierVersionsDialog dialog(history, "full", "\n");
  dialog.show();
  QApplication::processEvents();
  auto* list = dialog.findChild<QTreeWidget*>("versionList");
  int selected = 0;
  const double select =
      medianMs([] {},
               [&] {
                 list->setCurrentItem(list->topLevelItem(++selected));
                 QApplication::processEvents();
                 dialog.findChild<pvq::TableTextEdit*>("versionPreview")->viewport()->repaint();
               });
  std::printf("Another version selected and previewed: %.1f ms\n", select);
  return 0;
}
