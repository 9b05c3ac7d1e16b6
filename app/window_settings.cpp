#include "app/window_settings.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/app_settings.h"
#include "app/window_placement.h"

namespace pvq::WindowSettings {

namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kMaximised = QStringLiteral("window/maximised");

QMargins frameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (handle && handle->isVisible() && !handle->frameMargins().isNull())
    return handle->frameMargins();
  return assumedFrameMargins();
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
}

void restore(QWidget& window) {
  const auto settings = openSettings();
  const QRect remembered = settings->value(kGeometry).toRect();
  if (remembered.isValid()) {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect fallback = primary ? primary->availableGeometry() : remembered;
    window.setGeometry(
        restoredGeometry(remembered, window.minimumSize(), areas, fallback, frameMargins(window)));
  }
  if (settings->value(kMaximised, false).toBool())
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace pvq::WindowSettings
