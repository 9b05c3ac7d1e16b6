// SPDX-License-Identifier: MIT
#include "store/car_paths.h"

#include <cstring>

#include "store/safe_write.h"

namespace pvq {

namespace {

// The characters Windows refuses in a file name. The two separators among
// them would also let a name reach outside the data directory.
constexpr char kForbiddenCharacters[] = "/\\:*?\"<>|";

// One length check serves both files of a car.
static_assert(sizeof(kCarFileExtension) == sizeof(kBackupFileExtension),
              "the extensions must be equally long");

// Windows opens a device instead of a file for these names whatever
// extension follows; COM and LPT are reserved only with digits 1 to 9.
bool isReservedDeviceName(const QString& stem, QString* device) {
  const QString upper = stem.toUpper();
  if (upper == u"CON" || upper == u"PRN" || upper == u"AUX" || upper == u"NUL") {
    *device = upper;
    return true;
  }
  if (upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT"))) {
    const QChar digit = upper.at(3);
    if (digit >= u'1' && digit <= u'9') {
      *device = upper;
      return true;
    }
  }
  return false;
}

}  // namespace

QString carNameProblem(const QString& carName) {
  for (const QChar c : carName) {
    const char16_t code = c.unicode();
    if (code < 0x20 || code == 0x7f) {
      const QString hex = QString::number(code, 16).toUpper().rightJustified(4, u'0');
      return QStringLiteral(
                 "the car name contains the control character U+%1, which "
                 "cannot be part of a file name")
          .arg(hex);
    }
    if (code < 0x80 && std::strchr(kForbiddenCharacters, char(code))) {
      return QStringLiteral(
                 "the car name contains \"%1\", which cannot be part of a "
                 "file name")
          .arg(c);
    }
  }

  // Both extensions begin with a dot, so the part of the file name that
  // Windows compares with the device names is the car name up to its first
  // dot, without the trailing spaces that Windows ignores.
  QString stem = carName.left(carName.indexOf(u'.'));
  while (stem.endsWith(u' ')) stem.chop(1);
  QString device;
  if (isReservedDeviceName(stem, &device)) {
    return QStringLiteral("the car name \"%1\" names the Windows device %2, not a file")
        .arg(carName, device);
  }

  // Checked up front: a name that fits but leaves no room for the
  // temporary file would save once and then never again.
  const qsizetype extension = qsizetype(sizeof(kCarFileExtension)) - 1;
  const qsizetype length = fileNameLength(carName + QLatin1String(kCarFileExtension)) - extension;
  const qsizetype longest = kLongestReplaceableFileName - extension;
  if (length > longest) {
    return QStringLiteral("the car name is %1 %3 long as a file name; it may be at most %2 %3 long")
        .arg(length)
        .arg(longest)
        .arg(QLatin1String(kFileNameLengthUnit));
  }
  return {};
}

}  // namespace pvq
