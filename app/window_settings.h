// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace pvq {

// The window's size, place and maximised state, kept in the program's
// settings (app/app_settings.h) from one start to the next.
namespace WindowSettings {

// Keeps the window's state; call it as the window closes for good.
void remember(const QWidget& window);

// Puts the window where it was remembered, before it is shown: at its size
// and place (the place only while a screen still shows its title bar),
// maximised if it was. Does nothing when nothing was remembered.
void restore(QWidget& window);

}  // namespace WindowSettings

}  // namespace pvq
