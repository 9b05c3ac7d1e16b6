// SPDX-License-Identifier: MIT
#include "store/file_size_signal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace pvq {

void ignoreFileSizeLimitSignal() {
#ifdef Q_OS_UNIX
  // Signal dispositions are process-wide, so one call covers every thread.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace pvq
