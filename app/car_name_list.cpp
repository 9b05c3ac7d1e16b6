// SPDX-License-Identifier: MIT
#include "app/car_name_list.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QListView>
#include <QStringListModel>
#include <QThreadPool>
#include <QTimer>

#include "store/car_paths.h"

namespace pvq {

namespace {

// A folder changes in bursts (a save writes a temporary file, then renames
// it); one read follows once it is quiet.
constexpr int kSettleMs = 150;

}  // namespace

CarNameList::CarNameList(QString folder, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      model_(new QStringListModel(this)),
      watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this)),
      alive_(std::make_shared<bool>(true)) {
  // Single shot, and start() on a running timer restarts it. A burst of changes therefore ends in
  // one read, kSettleMs after the last change.
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMs);
  connect(settle_, &QTimer::timeout, this, &CarNameList::read);
  // qOverload<> picks the argument-free start(), so each change pushes the pending read back by
  // the full interval.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
  // The folder is watched before the first read, so a change made while that read runs still
  // schedules another.
  watch();
  read();
}

// A read still running holds its own copy of alive_; once this is false, its queued result is
// dropped instead of reaching a destroyed list.
CarNameList::~CarNameList() { *alive_ = false; }

void CarNameList::watch() {
  // An empty directories() list means nothing is watched yet: the folder is added only once, and
  // only when it exists. If adding fails, the list stays empty and refresh() tries again.
  if (watcher_->directories().isEmpty() && QFileInfo(folder_).isDir()) watcher_->addPath(folder_);
}

void CarNameList::refresh() {
  // A watched folder already reports its changes, so a focus-in then does nothing.
  if (!watcher_->directories().isEmpty()) return;
  watch();
  read();
}

void CarNameList::refreshOnFocusOf(QWidget* box) { box->installEventFilter(this); }

bool CarNameList::eventFilter(QObject* watched, QEvent* event) {
  // The base filter returns false, so the box still takes the focus as usual.
  if (event->type() == QEvent::FocusIn) refresh();
  return QObject::eventFilter(watched, event);
}

QCompleter* CarNameList::makeCompleter(QObject* parent) const {
  auto* completer = new QCompleter(model_, parent);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  completer->setMaxVisibleItems(12);
  // Every name is one line: the list need not measure thousands of them.
  auto* popup = new QListView;
  popup->setUniformItemSizes(true);
  popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
  popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  popup->setSelectionBehavior(QAbstractItemView::SelectRows);
  popup->setSelectionMode(QAbstractItemView::SingleSelection);
  completer->setPopup(popup);
  return completer;
}

QStringList CarNameList::names() const { return model_->stringList(); }

QStringList CarNameList::readFolder(const QString& folder) {
  const QLatin1String extension(kCarFileExtension);
  QStringList names;
  QDirIterator entries(folder, QDir::Files | QDir::Hidden);
  while (entries.hasNext()) {
    const QString fileName = entries.nextFileInfo().fileName();
    // A name that is only the extension is skipped, as are folders, since only files are listed;
    // hidden files count.
    if (fileName.size() <= extension.size() || !fileName.endsWith(extension, Qt::CaseInsensitive))
      continue;
    const QString name = fileName.chopped(extension.size());
    // Only names for which carNameProblem gives no reason are offered.
    if (carNameProblem(name).isEmpty()) names << name;
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

void CarNameList::read() {
  // Only one read runs at a time. A request during it is remembered and run once the result is
  // taken, so the last change is never missed.
  if (reading_) {
    readAgain_ = true;
    return;
  }
  reading_ = true;
  // The result comes back to the application's thread, where only a list
  // that still exists takes it.
  QThreadPool::globalInstance()->start([folder = folder_, alive = alive_, self = this] {
    QStringList names = readFolder(folder);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, self, names = std::move(names)] {
          if (*alive) self->take(names);
        },
        Qt::QueuedConnection);
  });
}

void CarNameList::take(const QStringList& names) {
  reading_ = false;
  // An equal list is not set again, so the model is not reset by a read that found no change.
  if (names != model_->stringList()) model_->setStringList(names);
  emit namesRead();
  // The remembered request runs now, after this read has finished.
  if (readAgain_) {
    readAgain_ = false;
    read();
  }
}

}  // namespace pvq
