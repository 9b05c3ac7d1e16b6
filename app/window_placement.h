// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

namespace pvq {

// Where the window goes on the screens it has. Rectangles are the client
// area's, in the desktop's coordinates; `frame` is what the window system
// draws around it (title bar and borders), and screen areas are the parts
// of screens that task bars and panels leave free.

// Frame margins to reckon with before the window system has drawn a
// frame: a little more than the usual title bar and borders, so that a
// window fitted with them is never larger than the screen.
QMargins assumedFrameMargins();

// `wanted`, made smaller where the area cannot hold it with its frame.
QSize fitSize(QSize wanted, const QRect& area, const QMargins& frame);

// A window of `client` size, frame included, centred in `area`; its top
// left never leaves the area.
QRect centred(QSize client, const QRect& area, const QMargins& frame);

// The area showing the title bar of a window at `client`, which is how it
// is moved; nothing when no area shows enough of it to take hold of.
std::optional<QRect> areaHoldingTitleBar(const QRect& client, const QMargins& frame,
                                         const QList<QRect>& areas);

// Where a window remembered at `remembered` opens now: there, no smaller
// than `minimum`, when the area showing its title bar holds it; made as
// large as that area allows and moved into it when it does not; or, when
// no screen shows its title bar any more (a screen unplugged, the desktop
// made smaller), at that size centred in `fallback`.
QRect restoredGeometry(const QRect& remembered, QSize minimum, const QList<QRect>& areas,
                       const QRect& fallback, const QMargins& frame);

}  // namespace pvq
