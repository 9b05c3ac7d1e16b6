// SPDX-License-Identifier: MIT
#include "app/remembered_prefix.h"

#include "app/app_settings.h"

namespace pvq {

namespace {
const QString kPrefix = QStringLiteral("neighbourhood/prefix");
}

// An absent key gives an empty string, which the prompt then starts from.
QString rememberedPrefix() { return openSettings()->value(kPrefix).toString(); }

void rememberPrefix(const QString& prefix) {
  if (!prefix.isEmpty()) openSettings()->setValue(kPrefix, prefix);
}

}  // namespace pvq
