// SPDX-License-Identifier: MIT
// Where drive c: lies on Unix: in the compatibility prefix the user's
// Windows tools run in.
#include <QDir>

#include "store/car_paths.h"

namespace pvq {

// The mapping reads the drive from the first two characters and the
// folders from the rest, so the constant has to keep that shape.
static_assert(sizeof(kDataDirectory) > 3 && kDataDirectory[1] == ':' && kDataDirectory[2] == '\\',
              "the data directory must be an absolute path on a drive");

QString hostDataDirectory(const QProcessEnvironment& environment) {
  const QString windowsPath = QString::fromLatin1(kDataDirectory);
  QString prefix = environment.value(QStringLiteral("WINEPREFIX"));
  if (prefix.isEmpty()) {
    QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty()) home = QDir::homePath();
    prefix = home + QStringLiteral("/.wine");
  }
  const QString drive = QStringLiteral("drive_") + windowsPath.at(0).toLower();
  QString folders = windowsPath.mid(2);
  folders.replace(u'\\', u'/');
  // cleanPath drops a trailing slash the user may have put on the prefix.
  return QDir::cleanPath(prefix) + u'/' + drive + folders;
}

}  // namespace pvq
