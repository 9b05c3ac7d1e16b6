#include <QApplication>
#include <QProcessEnvironment>

#include "car_paths.h"
#include "car_store.h"
#include "frm_pvq.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("PVQ Rorir"));
  pvq::CarStore store(pvq::hostDataDirectory(QProcessEnvironment::systemEnvironment()));
  frmPVQ window(std::move(store));
  window.show();
  return QApplication::exec();
}
