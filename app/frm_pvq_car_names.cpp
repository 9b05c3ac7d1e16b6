// SPDX-License-Identifier: MIT
// The names of the data folder's car files, offered in the car name box.
#include <QCompleter>
#include <QLineEdit>

#include "app/car_name_list.h"
#include "app/frm_pvq.h"

void frmPVQ::buildCarNames() {
  carNames_ = new pvq::CarNameList(store_.dataDirectory(), this);
  QCompleter* completer = carNames_->makeCompleter(txtCar);
  txtCar->setCompleter(completer);
  // A name taken from the list replaces the text as typing would: it is a
  // change of the car name all the same.
  connect(completer, qOverload<const QString&>(&QCompleter::highlighted), this,
          &frmPVQ::txtCar_Change);
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
          &frmPVQ::txtCar_Change);
  // A data folder made while the window is open is read once it is there.
  carNames_->refreshOnFocusOf(txtCar);
}
