// SPDX-License-Identifier: MIT
// A window on a screen too small for it: 1280 x 1024 pixels at a scale
// factor of 2 (192 dots per inch, as Windows sets it at 200 %), a desktop
// of 640 x 512. It opens whole on the screen, the table text's frame
// giving up the width that is missing.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/frm_pvq.h"
#include "app/table_text_edit.h"
#include "app/testing/fake_dialogs.h"

class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWholeOnTheScreen() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    frmPVQ window(pvq::CarStore(data.path()), std::make_unique<FakeDialogs>());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QScreen* screen = window.screen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    QCOMPARE(screen->geometry(), QRect(0, 0, 640, 512));
    QVERIFY2(screen->availableGeometry().contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));
    // The height fits; the width is what the screen leaves.
    QCOMPARE(window.height(), 393);
    QVERIFY(window.width() < 680);
    QCOMPARE(window.minimumSize(), window.size());

    // The table text's frame gives up what is missing; the controls to its
    // right keep their place beside it and their size, inside the window.
    const int missing = 680 - window.width();
    QCOMPARE(window.Frame3->geometry(), QRect(0, 48, 401 - missing, 337));
    QCOMPARE(window.txtPVQ->geometry(), QRect(8, 16, 385 - missing, 313));
    QCOMPARE(window.Frame2->geometry(), QRect(408 - missing, 0, 129, 193));
    QCOMPARE(window.Frame1->geometry(), QRect(544 - missing, 0, 129, 193));
    QCOMPARE(window.cmdWrite->geometry(), QRect(408 - missing, 200, 265, 33));
    QCOMPARE(window.Text3->geometry(), QRect(408 - missing, 240, 57, 25));
    QVERIFY(window.rect().contains(window.Frame1->geometry()));
    // The car bar keeps Load and Save whole beside the car name.
    QCOMPARE(window.Frame4->width(), window.Frame3->width());
    QCOMPARE(window.cmdSave->geometry(), QRect(320 - missing, 16, 73, 17));
    QVERIFY(window.txtCar->geometry().right() < window.cmdLoad->geometry().left());

    // On a larger screen it still grows.
    window.resize(640, 480);
    QTRY_COMPARE(window.Frame3->height(), 337 + 480 - 393);
  }
};

int main(int argc, char* argv[]) {
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  QFile config(dir.filePath("screen.json"));
  if (!config.open(QIODevice::WriteOnly) ||
      config.write(R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0,
                   "y": 0, "width": 1280, "height": 1024, "logicalDpi": 192,
                   "logicalBaseDpi": 96, "dpr": 1.0}]})") < 0)
    return 1;
  config.close();
  // By a name of its own: the platform's arguments are parted at colons,
  // which a Windows path has after its drive.
  const QString workingFolder = QDir::currentPath();
  if (!QDir::setCurrent(dir.path())) return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
  QApplication app(argc, argv);
  QDir::setCurrent(workingFolder);
  WindowFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_fit_test.moc"
