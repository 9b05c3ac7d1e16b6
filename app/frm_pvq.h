// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialogs.h"
#include "store/car_store.h"
#include "table/column_table.h"

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace pvq {
class CarNameList;
class FindBar;
class TableHighlighter;
class TableTextEdit;
}  // namespace pvq

// The one window: the car bar, the table text, the colour and neighbourhood
// lists, Generate File and the row separator. It owns all of the program's
// state; each handler reads its inputs from the controls when it runs and
// writes its results straight back into them.
class frmPVQ : public QWidget {
  Q_OBJECT

 public:
  explicit frmPVQ(pvq::CarStore store, std::unique_ptr<pvq::Dialogs> dialogs = {},
                  QWidget* parent = nullptr);
  ~frmPVQ() override;

  // Controls, named as the people who use the tool know them.
  QGroupBox* Frame4;
  QLineEdit* txtCar;
  QPushButton* cmdLoad;
  QPushButton* cmdSave;
  QGroupBox* Frame3;
  pvq::TableTextEdit* txtPVQ;
  QGroupBox* Frame2;
  QLineEdit* txtColor;
  QPushButton* cmdColor;
  QListWidget* lstCOlors;
  QGroupBox* Frame1;
  QLabel* Label1;
  QLineEdit* txtPrefix;
  QLineEdit* txtNeighbor;
  QPushButton* cmdAdd;
  QListWidget* lstNeighbors;
  QPushButton* cmdWrite;
  QLineEdit* Text3;

  // The car's rows, kept out of sight.
  pvq::ColumnTable List1;
  // 1 once the user has edited the car name since the last load.
  qint16 carNameChanged = 0;

  // Cuts the table text into List1. Returns false, with the reason, when
  // the parse fails; the caret is placed as the parse leaves it.
  bool listboxfiller(QString* error);

  // The table text's context menu: the box's own, then the car's earlier
  // versions. The caller owns it.
  QMenu* tableTextMenu();
  // Lets the user pick one of the car's kept versions and puts it in the
  // table text; the car file is untouched until a save.
  void showEarlierVersions();

  // Finds text in the table text (Ctrl+F, F3).
  pvq::FindBar* findBar = nullptr;
  // Asks for a row and puts the caret at its start (Ctrl+G).
  void goToRow();
  // Removes the colour selected in `list` (lstCOlors or lstNeighbors)
  // together with its neighbourhood code.
  void removeSelectedColour(QListWidget* list);
  // Long lines of the table text wrap at the box's width, or scroll.
  void setWrapLongLines(bool wrap);

  // Whether the table text differs from the car file's bytes as the last
  // load put them in the box or the last save wrote them (before any load:
  // whether it holds anything).
  bool hasUnsavedText() const;

 protected:
  // Closing with unsaved text asks whether to save it, throw it away (it is
  // kept among the car's earlier versions) or stay.
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void cmdLoad_Click();
  void cmdSave_Click();
  void cmdColor_Click();
  void cmdAdd_Click();
  void lstNeighbors_Click();
  void cmdWrite_Click();
  void txtCar_Change();
  void txtPVQ_ContextMenu(const QPoint& position);

 private:
  void buildControls();
  // Save's work after its question; true when the car file was written.
  bool saveCar();
  // Whether the window may close: nothing unsaved, or the user saved it or
  // let it go.
  bool mayClose();
  // Keeps the table text in the history of the car it belongs to, as text
  // that was never saved, before it is thrown away. Silent: the text goes
  // anyway.
  void keepUnsavedText();
  // What Undo and Redo of a Generate File show besides the text.
  void generateStepShown(bool inEffect, qsizetype appendedFrom);
  // What makes the window quick to work in, each in a file of its own:
  // keys (frm_pvq_keys.cpp), tooltips (frm_pvq_tips.cpp), find, go to row
  // and where the caret is (frm_pvq_navigation.cpp), the layout as the
  // window grows (frm_pvq_layout.cpp), the car names offered
  // (frm_pvq_car_names.cpp).
  void buildKeys();
  void buildTips();
  void buildNavigation();
  void buildLayout();
  void buildCarNames();
  // Find, go to row and wrapping in the table text's context menu.
  void addTableTextActions(QMenu* menu);
  // The load itself; a version the history could not keep is reported
  // only once it has ended.
  void loadCar(QString* historyProblem);
  // listboxfiller on `text`, which the table text box holds.
  bool listboxfiller(std::string_view text, QString* error);
  void selectNeighbour(int row);
  // The row separator as car-file bytes; nothing when Text3 holds a
  // character car files cannot store (`error` says which).
  std::optional<std::string> rowSeparator(QString* error) const;

  // The last load's failure, while the table may hold rows of another text
  // than the one in the box; nothing before any load and after one that
  // succeeded.
  struct FailedLoad {
    QString carName;
    QString reason;
  };
  std::optional<FailedLoad> failedLoad_;
  // The car file as the last load read it, or the last save wrote it: a
  // save asks before it replaces a file another program changed since.
  std::optional<pvq::CarFileStamp> carFileSeen_;

  // The car of the last load, failed or not; nothing before any load.
  std::optional<QString> loadedCar_;
  // The car-file bytes the table text matched when it was last loaded or
  // saved: the baseline of hasUnsavedText.
  QByteArray savedBytes_;
  // Where the rows of the Generate File being undone or redone begin in the
  // text, to be marked once the text's change is through (-1: none);
  // nothing while no such step is under way.
  std::optional<qsizetype> appendedRowsOfStep_;

  pvq::CarStore store_;
  std::unique_ptr<pvq::Dialogs> dialogs_;
  // Colours txtPVQ; owned by it.
  pvq::TableHighlighter* highlighter_ = nullptr;
  pvq::CarNameList* carNames_ = nullptr;
};
