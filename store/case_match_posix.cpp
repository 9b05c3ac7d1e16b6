// SPDX-License-Identifier: MIT
// Names that differ only in case are different files on Unix, so the
// folder is read to find them.
#include <dirent.h>

#include <QFile>
#include <memory>

#include "codepage/code_page.h"
#include "store/case_match.h"

namespace pvq {

QStringList namesEqualIgnoringCase(const QString& folder, const QString& fileName) {
  QStringList names;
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
  return names;
}

}  // namespace pvq
