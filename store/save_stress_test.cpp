// SPDX-License-Identifier: MIT
// Saves of one car by several programs at once, and saves killed at any
// moment, many times over: no text a save reported saved may be lost, no
// file may be torn, and nothing a killed save leaves may block the next.
// Each test stops by itself, after a bounded number of rounds or of
// seconds, whichever comes first, and prints what it did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "store/car_store.h"
#include "testing/qt_printers.h"

namespace pvq {
namespace {

// A writer waits this long for its turn at most; the stress must never
// make a save go on without the history.
constexpr int kWriterLockWaitMs = 30000;

// A car's text that says which save wrote it: cell 1 of the first row is
// `tag`, and the number of rows after it varies with the tag, so that
// texts differ in size and a torn file cannot pass for a whole one.
QByteArray textFor(const QByteArray& tag) {
  QByteArray text = "n" + tag + ",car,2,3,4,5,6,7,8,9,10,11\n";
  const int rows = 1 + int(qHash(tag) % 40);
  for (int r = 0; r < rows; ++r)
    text += "row" + QByteArray::number(r) + ',' + tag + ",2,3,4,5,6,7,8,9,10,11\n";
  return text;
}

// The tag a text names, for textFor() to make again; empty for none.
QByteArray tagOf(const QByteArray& text) {
  const qsizetype comma = text.indexOf(',');
  return text.startsWith('n') && comma > 1 ? text.mid(1, comma - 1) : QByteArray();
}

// Whether `bytes` are whole: exactly the text of the tag they name.
bool isWhole(const QByteArray& bytes) {
  const QByteArray tag = tagOf(bytes);
  return !tag.isEmpty() && bytes == textFor(tag);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a writer reports of each save it made.
struct Report {
  qint32 save = 0;
  qint32 historyKept = 0;
  qint64 microseconds = 0;
};

// A pipe; the end a process does not use is closed in it.
class Pipe {
 public:
  Pipe() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  bool isValid() const { return fds_[0] >= 0; }
  int read() const { return fds_[0]; }
  int write() const { return fds_[1]; }
  void closeRead() { closeEnd(0); }
  void closeWrite() { closeEnd(1); }

 private:
  void closeEnd(int end) {
    if (fds_[end] >= 0) ::close(fds_[end]);
    fds_[end] = -1;
  }
  int fds_[2];
};

bool writeRecord(int fd, const Report& report) {
  return ::write(fd, &report, sizeof report) == ssize_t(sizeof report);
}

// Every report until the writer's end closes.
std::vector<Report> readReports(int fd) {
  std::vector<Report> reports;
  Report report;
  for (;;) {
    const ssize_t n = ::read(fd, &report, sizeof report);
    if (n == ssize_t(sizeof report)) {
      reports.push_back(report);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return reports;
  }
}

// Waits for `pid` until `deadline`, then kills it; true when it exited 0.
bool finished(pid_t pid, const QElapsedTimer& clock, qint64 deadlineMs) {
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (clock.elapsed() > deadlineMs) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return false;
    }
    ::usleep(2000);
  }
}

qint64 nowMicroseconds() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

class SaveStressTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    ASSERT_TRUE(QDir(temp_.path()).mkpath("data"));
  }

  QString dataDir() const { return temp_.path() + "/data"; }
  QString historyRoot() const { return temp_.path() + "/history"; }
  CarStore store(int lockWaitMs = kWindowLockWaitMs) const {
    return CarStore(dataDir(), VersionHistory(historyRoot(), lockWaitMs));
  }

  // The bytes of every version of `car` that can be read, after checking
  // that each is whole and that nothing else stands under a version's name.
  std::vector<QByteArray> versionsOf(const QString& car) const {
    std::vector<QByteArray> all;
    const std::optional<CarHistory> history = store().carHistory(car);
    QList<CarVersion> versions;
    QString error;
    EXPECT_TRUE(history && history->versions(&versions, &error)) << error.toStdString();
    for (const CarVersion& version : versions) {
      EXPECT_EQ(version.problem, QString()) << version.id.toStdString();
      QByteArray bytes;
      EXPECT_TRUE(history->read(version.id, &bytes, &error)) << error.toStdString();
      EXPECT_TRUE(isWhole(bytes)) << "torn version " << version.id.toStdString();
      all.push_back(bytes);
    }
    return all;
  }

  // Temporary files a killed save left, in the data folder and the car's
  // history folder.
  QStringList leftovers(const QString& car) const {
    const QStringList filter{".pvq-*.tmp"};
    QStringList found;
    const QDir::Filters all = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& name : QDir(dataDir()).entryList(filter, all))
      found << dataDir() + '/' + name;
    const QString folder = store().carHistory(car)->folder();
    for (const QString& name : QDir(folder).entryList(filter, all)) found << folder + '/' + name;
    return found;
  }

  QTemporaryDir temp_;
};

// Several programs save distinct texts to one car at the same moment,
// round after round: every text a save reported saved is the car file at
// the end or a version in the history, and every file is whole.
TEST_F(SaveStressTest, SeveralWritersLoseNoSavedText) {
  constexpr int kWriters = 4;
  constexpr int kSavesEach = 3;
  constexpr int kMostRounds = 40;
  constexpr qint64 kBudgetMs = 20000;  // rounds after this are not started
  QElapsedTimer clock;
  clock.start();
  int rounds = 0;
  qint64 savesReported = 0, versionsChecked = 0, longestSaveUs = 0;

  for (; rounds < kMostRounds && (rounds < 3 || clock.elapsed() < kBudgetMs); ++rounds) {
    const QString car = QStringLiteral("car%1").arg(rounds);
    const QByteArray original = textFor("r" + QByteArray::number(rounds) + "original");
    ASSERT_TRUE(store().saveCarFile(car, original, nullptr));

    Pipe start;
    ASSERT_TRUE(start.isValid());
    std::vector<pid_t> pids;
    std::vector<std::unique_ptr<Pipe>> reports;
    for (int w = 0; w < kWriters; ++w) {
      reports.push_back(std::make_unique<Pipe>());
      ASSERT_TRUE(reports.back()->isValid());
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // All writers start when the parent closes its end of `start`.
        start.closeWrite();
        char c;
        while (::read(start.read(), &c, 1) < 0 && errno == EINTR) {
        }
        const CarStore own = store(kWriterLockWaitMs);
        for (int s = 0; s < kSavesEach; ++s) {
          const QByteArray tag = QStringLiteral("r%1w%2s%3").arg(rounds).arg(w).arg(s).toLatin1();
          const qint64 began = nowMicroseconds();
          QString error, historyProblem;
          if (!own.saveCarFile(car, textFor(tag), &error, &historyProblem)) ::_exit(3);
          const Report report{s, historyProblem.isEmpty() ? 1 : 0, nowMicroseconds() - began};
          if (!writeRecord(reports.back()->write(), report)) ::_exit(4);
        }
        ::_exit(0);
      }
      reports.back()->closeWrite();
      pids.push_back(pid);
    }
    start.closeWrite();

    std::vector<QByteArray> saved;
    for (int w = 0; w < kWriters; ++w) {
      EXPECT_TRUE(finished(pids[w], clock, clock.elapsed() + 45000)) << "writer " << w;
      for (const Report& report : readReports(reports[w]->read())) {
        EXPECT_EQ(report.historyKept, 1) << "writer " << w << " went on without the history";
        saved.push_back(
            textFor(QStringLiteral("r%1w%2s%3").arg(rounds).arg(w).arg(report.save).toLatin1()));
        longestSaveUs = std::max(longestSaveUs, report.microseconds);
      }
    }
    ASSERT_EQ(saved.size(), std::size_t(kWriters * kSavesEach)) << "round " << rounds;

    const QByteArray final = readFile(store().carFilePath(car));
    EXPECT_TRUE(isWhole(final)) << "round " << rounds;
    std::vector<QByteArray> kept = versionsOf(car);
    versionsChecked += qint64(kept.size());
    kept.push_back(final);
    for (const QByteArray& text : saved) {
      EXPECT_NE(std::find(kept.begin(), kept.end(), text), kept.end())
          << "round " << rounds << ": the saved text " << tagOf(text).toStdString() << " is lost";
    }
    savesReported += qint64(saved.size());
    if (HasFailure()) break;
  }

  std::cout << "[ figures  ] " << rounds << " rounds of " << kWriters << " writers, "
            << savesReported << " saves reported, " << versionsChecked
            << " versions checked, longest save (its wait included) " << longestSaveUs / 1000
            << " ms, " << clock.elapsed() << " ms in all\n";
  RecordProperty("rounds", rounds);
  RecordProperty("longest_save_ms", int(longestSaveUs / 1000));
}

// A program saving one car over and over is killed at a random moment,
// round after round. After each kill the car file is whole, every version
// is whole, every save the program reported is still there, and the next
// save takes the lock within the window's wait and keeps its version.
// Temporary files the kills left are removed by a save once they are old.
TEST_F(SaveStressTest, SavesKilledAnywhereLeaveNothingThatBlocksOrTears) {
  constexpr int kMostRounds = 150;
  constexpr qint64 kBudgetMs = 20000;
  const QString car = QStringLiteral("killed");
  ASSERT_TRUE(store().saveCarFile(car, textFor("original"), nullptr));
  std::mt19937 random(std::random_device{}());
  QElapsedTimer clock;
  clock.start();
  int rounds = 0;
  qint64 savesReported = 0, versionsChecked = 0, leftoversSeen = 0, longestNextSaveMs = 0;

  for (; rounds < kMostRounds && (rounds < 5 || clock.elapsed() < kBudgetMs); ++rounds) {
    Pipe reports;
    ASSERT_TRUE(reports.isValid());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      reports.closeRead();
      const CarStore own = store(kWriterLockWaitMs);
      for (int s = 0; s < 100000; ++s) {
        const QByteArray tag = QStringLiteral("k%1s%2").arg(rounds).arg(s).toLatin1();
        QString error, historyProblem;
        if (!own.saveCarFile(car, textFor(tag), &error, &historyProblem)) ::_exit(3);
        if (!writeRecord(reports.write(), Report{s, historyProblem.isEmpty() ? 1 : 0, 0}))
          ::_exit(4);
      }
      ::_exit(0);
    }
    reports.closeWrite();
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 50000)(random));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving program ended before it was killed";

    std::vector<QByteArray> kept = versionsOf(car);
    versionsChecked += qint64(kept.size());
    const QByteArray final = readFile(store().carFilePath(car));
    EXPECT_TRUE(isWhole(final)) << "round " << rounds;
    kept.push_back(final);
    for (const Report& report : readReports(reports.read())) {
      EXPECT_EQ(report.historyKept, 1) << "round " << rounds;
      const QByteArray text =
          textFor(QStringLiteral("k%1s%2").arg(rounds).arg(report.save).toLatin1());
      EXPECT_NE(std::find(kept.begin(), kept.end(), text), kept.end())
          << "round " << rounds << ": the saved text " << tagOf(text).toStdString() << " is lost";
      ++savesReported;
    }
    leftoversSeen = std::max<qint64>(leftoversSeen, leftovers(car).size());

    // Whatever the kill left, the next save is not held up: it gets the lock
    // within the window's wait, so it keeps the file it replaces.
    QElapsedTimer next;
    next.start();
    QString error, historyProblem;
    const QByteArray after = textFor("after" + QByteArray::number(rounds));
    ASSERT_TRUE(store().saveCarFile(car, after, &error, &historyProblem)) << error.toStdString();
    EXPECT_EQ(historyProblem, QString()) << "round " << rounds;
    longestNextSaveMs = std::max(longestNextSaveMs, next.elapsed());
    EXPECT_EQ(readFile(store().carFilePath(car)), after);
    if (HasFailure()) break;
  }

  // Once old enough, what the kills left is removed by the next save in
  // each folder: the car file's and the history's.
  const QStringList left = leftovers(car);
  const timespec old[2] = {{std::time(nullptr) - 11 * 60, 0}, {std::time(nullptr) - 11 * 60, 0}};
  for (const QString& path : left)
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
  ASSERT_TRUE(store().saveCarFile(car, textFor("last"), nullptr));
  EXPECT_EQ(leftovers(car), QStringList());

  std::cout << "[ figures  ] " << rounds << " saving programs killed, " << savesReported
            << " saves reported, " << versionsChecked << " versions checked, at most "
            << leftoversSeen << " temporary files left at once (" << left.size()
            << " at the end), longest save after a kill " << longestNextSaveMs << " ms, "
            << clock.elapsed() << " ms in all\n";
  RecordProperty("rounds", rounds);
}

}  // namespace
}  // namespace pvq
