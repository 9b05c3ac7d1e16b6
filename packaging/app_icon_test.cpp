// The window icon is an SVG compiled into the program. Without the SVG
// plugins, or with a drawing Qt cannot render, QIcon stays silent and the
// window simply shows no icon, so the icon is rendered here and looked at.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

class AppIconTest : public QObject {
  Q_OBJECT

 private slots:
  void rendersFromTheResource() {
    QVERIFY(QFile::exists(QStringLiteral(":/icons/pvq-rorir.svg")));
    const QIcon icon(QStringLiteral(":/icons/pvq-rorir.svg"));
    QVERIFY(!icon.isNull());

    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(64, 64));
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
    QVERIFY2(painted > 64 * 64 / 5, qPrintable(QString::number(painted)));
    QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
  }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
