/*
 * Converts command-line text to car-file bytes through encodeCodePage; on the first text the code
 * page cannot store, it fills `reason` and returns nothing.
 */
#include "cli/car_bytes.h"

#include "app/code_page.h"

namespace pvq::cli {

std::optional<std::string> carBytes(const QString& text, const QString& what, QString* reason) {
  std::string bytes;
  qsizetype bad = 0;
  if (encodeCodePage(text, &bytes, &bad)) return bytes;
  *reason = unencodableReason(what, text, bad);
  return std::nullopt;
}

std::optional<std::vector<std::string>> carBytesOfEach(const QStringList& texts,
                                                       const QString& what, QString* reason) {
  std::vector<std::string> all;
  all.reserve(static_cast<std::size_t>(texts.size()));
  for (qsizetype i = 0; i < texts.size(); ++i) {
    // Entries are numbered from 1 in the reason, so a failing third entry reports "colour 3";
    // bytes already converted are dropped.
    auto bytes = carBytes(texts[i], what.arg(i + 1), reason);
    if (!bytes) return std::nullopt;
    all.push_back(std::move(*bytes));
  }
  return all;
}

}  // namespace pvq::cli
