// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pvq {

// The prefix last used, kept between starts (app/app_settings.h): the
// prefix prompt of a load starts with it.
QString rememberedPrefix();
// An empty prefix (a cancelled prompt) is not remembered.
void rememberPrefix(const QString& prefix);

}  // namespace pvq
