// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "app/app_icon.h"
#include "app/app_settings.h"
#include "app/frm_pvq.h"
#include "app/window_settings.h"
#include "store/application_name.h"
#include "store/car_paths.h"
#include "store/car_store.h"
#include "store/file_size_signal.h"

int main(int argc, char* argv[]) {
  // First, so that no write of the program can meet the default.
  pvq::ignoreFileSizeLimitSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(pvq::kApplicationName));
  QApplication::setApplicationVersion(QStringLiteral(PVQ_VERSION));
  // --help and --version, from which the manual page is made; any other
  // option is refused before a window opens.
  QCommandLineParser options;
  options.setApplicationDescription(
      QStringLiteral("Prepares colour variants of a car in the car's table file, <car name>.pvq\n"
                     "in c:\\zod\\shop\\mtl\\. pvq-rorir-cli does the same work from a script."));
  options.addHelpOption();
  options.addVersionOption();
  options.process(app);
  QApplication::setWindowIcon(pvq::appIcon());
  // Wayland shows the icon of the desktop entry this names, not the one above.
  QGuiApplication::setDesktopFileName(QStringLiteral(PVQ_APP_ID));
  // The application's name, set above, names the history's folder.
  pvq::CarStore store(pvq::hostDataDirectory(QProcessEnvironment::systemEnvironment()),
                      pvq::VersionHistory(pvq::VersionHistory::defaultRoot()));
  // The Windows zip keeps its settings in its own folder.
#ifdef Q_OS_WIN
  constexpr bool kPortable = true;
#else
  constexpr bool kPortable = false;
#endif
  pvq::useSettingsFile(pvq::chooseSettingsFile(
      QCoreApplication::applicationDirPath(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), kPortable));
  frmPVQ window(std::move(store));
  pvq::WindowSettings::restore(window);
  // The window remembers its place itself as it closes.
  window.show();
  return QApplication::exec();
}
