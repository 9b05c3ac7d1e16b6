// SPDX-License-Identifier: MIT
// The window icon is drawn from the SVG at build time and compiled into the
// program as PNG files. Had a size failed to draw, QIcon would stay silent
// and the window would simply show no icon, so the icon is looked at here.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>

#include "app/app_icon.h"

class AppIconTest : public QObject {
  Q_OBJECT

 private slots:
  void holdsEverySizeWithoutAPlugin() {
    const QIcon icon = pvq::appIcon();
    // Pixmap sizes exist only for an icon made of images: one that needs
    // the SVG plugin would list none.
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
      QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
  }

  void drawsTheCar_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("16 pixels, the title bar") << 16;
    QTest::newRow("64 pixels") << 64;
    QTest::newRow("256 pixels, large icons") << 256;
  }
  void drawsTheCar() {
    QFETCH(int, side);
    const QImage image = pvq::appIcon().pixmap(QSize(side, side)).toImage();
    QCOMPARE(image.size(), QSize(side, side));
    int painted = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (qAlpha(pixel) == 255) {
          ++painted;
          colours.insert(pixel);
        }
      }
    }
    // The car covers about a third of the square, in four paint stripes.
    QVERIFY2(painted > side * side / 5, qPrintable(QString::number(painted)));
    QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
  }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
