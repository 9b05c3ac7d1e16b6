// SPDX-License-Identifier: MIT
#include "store/bounded_read.h"

#include <QFileInfo>
#include <QLocale>

#include "store/bounded_read_common.h"
#include "store/file_type.h"

namespace pvq {

// The C locale keeps the digit grouping and size units the same whatever the user's locale is.
QString tooLargeReason(qint64 size, qint64 maxBytes) {
  const QLocale c = QLocale::c();
  return QStringLiteral("it is %1 (%2 bytes), more than a car file can hold (%3 bytes)")
      .arg(c.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat), c.toString(size),
           c.toString(maxBytes));
}

// Every value other than kFollow becomes kRefuse.
AtLink forReading(AtLink atLink) {
  return atLink == AtLink::kFollow ? AtLink::kFollow : AtLink::kRefuse;
}

// Tests in the read's own order, type first and then existence and size, from a look that opens
// nothing.
QString unreadableFileReason(const QString& path, qint64 maxBytes, AtLink atLink) {
  if (QString problem = notAFileReason(path, forReading(atLink)); !problem.isEmpty())
    return problem;
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("it does not exist");
  if (info.size() > maxBytes) return tooLargeReason(info.size(), maxBytes);
  return {};
}

}  // namespace pvq
