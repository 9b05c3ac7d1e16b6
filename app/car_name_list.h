// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QCompleter;
class QFileSystemWatcher;
class QStringListModel;
class QTimer;
class QWidget;

namespace pvq {

// The names of the car files in the data folder, for a completer: every
// file whose name ends in ".pvq" in any case, without the extension, that
// names a car a load accepts. The folder is read on a worker thread, first
// at once and then after each change to it, so that nobody typing ever
// waits on a large folder.
class CarNameList : public QObject {
  Q_OBJECT

 public:
  CarNameList(QString folder, QObject* parent = nullptr);
  ~CarNameList() override;

  // A completer offering the names, ignoring case as the car file lookup
  // does; owned by the caller.
  QCompleter* makeCompleter(QObject* parent) const;

  // The names as last read, in the completer's order.
  QStringList names() const;
  // Reads the folder again unless the system tells of its changes: for a
  // folder that did not exist yet, or could not be watched.
  void refresh();
  // Refreshes each time `box` takes the focus.
  void refreshOnFocusOf(QWidget* box);

  // The names of the car files in `folder`, sorted ignoring case.
  static QStringList readFolder(const QString& folder);

 signals:
  // The names were read, or read again.
  void namesRead();

 private:
  void watch();
  void read();
  void take(const QStringList& names);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QString folder_;
  QStringListModel* model_;
  QFileSystemWatcher* watcher_;
  QTimer* settle_;
  bool reading_ = false;
  bool readAgain_ = false;
  // False once this is gone, for a read that ends after it.
  std::shared_ptr<bool> alive_;
};

}  // namespace pvq
