// SPDX-License-Identifier: MIT
#include "app/earlier_versions_dialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <string>
#include <string_view>
#include <utility>

#include "app/dialogs.h"
#include "app/table_highlighter.h"
#include "app/table_text_edit.h"
#include "codepage/code_page.h"
#include "table/table_parser.h"

namespace pvq {

namespace {

// Column indices of the version list; kColumnCount, being last, is the number of columns.
enum Column { kTimeColumn, kKindColumn, kSizeColumn, kRowsColumn, kColumnCount };

// A view over the array's bytes, without a copy; it is valid only while `bytes` lives unchanged.
std::string_view view(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The rows the load would cut the version into; "?" where the load could
// not read it.
QString countRows(const QByteArray& bytes, std::optional<std::string_view> separator,
                  QString* problem) {
  // countTableRows gives nothing when the text cannot be cut with this separator. The problem text
  // then becomes the row's tooltip.
  if (const auto rows = countTableRows(view(bytes), separator)) return QString::number(*rows);
  *problem = QStringLiteral("The table text cannot be read with this row separator.");
  return QStringLiteral("?");
}

// Sets the object name, used for lookups by name, and the name a screen reader says. The widget is
// handed back so it can be made inline.
template <typename Widget>
Widget* named(Widget* widget, const char* objectName, const QString& accessibleName) {
  widget->setObjectName(QLatin1String(objectName));
  widget->setAccessibleName(accessibleName);
  return widget;
}

QPushButton* button(const QString& caption, const char* objectName, QWidget* parent) {
  auto* b = named(new QPushButton(caption, parent), objectName, caption);
  // Not auto-default: a focused button does not take over Return, so Return stays with the put
  // button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

EarlierVersionsDialog::EarlierVersionsDialog(CarHistory history, const QString& carName,
                                             const QString& rowSeparator, QWidget* parent)
    : QDialog(parent), history_(std::move(history)) {
  setObjectName(QStringLiteral("EarlierVersionsDialog"));
  setWindowTitle(kApplicationTitle);
  setModal(true);

  // A label's accessible name is what a screen reader says for it: its text.
  const QString headingText =
      QStringLiteral("Versions of %1 kept by this tool, newest first:").arg(carName);
  auto* heading = named(new QLabel(headingText, this), "versionsHeading", headingText);
  // Plain text, so a car name with markup characters is shown as typed.
  heading->setTextFormat(Qt::PlainText);

  versionList_ = named(new QTreeWidget(this), "versionList", QStringLiteral("Earlier versions"));
  versionList_->setColumnCount(kColumnCount);
  versionList_->setHeaderLabels({QStringLiteral("Kept at"), QStringLiteral("Kind"),
                                 QStringLiteral("Size in bytes"), QStringLiteral("Rows")});
  versionList_->setRootIsDecorated(false);
  // Every row is one line of text, so the view need not measure each row.
  versionList_->setUniformRowHeights(true);
  versionList_->setSelectionMode(QAbstractItemView::SingleSelection);
  versionList_->setAllColumnsShowFocus(true);
  versionList_->header()->setStretchLastSection(false);
  // Each column takes its contents' width and the last is not stretched to fill the view.
  versionList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  heading->setBuddy(versionList_);

  preview_ = named(new TableTextEdit(this), "versionPreview",
                   QStringLiteral("Preview of the selected version"));
  preview_->setReadOnly(true);
  // The highlighter is parented to the preview and colours its text by the same car name and row
  // separator as the main window's.
  highlighter_ = new TableHighlighter(preview_);
  highlighter_->setCarName(carName);
  highlighter_->setRowSeparator(rowSeparator);

  const QString noteText = QStringLiteral(
      "Generate File works on the table of the last load: to generate from a version put in "
      "the text box, save it and load the car again.");
  auto* note = named(new QLabel(noteText, this), "generateNote", noteText);
  note->setWordWrap(true);

  problem_ = named(new QLabel(this), "versionProblem", QStringLiteral("Problem"));
  problem_->setWordWrap(true);
  problem_->setTextFormat(Qt::PlainText);
  // The problem text can be selected and copied with the mouse.
  problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Hidden until showProblem() gives it a text.
  problem_->hide();

  putButton_ = button(QStringLiteral("Put in the text box"), "putButton", this);
  putButton_->setDefault(true);  // Return in the list puts the selected version
  // Enabled only by showSelected(), once a version has been read.
  putButton_->setEnabled(false);
  auto* folderButton = button(QStringLiteral("Show folder"), "showFolderButton", this);
  auto* closeButton = button(QStringLiteral("Close"), "closeButton", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(putButton_);
  buttons->addWidget(folderButton);
  buttons->addStretch();
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  // The list gets two fifths of the spare height, the preview three.
  layout->addWidget(versionList_, 2);
  layout->addWidget(preview_, 3);
  layout->addWidget(note);
  layout->addWidget(problem_);
  layout->addLayout(buttons);

  setTabOrder(versionList_, preview_);
  setTabOrder(preview_, putButton_);
  setTabOrder(putButton_, folderButton);
  setTabOrder(folderButton, closeButton);

  // A change of the current row drives the preview. A double-click puts the version at once.
  connect(versionList_, &QTreeWidget::currentItemChanged, this,
          &EarlierVersionsDialog::showSelected);
  connect(versionList_, &QTreeWidget::itemDoubleClicked, this,
          &EarlierVersionsDialog::putInTextBox);
  connect(putButton_, &QPushButton::clicked, this, &EarlierVersionsDialog::putInTextBox);
  connect(folderButton, &QPushButton::clicked, this, &EarlierVersionsDialog::showFolder);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

  resize(760, 560);
  // Filled after the connections: selecting the first row already shows its preview.
  listVersions(rowSeparator);
  versionList_->setFocus();
}

void EarlierVersionsDialog::listVersions(const QString& rowSeparator) {
  QString error;
  // A failed listing or an empty history leaves the list empty and the put button disabled, with
  // the reason shown.
  if (!history_.versions(&versions_, &error)) return showProblem(error);
  if (versions_.isEmpty())
    return showProblem(QStringLiteral("No version of this car has been kept yet."));

  // A separator car files cannot hold matches no byte: the rows are then
  // counted as the load would.
  std::string separatorBytes;
  std::optional<std::string_view> separator;
  if (encodeCodePage(rowSeparator, &separatorBytes)) separator = separatorBytes;

  for (const CarVersion& version : versions_) {
    QByteArray bytes;
    QString problem;
    // Each version is read here to count its rows. One that cannot be read shows "?", with the
    // read error as its tooltip.
    const QString rows = history_.read(version.id, &bytes, &problem)
                             ? countRows(bytes, separator, &problem)
                             : QStringLiteral("?");
    auto* item = new QTreeWidgetItem(versionList_);
    // The time is shown in local time as "yyyy-MM-dd HH:mm:ss".
    item->setText(kTimeColumn,
                  version.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    item->setText(kKindColumn, versionKindText(version.kind));
    item->setText(kSizeColumn, QString::number(version.size));
    item->setText(kRowsColumn, rows);
    item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(kRowsColumn, Qt::AlignRight | Qt::AlignVCenter);
    if (!problem.isEmpty()) item->setToolTip(kRowsColumn, problem);
  }
  // Selecting the first row fires showSelected(), so a preview is shown without a click.
  versionList_->setCurrentItem(versionList_->topLevelItem(0));
}

void EarlierVersionsDialog::showSelected() {
  // The index is -1 when no row is current.
  const int index = versionList_->indexOfTopLevelItem(versionList_->currentItem());
  // Reset first, so a failed read leaves no stale text to put and the put button disabled.
  previewText_.clear();
  putButton_->setEnabled(false);
  problem_->hide();
  if (index < 0) return preview_->setTableText(QString());

  QByteArray bytes;
  QString error;
  // Rows were added in the order of versions_, so the row index is also the index there.
  if (!history_.read(versions_[index].id, &bytes, &error)) {
    preview_->setTableText(QString());
    return showProblem(error);
  }
  // Decoded with the car-file code page, so the text put in the box keeps every byte.
  previewText_ = decodeCodePage(view(bytes));
  preview_->setTableText(previewText_);
  putButton_->setEnabled(true);
}

void EarlierVersionsDialog::putInTextBox() {
  // A double-click reaches here even when no readable version is shown; the disabled button stops
  // it.
  if (!putButton_->isEnabled()) return;
  // Kept for the caller to read after exec() returns.
  chosenText_ = previewText_;
  accept();
}

void EarlierVersionsDialog::showFolder() {
  // openUrl() returns false when the folder cannot be opened. The folder is then named in native
  // form in the problem line.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(history_.folder())))
    showProblem(QStringLiteral("The folder %1 cannot be shown.")
                    .arg(QDir::toNativeSeparators(history_.folder())));
}

void EarlierVersionsDialog::showProblem(const QString& problem) {
  problem_->setText(problem);
  // The accessible name follows the text, so a screen reader says the problem itself.
  problem_->setAccessibleName(problem);
  problem_->show();
}

}  // namespace pvq
