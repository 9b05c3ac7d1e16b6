// SPDX-License-Identifier: MIT
// Unsaved work: what counts as unsaved, what a close asks, and what is kept
// of text that is about to go.
#include <QCloseEvent>
#include <QLineEdit>

#include "app/frm_pvq.h"
#include "app/frm_pvq_texts.h"
#include "app/table_text_edit.h"
#include "app/window_settings.h"
#include "codepage/code_page.h"

using namespace pvq::window_texts;

bool frmPVQ::hasUnsavedText() const {
  const QString text = txtPVQ->tableText();
  std::string bytes;
  // Text the code page cannot hold was never in a car file.
  if (!pvq::encodeCodePage(text, &bytes)) return true;
  return std::string_view(bytes) !=
         std::string_view(savedBytes_.constData(), static_cast<std::size_t>(savedBytes_.size()));
}

void frmPVQ::keepUnsavedText() {
  // The text is the last load's car's; before any load, the car named in
  // the box is the one it is meant for.
  const QString carName = loadedCar_.value_or(txtCar->text());
  const std::string bytes = pvq::encodeCodePageReplacing(txtPVQ->tableText());
  store_.keepVersion(carName, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                     pvq::VersionKind::Unsaved, nullptr);
}

void frmPVQ::closeEvent(QCloseEvent* event) {
  if (!mayClose()) return event->ignore();
  // Where the window stood, for the next start.
  pvq::WindowSettings::remember(*this);
  event->accept();
}

bool frmPVQ::mayClose() {
  if (!hasUnsavedText()) return true;
  switch (dialogs_->askSaveDiscardCancel(kUnsavedOnClose, kUnsavedOnCloseDetails)) {
    case pvq::Dialogs::UnsavedChoice::Save:
      return saveCar();
    case pvq::Dialogs::UnsavedChoice::Discard:
      keepUnsavedText();
      return true;
    case pvq::Dialogs::UnsavedChoice::Cancel:
      break;
  }
  return false;
}
