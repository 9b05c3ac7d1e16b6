// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "app/dialogs.h"
#include "app/earlier_versions_dialog.h"

// Answers the window's boxes from queues and records what was asked, so a
// test can drive a whole load or save without anybody at the keyboard.
class FakeDialogs : public pvq::Dialogs {
 public:
  struct Shown {
    QString text;
    QString details;
    QString tableText;  // what the table text held as the box opened
  };

  void message(const QString& text, const QString& details = {}) override {
    messages.push_back({text, details, tableText ? tableText() : QString()});
  }
  bool askYesNo(const QString& text) override {
    questions.push_back(text);
    questionDetails.push_back(QString());
    if (yesNoAnswers.empty()) return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
  }
  bool askYesNoDefaultNo(const QString& text, const QString& details) override {
    questions.push_back(text);
    questionDetails.push_back(details);
    if (yesNoAnswers.empty()) return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
  }
  UnsavedChoice askSaveDiscardCancel(const QString& text, const QString& details) override {
    questions.push_back(text);
    questionDetails.push_back(details);
    if (unsavedChoices.empty()) return UnsavedChoice::Cancel;
    const UnsavedChoice answer = unsavedChoices.front();
    unsavedChoices.pop_front();
    return answer;
  }
  QString askText(const QString& prompt, const QString& initial = {}) override {
    prompts.push_back(prompt);
    promptInitials.push_back(initial);
    if (textAnswers.empty()) return {};
    const QString answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
  }

  // The real dialog, shown without a modal loop of its own: the test reads
  // and works it in `earlierVersions`, and its choice stands when the test
  // has accepted it. Without a handler nothing is chosen.
  std::optional<QString> chooseEarlierVersion(const pvq::CarHistory& history,
                                              const QString& carName,
                                              const QString& rowSeparator) override {
    earlierVersionsAsked << carName;
    if (!earlierVersions) return std::nullopt;
    pvq::EarlierVersionsDialog dialog(history, carName, rowSeparator);
    dialog.show();
    earlierVersions(&dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenText();
  }

  std::optional<int> askNumber(const QString& prompt, int initial, int minimum,
                               int maximum) override {
    numberQuestions.push_back({prompt, initial, minimum, maximum});
    if (numberAnswers.empty()) return std::nullopt;
    const std::optional<int> answer = numberAnswers.front();
    numberAnswers.pop_front();
    return answer;
  }

  QStringList messageTexts() const {
    QStringList texts;
    for (const Shown& m : messages) texts << m.text;
    return texts;
  }

  // Reads the table text for each box; the window test fixture sets it.
  std::function<QString()> tableText;
  // Yes/No answers for both kinds of question; No when none is left.
  std::deque<bool> yesNoAnswers;
  // Cancel when none is left.
  std::deque<UnsavedChoice> unsavedChoices;
  std::deque<QString> textAnswers;
  std::vector<Shown> messages;
  QStringList questions;
  // The second line of each question, in step with `questions` (empty
  // where there was none).
  QStringList questionDetails;
  QStringList prompts;
  std::function<void(pvq::EarlierVersionsDialog*)> earlierVersions;
  QStringList earlierVersionsAsked;  // the car of each
  // The answer each text box started with, in step with `prompts`.
  QStringList promptInitials;
  struct NumberQuestion {
    QString prompt;
    int initial, minimum, maximum;
  };
  std::vector<NumberQuestion> numberQuestions;
  // Nothing is a cancel; a cancel when none is left.
  std::deque<std::optional<int>> numberAnswers;
};
