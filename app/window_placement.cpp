// SPDX-License-Identifier: MIT
#include "app/window_placement.h"

#include <algorithm>

namespace pvq {

namespace {

// Title bar a pointer needs to take hold of.
constexpr int kGraspableWidth = 100;
constexpr int kGraspableHeight = 10;

QSize framed(QSize client, const QMargins& frame) { return client.grownBy(frame); }

}  // namespace

QMargins assumedFrameMargins() { return QMargins(8, 40, 8, 8); }

QSize fitSize(QSize wanted, const QRect& area, const QMargins& frame) {
  const QSize room = area.size().shrunkBy(frame);
  // Room is the area less the frame, at least 1 by 1: with frame 8, 40, 8, 8, a 640 by 472 area
  // has room 624 by 424, so 680 by 393 fits at 624 by 393.
  return wanted.boundedTo(room.expandedTo(QSize(1, 1)));
}

QRect centred(QSize client, const QRect& area, const QMargins& frame) {
  const QSize outer = framed(client, frame);
  // A window larger than the area starts at the area's left or top edge rather than before it.
  const int left = area.left() + std::max(0, (area.width() - outer.width()) / 2);
  const int top = area.top() + std::max(0, (area.height() - outer.height()) / 2);
  return QRect(QPoint(left + frame.left(), top + frame.top()), client);
}

std::optional<QRect> areaHoldingTitleBar(const QRect& client, const QMargins& frame,
                                         const QList<QRect>& areas) {
  // Without a frame (a test's screen) the client's top row stands in.
  const int titleHeight = std::max(frame.top(), 1);
  // The title bar is the strip just above the client area, as wide as the whole frame.
  const QRect title(client.left() - frame.left(), client.top() - titleHeight,
                    client.width() + frame.left() + frame.right(), titleHeight);
  // A window narrower than 100 counts only when its whole title bar width shows.
  const int graspable = std::min(kGraspableWidth, title.width());
  const int tall = std::min(kGraspableHeight, titleHeight);
  // The first area in the list that shows enough wins.
  for (const QRect& area : areas) {
    const QRect shown = area.intersected(title);
    if (shown.width() >= graspable && shown.height() >= tall) return area;
  }
  return std::nullopt;
}

QRect restoredGeometry(const QRect& remembered, QSize minimum, const QList<QRect>& areas,
                       const QRect& fallback, const QMargins& frame) {
  const QSize size = remembered.size().expandedTo(minimum);
  if (const std::optional<QRect> area = areaHoldingTitleBar(remembered, frame, areas)) {
    const QSize fitted = fitSize(size, *area, frame).expandedTo(minimum);
    // A window that still fits keeps its place.
    if (fitted == size) return QRect(remembered.topLeft(), size);
    // Made smaller for a smaller screen (or a larger scale): it goes where
    // the whole of it is on that screen.
    QRect placed(remembered.topLeft(), fitted);
    const QRect outer = placed.marginsAdded(frame);
    // Moves left and up only as far as the frame needs to end inside the area, then holds the top
    // left in: at 1930, 50, fitted to 1264 by 936 in the area at 1920, 0, 1280 by 984, it ends at
    // 1928, 40.
    placed.translate(std::min(0, area->right() - outer.right()),
                     std::min(0, area->bottom() - outer.bottom()));
    placed.moveTopLeft(QPoint(std::max(placed.left(), area->left() + frame.left()),
                              std::max(placed.top(), area->top() + frame.top())));
    return placed;
  }
  // Fitted to the fallback, then raised to the minimum even where that overflows it.
  return centred(fitSize(size, fallback, frame).expandedTo(minimum), fallback, frame);
}

}  // namespace pvq
