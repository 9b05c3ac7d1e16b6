// SPDX-License-Identifier: MIT
#include "app/window_layout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/window_placement.h"

namespace pvq {

// Its size now is placedSize_, the size every control's placed geometry belongs to.
WindowLayout::WindowLayout(QWidget* window)
    : QObject(window), window_(window), placedSize_(window->size()) {
  window->installEventFilter(this);
}

void WindowLayout::add(QWidget* control, Rule rule) {
  // The control's geometry now is taken as its place at placedSize_.
  placed_.push_back({control, rule, control->geometry()});
}

void WindowLayout::fitToScreen(QScreen* screen) {
  if (!screen) screen = window_->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = assumedFrameMargins();
  const QSize size = fitSize(placedSize_, area, frame);
  // On a small screen the fitted size, and so the minimum, is below placedSize_; only then do the
  // widths shrink and the narrow rules act.
  window_->setMinimumSize(size);
  window_->setGeometry(centred(size, area, frame));
}

bool WindowLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) arrange();
  return QObject::eventFilter(watched, event);
}

void WindowLayout::arrange() {
  const int dw = window_->width() - placedSize_.width();
  const int dh = window_->height() - placedSize_.height();
  // Nonzero only when the window is narrower than placed: 624 wide against a placed 680 gives -56,
  // while 780 gives 0.
  const int narrower = std::min(dw, 0);
  for (const Placed& p : placed_) {
    // Starting from the placed geometry keeps resizes from adding up: placed 401 by 337 in 680 by
    // 393, a control that grows is 511 by 524 at 790 by 580.
    QRect g = p.geometry;
    switch (p.rule) {
      case Rule::kGrow:
        g.setSize(QSize(g.width() + dw, g.height() + dh));
        break;
      case Rule::kGrowWidth:
        g.setWidth(g.width() + dw);
        break;
      case Rule::kMoveRight:
        g.translate(dw, 0);
        break;
      case Rule::kShrinkWidth:
        g.setWidth(g.width() + narrower);
        break;
      case Rule::kMoveLeftWhenNarrow:
        g.translate(narrower, 0);
        break;
    }
    // A size shrunk past zero stops at zero.
    g.setSize(g.size().expandedTo(QSize(0, 0)));
    if (g != p.control->geometry()) p.control->setGeometry(g);
  }
}

}  // namespace pvq
