// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/app_settings.h"
#include "app/frm_pvq.h"
#include "app/table_text_edit.h"
#include "app/testing/fake_dialogs.h"

// A shown window on a temporary data folder, with its boxes answered by
// FakeDialogs, and the few gestures the window tests drive it with.
// Holds no slots of its own, so it needs no meta-object.
class WindowTestFixture : public QObject {
 protected:
  std::unique_ptr<QTemporaryDir> dataDir_;
  // The version history lies apart from the data folder, as the user's does.
  std::unique_ptr<QTemporaryDir> historyDir_;
  QString historyRoot_;
  std::unique_ptr<frmPVQ> window_;
  FakeDialogs* dialogs_ = nullptr;
  // The settings of one test, kept while the window is closed and started
  // again, gone with the test.
  std::unique_ptr<QTemporaryDir> settingsDir_;

  pvq::CarStore store() const {
    return pvq::CarStore(dataDir_->path(), pvq::VersionHistory(historyRoot_));
  }
  QString carFile(const QString& name) const { return store().carFilePath(name); }
  QString backupFile(const QString& name) const { return store().backupFilePath(name); }

  // Active, not only exposed, so that focus can be checked. The helpers
  // return false instead of checking themselves, since a failed check only
  // returns from the helper: call them as QVERIFY(startWindow()).
  // A history that cannot be written has its root under a regular file.
  [[nodiscard]] bool startWindow(bool historyWritable = true) {
    dataDir_ = std::make_unique<QTemporaryDir>();
    historyDir_ = std::make_unique<QTemporaryDir>();
    if (!dataDir_->isValid() || !historyDir_->isValid()) return false;
    historyRoot_ = historyDir_->path() + QStringLiteral("/history");
    if (!historyWritable) {
      if (!writeAll(historyDir_->path() + QStringLiteral("/file"), "x")) return false;
      historyRoot_ = historyDir_->path() + QStringLiteral("/file/history");
    }
    auto dialogs = std::make_unique<FakeDialogs>();
    dialogs_ = dialogs.get();
    window_ = std::make_unique<frmPVQ>(store(), std::move(dialogs));
    dialogs_->tableText = [window = window_.get()] { return window->txtPVQ->tableText(); };
    window_->show();
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
  }
  void useOwnSettings() {
    settingsDir_ = std::make_unique<QTemporaryDir>();
    pvq::useSettingsFile(settingsDir_->filePath(QStringLiteral("settings.ini")));
  }
  void dropOwnSettings() {
    pvq::useSettingsFile(QString());
    settingsDir_.reset();
  }
  void stopWindow() {
    window_.reset();
    dataDir_.reset();
    historyDir_.reset();
  }

  // The file's bytes, or "<missing>".
  static QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  static QStringList listEntries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
  }

  [[nodiscard]] static bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
  }

  // Hands the next modal box of type Box, once it is open, to `answer`,
  // which reads what the test wants to check and closes the box. The test
  // checks after the box has gone: a check that fails inside the box's
  // event loop would leave it open and the test waiting. A box that is not
  // a Box, or that `answer` leaves open, is closed anyway.
  template <typename Box>
  void whenShown(std::function<void(Box*)> answer) {
    QTimer::singleShot(0, this, [answer] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<Box*>(modal)) answer(box);
      if (modal && QApplication::activeModalWidget() == modal) modal->close();
    });
  }
  void typeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    if (text.isEmpty())
      QTest::keyClick(box, Qt::Key_Delete);
    else if (std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u' ' && c <= u'~'; }))
      QTest::keyClicks(box, text);
    else
      box->insert(text);  // what a paste does; key clicks take printable ASCII only
  }
  // Clicks entry `index` of `list` as the mouse does.
  void clickEntry(QListWidget* list, int index) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(index)).center());
  }
  void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void load(const QString& carName, const QString& prefixAnswer) {
    typeInto(window_->txtCar, carName);
    dialogs_->textAnswers.push_back(prefixAnswer);
    click(window_->cmdLoad);
  }
  void addColour(const QString& colour) {
    typeInto(window_->txtColor, colour);
    click(window_->cmdColor);
  }
};
