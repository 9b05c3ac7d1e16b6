// SPDX-License-Identifier: MIT
// A window that grows: the controls as the window's size changes, where it
// opens on the screens there are, and what it remembers between starts.
#include <QGroupBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include "app/app_settings.h"
#include "app/table_text_edit.h"
#include "app/testing/window_test_fixture.h"
#include "app/window_placement.h"
#include "app/window_settings.h"

namespace {

// Every control's place at the size the window opens at.
const QList<std::pair<QString, QRect>> kPlaced = {
    {"Frame4", {0, 0, 401, 41}},       {"txtCar", {8, 16, 209, 19}},
    {"cmdLoad", {232, 16, 81, 17}},    {"cmdSave", {320, 16, 73, 17}},
    {"Frame3", {0, 48, 401, 337}},     {"txtPVQ", {8, 16, 385, 313}},
    {"Frame2", {408, 0, 129, 193}},    {"txtColor", {8, 24, 73, 19}},
    {"cmdColor", {88, 24, 33, 17}},    {"lstCOlors", {8, 48, 113, 134}},
    {"Frame1", {544, 0, 129, 193}},    {"Label1", {8, 16, 73, 17}},
    {"txtPrefix", {88, 16, 33, 19}},   {"txtNeighbor", {8, 40, 57, 19}},
    {"cmdAdd", {72, 40, 49, 17}},      {"lstNeighbors", {8, 64, 113, 121}},
    {"cmdWrite", {408, 200, 265, 33}}, {"Text3", {408, 240, 57, 25}}};

}  // namespace

class WindowLayoutTest : public WindowTestFixture {
  Q_OBJECT

 private:
  QRect placeOf(const QString& name) const {
    auto* control = window_->findChild<QWidget*>(name);
    return control ? control->geometry() : QRect();
  }
  [[nodiscard]] bool resizeTo(QSize size) {
    window_->resize(size);
    return QTest::qWaitFor([&] { return window_->size() == size; });
  }

 private slots:
  void init() {
    useOwnSettings();
    QVERIFY(startWindow());
  }
  void cleanup() {
    stopWindow();
    dropOwnSettings();
  }

  // The table text's frame takes what the window gains, both ways; the
  // frames and boxes to its right move with its right edge.
  void theTextGrowsWithTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider") << QSize(780, 393);
    QTest::newRow("taller") << QSize(680, 500);
    QTest::newRow("both") << QSize(790, 580);
  }
  void theTextGrowsWithTheWindow() {
    QFETCH(QSize, size);
    const int dw = size.width() - 680, dh = size.height() - 393;
    QVERIFY(resizeTo(size));
    for (const auto& [name, placed] : kPlaced) {
      QRect expected = placed;
      if (name == "Frame3" || name == "txtPVQ") expected.adjust(0, 0, dw, dh);
      if (name == "Frame4") expected.adjust(0, 0, dw, 0);
      if (name == "Frame2" || name == "Frame1" || name == "cmdWrite" || name == "Text3")
        expected.translate(dw, 0);
      QCOMPARE(placeOf(name), expected);
    }
    // Every control of the right column still sits beside the text's frame.
    QCOMPARE(placeOf("Frame2").left() - placeOf("Frame3").right(), 8);

    // Back at the size it opened at, every control is where it was.
    QVERIFY(resizeTo(QSize(680, 393)));
    for (const auto& [name, placed] : kPlaced) QCOMPARE(placeOf(name), placed);
  }

  void neverSmallerThanItOpens() {
    window_->resize(500, 300);
    QTest::qWait(20);
    QCOMPARE(window_->size(), QSize(680, 393));
    for (const auto& [name, placed] : kPlaced) QCOMPARE(placeOf(name), placed);
  }

  void maximised() {
    window_->showMaximized();
    const QSize screen = window_->screen()->availableGeometry().size();
    QTRY_COMPARE(window_->frameGeometry().size(), screen);
    const int dw = window_->width() - 680, dh = window_->height() - 393;
    QVERIFY(dw > 0 && dh > 0);
    QCOMPARE(placeOf("Frame3"), QRect(0, 48, 401 + dw, 337 + dh));
    QCOMPARE(placeOf("txtPVQ"), QRect(8, 16, 385 + dw, 313 + dh));
    QCOMPARE(placeOf("Text3"), QRect(408 + dw, 240, 57, 25));
  }

  // The whole road of the window's place: remembered as it closes, put
  // back at the next start.
  void placeRememberedBetweenStarts_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("moved and made larger") << QRect(30, 40, 720, 450) << false;
    QTest::newRow("maximised, with its size before") << QRect(20, 30, 700, 400) << true;
  }
  void placeRememberedBetweenStarts() {
    QFETCH(QRect, geometry);
    QFETCH(bool, maximised);
    window_->setGeometry(geometry);
    QTRY_COMPARE(window_->geometry(), geometry);
    if (maximised) {
      window_->showMaximized();
      QTRY_VERIFY(window_->isMaximized());
    }
    pvq::WindowSettings::remember(*window_);
    window_.reset();

    window_ = std::make_unique<frmPVQ>(store(), std::make_unique<FakeDialogs>());
    pvq::WindowSettings::restore(*window_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->isMaximized(), maximised);
    QCOMPARE(window_->normalGeometry(), geometry);
    if (!maximised) QCOMPARE(window_->geometry(), geometry);
  }

  // A first start, or settings that hold nothing of the window: it opens
  // at its own size.
  void nothingRemembered() {
    window_.reset();
    window_ = std::make_unique<frmPVQ>(store(), std::make_unique<FakeDialogs>());
    pvq::WindowSettings::restore(*window_);
    QCOMPARE(window_->size(), QSize(680, 393));
    QVERIFY(!window_->isMaximized());
    QVERIFY(window_->screen()->availableGeometry().contains(window_->geometry()));
  }

  void placeOffEveryScreenIsNotUsed() {
    const QRect screen = window_->screen()->availableGeometry();
    window_->setGeometry(QRect(screen.right() + 500, 40, 700, 410));
    pvq::WindowSettings::remember(*window_);
    window_.reset();
    window_ = std::make_unique<frmPVQ>(store(), std::make_unique<FakeDialogs>());
    pvq::WindowSettings::restore(*window_);
    QCOMPARE(window_->size(), QSize(700, 410));
    QVERIFY(screen.contains(window_->geometry()));
  }
};

// Where the window goes, worked out for screens that a test cannot have.
class WindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void fitSize_data() {
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("room enough") << QSize(680, 393) << QRect(0, 0, 1920, 1040) << QSize(680, 393);
    // 1280 x 1024 at a scale factor of 2, less a task bar of 40.
    QTest::newRow("a 1280 x 1024 screen at twice the scale")
        << QSize(680, 393) << QRect(0, 0, 640, 472) << QSize(624, 393);
    QTest::newRow("too low as well") << QSize(680, 393) << QRect(0, 0, 640, 400) << QSize(624, 352);
  }
  void fitSize() {
    QFETCH(QSize, wanted);
    QFETCH(QRect, area);
    QFETCH(QSize, fitted);
    const QMargins frame(8, 40, 8, 8);
    QCOMPARE(pvq::fitSize(wanted, area, frame), fitted);
    const QRect placed = pvq::centred(fitted, area, frame);
    QVERIFY(area.contains(placed.marginsAdded(frame)));
  }

  void restoredGeometry_data() {
    QTest::addColumn<QRect>("remembered");
    QTest::addColumn<QRect>("restored");
    // Two screens side by side (see restoredGeometry()), frames of 8, 40, 8, 8.
    QTest::newRow("on the first screen") << QRect(100, 100, 800, 500) << QRect(100, 100, 800, 500);
    QTest::newRow("on the second screen")
        << QRect(2000, 100, 800, 500) << QRect(2000, 100, 800, 500);
    QTest::newRow("larger than the screen it is on: made to fit")
        << QRect(1930, 50, 1400, 1200) << QRect(1928, 40, 1264, 936);
    QTest::newRow("partly off a screen, its title bar on it: kept")
        << QRect(1700, 300, 800, 500) << QRect(1700, 300, 800, 500);
    QTest::newRow("a screen since unplugged: centred on the first")
        << QRect(3500, 100, 800, 500) << QRect(560, 286, 800, 500);
    QTest::newRow("its title bar above every screen but for a sliver")
        << QRect(100, 5, 800, 500) << QRect(560, 286, 800, 500);
    QTest::newRow("its title bar partly above the screen: kept")
        << QRect(100, 30, 800, 500) << QRect(100, 30, 800, 500);
    QTest::newRow("smaller than the window can be")
        << QRect(100, 100, 300, 200) << QRect(100, 100, 680, 393);
  }
  void restoredGeometry() {
    QFETCH(QRect, remembered);
    QFETCH(QRect, restored);
    const QList<QRect> areas = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 984)};
    QCOMPARE(pvq::restoredGeometry(remembered, QSize(680, 393), areas, areas.front(),
                                   QMargins(8, 40, 8, 8)),
             restored);
  }

  void settingsFile_data() {
    QTest::addColumn<bool>("portable");
    QTest::addColumn<bool>("programFolderWritable");
    QTest::addColumn<bool>("besideTheProgram");
    QTest::newRow("the zip in a folder of its own") << true << true << true;
    QTest::newRow("the zip where nothing can be written") << true << false << false;
    QTest::newRow("an installed program") << false << true << false;
  }
  void settingsFile() {
    QFETCH(bool, portable);
    QFETCH(bool, programFolderWritable);
    QFETCH(bool, besideTheProgram);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder nothing can be made in, even for root: one under a file.
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString program = programFolderWritable ? dir.filePath("program") : file.fileName();
    QVERIFY(QDir().mkpath(dir.filePath("program")));
    const QString user = dir.filePath("user");
    const QString chosen = pvq::chooseSettingsFile(program, user, portable);
    QCOMPARE(chosen, (besideTheProgram ? program : user) + "/pvq-rorir.ini");
    // The probe leaves nothing behind.
    QCOMPARE(QDir(dir.filePath("program")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
  }

  // A program that never chose a settings file, as every test and
  // benchmark, keeps them in its own temporary folder.
  void unchosenSettingsAreTheProcesss() {
    pvq::useSettingsFile(QString());
    const QString file = pvq::settingsFile();
    QVERIFY(file.startsWith(QDir::tempPath()));
    QVERIFY(
        !file.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    {
      const auto settings = pvq::openSettings();
      settings->setValue("k", 1);
    }
    QCOMPARE(pvq::openSettings()->value("k").toInt(), 1);
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  int failed = 0;
  {
    WindowLayoutTest layout;
    failed |= QTest::qExec(&layout, argc, argv);
  }
  {
    WindowPlacementTest placement;
    failed |= QTest::qExec(&placement, argc, argv);
  }
  return failed;
}

#include "window_layout_test.moc"
