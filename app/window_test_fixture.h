#pragma once

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "fake_dialogs.h"
#include "frm_pvq.h"

// A shown window on a temporary data folder, with its boxes answered by
// FakeDialogs, and the few gestures the window tests drive it with.
// Holds no slots of its own, so it needs no meta-object.
class WindowTestFixture : public QObject {
 protected:
  std::unique_ptr<QTemporaryDir> dataDir_;
  std::unique_ptr<frmPVQ> window_;
  FakeDialogs* dialogs_ = nullptr;

  pvq::CarStore store() const { return pvq::CarStore(dataDir_->path()); }
  QString carFile(const QString& name) const { return store().carFilePath(name); }
  QString backupFile(const QString& name) const { return store().backupFilePath(name); }

  // Active, not only exposed, so that focus can be checked.
  void startWindow() {
    dataDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dataDir_->isValid());
    auto dialogs = std::make_unique<FakeDialogs>();
    dialogs_ = dialogs.get();
    window_ = std::make_unique<frmPVQ>(store(), std::move(dialogs));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void stopWindow() {
    window_.reset();
    dataDir_.reset();
  }

  static void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
  }
  void typeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    if (text.isEmpty())
      QTest::keyClick(box, Qt::Key_Delete);
    else if (std::all_of(text.begin(), text.end(),
                         [](QChar c) { return c >= u' ' && c <= u'~'; }))
      QTest::keyClicks(box, text);
    else
      box->insert(text);  // what a paste does; key clicks take printable ASCII only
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
