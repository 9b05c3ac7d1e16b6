// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QScreen;
class QWidget;

namespace pvq {

// Moves and sizes the window's controls as the window's size changes from
// the size they were placed for. Each control follows one rule, applied to
// the difference between the window's size and that size; at that size
// every control stands exactly where it was placed.
class WindowLayout : public QObject {
  Q_OBJECT

 public:
  enum class Rule {
    kGrow,               // takes the difference both ways
    kGrowWidth,          // takes the difference in width
    kMoveRight,          // moves with the right edge
    kShrinkWidth,        // gives up width when the window is narrower, no more
    kMoveLeftWhenNarrow  // moves left when the window is narrower, no more
  };

  // `window` now has the size its controls were placed for.
  explicit WindowLayout(QWidget* window);

  // The controls' places now are their places at that size.
  void add(QWidget* control, Rule rule);

  // Makes the window as large as that size where `screen` has room for it
  // (the window's own screen when none is given), centred on it; the
  // window can be made larger, never smaller than that.
  void fitToScreen(QScreen* screen = nullptr);

  QSize placedSize() const { return placedSize_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void arrange();

  struct Placed {
    QWidget* control;
    Rule rule;
    QRect geometry;
  };
  QWidget* window_;
  QSize placedSize_;
  std::vector<Placed> placed_;
};

}  // namespace pvq
