// SPDX-License-Identifier: MIT
#include "app/window_settings.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include "app/app_settings.h"
#include "app/window_placement.h"

namespace pvq::WindowSettings {

namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kMaximised = QStringLiteral("window/maximised");
// The frame the window system drew: where the title bar was, which the
// client area's place alone does not say.
const QString kFrame = QStringLiteral("window/frame");

QMargins frameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

QVariantList asList(const QMargins& m) { return {m.left(), m.top(), m.right(), m.bottom()}; }

QMargins rememberedFrame(const QVariant& value) {
  const QVariantList list = value.toList();
  if (list.size() != 4) return assumedFrameMargins();
  const QMargins frame(list[0].toInt(), list[1].toInt(), list[2].toInt(), list[3].toInt());
  return frame.isNull() ? assumedFrameMargins() : frame;
}

}  // namespace

void remember(const QWidget& window) {
  // The size and place it goes back to from maximised.
  const bool maximised = window.isMaximized();
  const QRect normal =
      maximised || window.isFullScreen() ? window.normalGeometry() : window.geometry();
  const auto settings = openSettings();
  if (normal.isValid()) settings->setValue(kGeometry, normal);
  settings->setValue(kMaximised, maximised);
  const QMargins frame = frameMargins(window);
  if (!frame.isNull()) settings->setValue(kFrame, asList(frame));
}

void restore(QWidget& window) {
  const auto settings = openSettings();
  const QRect remembered = settings->value(kGeometry).toRect();
  const bool maximised = settings->value(kMaximised, false).toBool();
  if (remembered.isValid()) {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect fallback = primary ? primary->availableGeometry() : remembered;
    const QMargins frame = rememberedFrame(settings->value(kFrame));
    const QRect placed = restoredGeometry(remembered, window.minimumSize(), areas, fallback, frame);
    if (maximised) {
      // What it goes back to from maximised.
      window.setGeometry(placed);
    } else {
      // Placed by its frame, as the window system places windows: a frame
      // of another size than the one remembered then moves only the
      // client area, never the title bar.
      window.resize(placed.size());
      window.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
    }
  }
  if (maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace pvq::WindowSettings
