// SPDX-License-Identifier: MIT
#include "app/app_settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace pvq {

namespace {

constexpr char kFileName[] = "pvq-rorir.ini";

QString& chosenFile() {
  static QString file;
  return file;
}

QString processOwnFile() {
  static QTemporaryDir folder;
  return folder.isValid() ? folder.filePath(QLatin1String(kFileName)) : QString();
}

// Whether a file can be made in `folder`: on Windows the folder's
// attributes do not say, so a file is made and removed at once.
bool canMakeFileIn(const QString& folder) {
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("pvq-rorir-XXXXXX.tmp")));
  return probe.open();
}

}  // namespace

void useSettingsFile(const QString& path) { chosenFile() = path; }

QString settingsFile() {
  const QString& chosen = chosenFile();
  return chosen.isEmpty() ? processOwnFile() : chosen;
}

std::unique_ptr<QSettings> openSettings() {
  return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
}

QString chooseSettingsFile(const QString& programFolder, const QString& userFolder, bool portable) {
  if (portable && canMakeFileIn(programFolder))
    return QDir(programFolder).filePath(QLatin1String(kFileName));
  return QDir(userFolder).filePath(QLatin1String(kFileName));
}

}  // namespace pvq
