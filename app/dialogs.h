// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

#include "store/version_history.h"

class QWidget;

namespace pvq {

// The window's modal boxes. Tests answer them through a fake; the program
// uses QtDialogs.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A box with an OK button. `details` (the reason behind a failure), when
  // given, is the box's second line.
  virtual void message(const QString& text, const QString& details = {}) = 0;
  // A box with Yes and No, Yes the default; true for Yes.
  virtual bool askYesNo(const QString& text) = 0;
  // A question whose safe answer is No: No is the default button, so Enter
  // and Escape both leave things as they are. `details` is the box's second
  // line. True for Yes.
  virtual bool askYesNoDefaultNo(const QString& text, const QString& details) = 0;
  // What to do with work that would be lost: Save, Discard or Cancel
  // (Escape). `details` is the box's second line.
  enum class UnsavedChoice { Save, Discard, Cancel };
  virtual UnsavedChoice askSaveDiscardCancel(const QString& text, const QString& details) = 0;
  // An input box whose answer starts as `initial`, selected, so that typing
  // replaces it and Enter keeps it; the empty string when cancelled.
  virtual QString askText(const QString& prompt, const QString& initial = {}) = 0;
  // An input box for a whole number from `minimum` to `maximum`, starting
  // at `initial`; nothing when cancelled.
  virtual std::optional<int> askNumber(const QString& prompt, int initial, int minimum,
                                       int maximum) = 0;
  // The car's kept versions to pick one from (EarlierVersionsDialog), with
  // the rows counted and coloured by `rowSeparator` (real CR and LF): the
  // text of the version put in the text box, or nothing when none was.
  virtual std::optional<QString> chooseEarlierVersion(const CarHistory& history,
                                                      const QString& carName,
                                                      const QString& rowSeparator) = 0;
};

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}
  void message(const QString& text, const QString& details = {}) override;
  bool askYesNo(const QString& text) override;
  bool askYesNoDefaultNo(const QString& text, const QString& details) override;
  UnsavedChoice askSaveDiscardCancel(const QString& text, const QString& details) override;
  QString askText(const QString& prompt, const QString& initial = {}) override;
  std::optional<int> askNumber(const QString& prompt, int initial, int minimum,
                               int maximum) override;
  std::optional<QString> chooseEarlierVersion(const CarHistory& history, const QString& carName,
                                              const QString& rowSeparator) override;

 private:
  QWidget* parent_;
};

// Every box carries the application's title as its caption.
inline const QString kApplicationTitle = QStringLiteral("PVQ Rorir");

}  // namespace pvq
