// SPDX-License-Identifier: MIT
#include "store/case_match.h"

#include <QFile>

#include "codepage/code_page.h"

#ifdef Q_OS_UNIX
#include <dirent.h>

#include <memory>
#endif

namespace pvq {

QStringList namesEqualIgnoringCase(const QString& folder, const QString& fileName) {
  QStringList names;
#ifdef Q_OS_UNIX
  // Read with the system's own calls: Qt's listing would spell a name that
  // is not valid text with replacement characters, which could match.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()),
                                                &::closedir);
  if (!dir) return names;
  const QString wanted = codePageUpperCase(fileName);
  while (const dirent* entry = ::readdir(dir.get())) {
    const QByteArray encoded(entry->d_name);
    const QString name = QFile::decodeName(encoded);
    if (QFile::encodeName(name) != encoded) continue;
    if (name.size() == wanted.size() && codePageUpperCase(name) == wanted) names << name;
  }
  names.sort();
#else
  // Unused: Windows compares names ignoring case itself.
  Q_UNUSED(folder);
  Q_UNUSED(fileName);
#endif
  return names;
}

}  // namespace pvq
