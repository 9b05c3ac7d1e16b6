// SPDX-License-Identifier: MIT
// On Windows the data directory is the path the game uses, as it stands;
// no environment variable moves it.
#include "store/car_paths.h"

namespace pvq {

QString hostDataDirectory(const QProcessEnvironment&) {
  return QString::fromLatin1(kDataDirectory);
}

}  // namespace pvq
