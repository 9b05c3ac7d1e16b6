// SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace pvq {

// Where the program keeps what it remembers between starts (the window's
// place, the prefix, the table text's wrapping): one INI file.
//
// The program chooses the file once, in main(). A process that never
// chooses one (a test, a benchmark) keeps its settings in a file of its
// own in a temporary folder, removed when it ends, so that nothing but the
// program itself ever reads or writes the user's settings.
void useSettingsFile(const QString& path);
QString settingsFile();
std::unique_ptr<QSettings> openSettings();

// The settings file of the program on this host. `portable`: the Windows
// zip, which keeps its settings in "pvq-rorir.ini" in `programFolder` when
// a file can be made there, so that the unzipped folder carries them along
// and leaves nothing behind. Otherwise, and when that folder is read-only,
// the file is in `userFolder`, the user's own configuration folder for the
// program.
QString chooseSettingsFile(const QString& programFolder, const QString& userFolder, bool portable);

}  // namespace pvq
