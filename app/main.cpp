#include <QApplication>
#include <QIcon>
#include <QProcessEnvironment>

#include "car_paths.h"
#include "car_store.h"
#include "frm_pvq.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("PVQ Rorir"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pvq-rorir.svg")));
  // Wayland shows the icon of the desktop entry this names, not the one above.
  QGuiApplication::setDesktopFileName(QStringLiteral("pvq-rorir"));
  pvq::CarStore store(pvq::hostDataDirectory(QProcessEnvironment::systemEnvironment()));
  frmPVQ window(std::move(store));
  window.show();
  return QApplication::exec();
}
