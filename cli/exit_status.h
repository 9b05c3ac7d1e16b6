// SPDX-License-Identifier: MIT
#pragma once

namespace pvq::cli {

// What the program tells a script, and nothing finer: a script branches on
// "done", "the data said no" and "the call or the disk went wrong".
enum class ExitStatus : int {
  Success = 0,
  // A check found a problem, or an operation was refused by a rule of the
  // car files (text they cannot hold, a ragged table, too many rows).
  Problem = 1,
  // The command line was wrong, or a file could not be read or written.
  Failure = 2,
};

// The more serious of two statuses, for commands that go on after a file.
constexpr ExitStatus worse(ExitStatus a, ExitStatus b) {
  return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

}  // namespace pvq::cli
