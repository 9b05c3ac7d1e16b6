// SPDX-License-Identifier: MIT
#pragma once

// What the two halves of the bounded read, bounded_read_posix.cpp and
// bounded_read_windows.cpp, share; defined in bounded_read.cpp.
#include <QString>
#include <QtGlobal>

#include "store/file_type.h"

namespace pvq {

// "it is 40.0 MB (41,943,040 bytes), more than a car file can hold
// (33,553,408 bytes)"
QString tooLargeReason(qint64 size, qint64 maxBytes);

// A read has bytes to follow to or none: a link taken as it is is refused.
AtLink forReading(AtLink atLink);

}  // namespace pvq
