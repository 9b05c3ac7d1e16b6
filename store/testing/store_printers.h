// SPDX-License-Identifier: MIT
#pragma once

// How the store's own types print in a failing check.
#include <ostream>

#include "store/safe_write.h"

namespace pvq {

inline void PrintTo(ReplaceStatus status, std::ostream* os) {
  switch (status) {
    case ReplaceStatus::kNotReplaced:
      *os << "kNotReplaced";
      return;
    case ReplaceStatus::kReplacedNotDurable:
      *os << "kReplacedNotDurable";
      return;
    case ReplaceStatus::kReplaced:
      *os << "kReplaced";
      return;
  }
  *os << "ReplaceStatus(" << int(status) << ')';
}

}  // namespace pvq
