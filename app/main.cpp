#include <QApplication>
#include <QProcessEnvironment>

#include "app/app_icon.h"
#include "app/frm_pvq.h"
#include "store/application_name.h"
#include "store/car_paths.h"
#include "store/car_store.h"
#include "store/file_size_signal.h"

int main(int argc, char* argv[]) {
  // First, so that no write of the program can meet the default.
  pvq::ignoreFileSizeLimitSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(pvq::kApplicationName));
  QApplication::setWindowIcon(pvq::appIcon());
  // Wayland shows the icon of the desktop entry this names, not the one above.
  QGuiApplication::setDesktopFileName(QStringLiteral("pvq-rorir"));
  // The application's name, set above, names the history's folder.
  pvq::CarStore store(pvq::hostDataDirectory(QProcessEnvironment::systemEnvironment()),
                      pvq::VersionHistory(pvq::VersionHistory::defaultRoot()));
  frmPVQ window(std::move(store));
  window.show();
  return QApplication::exec();
}
