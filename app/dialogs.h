#pragma once

#include <QString>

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
  // An input box with an empty answer; the empty string when cancelled.
  virtual QString askText(const QString& prompt) = 0;
};

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}
  void message(const QString& text, const QString& details = {}) override;
  bool askYesNo(const QString& text) override;
  QString askText(const QString& prompt) override;

 private:
  QWidget* parent_;
};

// Every box carries the application's title as its caption.
inline const QString kApplicationTitle = QStringLiteral("PVQ Rorir");

}  // namespace pvq
