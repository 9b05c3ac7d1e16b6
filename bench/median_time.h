// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace pvq::bench {

// Median wall time of `action` over `repetitions` runs, in milliseconds,
// with `prepare` run untimed before each. The median, because a shared
// machine now and then stalls one run.
inline double medianMs(const std::function<void()>& prepare, const std::function<void()>& action,
                       int repetitions = 5) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    prepare();
    QElapsedTimer timer;
    timer.start();
    action();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace pvq::bench
