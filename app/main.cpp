#include <QApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "app/app_icon.h"
#include "app/app_settings.h"
#include "app/frm_pvq.h"
#include "app/window_settings.h"
#include "store/car_paths.h"
#include "store/car_store.h"
#include "store/file_size_signal.h"

int main(int argc, char* argv[]) {
  // First, so that no write of the program can meet the default.
  pvq::ignoreFileSizeLimitSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("PVQ Rorir"));
  QApplication::setWindowIcon(pvq::appIcon());
  // Wayland shows the icon of the desktop entry this names, not the one above.
  QGuiApplication::setDesktopFileName(QStringLiteral("pvq-rorir"));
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
  window.show();
  // Once the window has closed for good.
  QObject::connect(&app, &QCoreApplication::aboutToQuit,
                   [&window] { pvq::WindowSettings::remember(window); });
  return QApplication::exec();
}
