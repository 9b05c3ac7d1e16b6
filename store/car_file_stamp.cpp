// SPDX-License-Identifier: MIT
#include "store/car_file_stamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace pvq {

namespace {

// Both stamping and comparing hash through here, so a stamp's digest and a later check always use
// SHA-256 alike.
QByteArray digestOf(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Renders a stamp for a person: the size in the C locale, so it does not vary with the user's
// locale, and the stored UTC time shown as local time.
QString describe(const CarFileStamp& stamp) {
  return QStringLiteral("%1 bytes, last changed %2")
      .arg(QLocale::c().toString(stamp.size),
           stamp.modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

}  // namespace

// The size and digest come from `bytes`, but the time is whatever the file system reports for
// `path` at this call.
CarFileStamp CarFileStamp::of(const QString& path, const QByteArray& bytes) {
  return CarFileStamp{path, bytes.size(), QFileInfo(path).lastModified().toUTC(), digestOf(bytes)};
}

// A differing size settles it without hashing; only equal sizes cost a SHA-256 over `bytes`.
bool CarFileStamp::differsFrom(const QByteArray& bytes) const {
  return bytes.size() != size || digestOf(bytes) != digest;
}

// The path shown is the found stamp's, the file the save resolved just now.
QString CarFileChange::details() const {
  return QStringLiteral("\"%1\": %2, when it was loaded; now %3.")
      .arg(QDir::toNativeSeparators(found.path), describe(expected), describe(found));
}

}  // namespace pvq
