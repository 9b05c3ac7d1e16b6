// SPDX-License-Identifier: MIT
#include "store/file_lock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "testing/labelled_case.h"
#include "testing/qt_printers.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace pvq {
namespace {

// Each test gets its own temporary folder, removed with the fixture. path() names an entry in it,
// ".lock" by default.
class FileLockTest : public testing::Test {
 protected:
  // Asserting here stops a test before it uses paths in a folder that was never made.
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
  QString path(const QString& name = QStringLiteral(".lock")) const {
    return temp_.path() + '/' + name;
  }
  QTemporaryDir temp_;
};

// Two holders in one program are two open files, and the second waits as
// another program would: a lock of one process only would let a window
// and its own save through at once.
TEST_F(FileLockTest, IsHeldUntilLetGoAndThenTakenByTheNext) {
  FileLock first, second;
  QString reason;
  // With a wait of 0, the single try decides.
  ASSERT_TRUE(first.lock(path(), 0, &reason)) << reason.toStdString();
  EXPECT_TRUE(first.isLocked());
  // A second open file conflicts with flock even within one process, so this waits the full 50 ms
  // and fails.
  EXPECT_FALSE(second.lock(path(), 50, &reason));
  // A failed lock leaves nothing held.
  EXPECT_FALSE(second.isLocked());
  EXPECT_EQ(reason, "another program has held it for longer than 0.05 seconds");

  // The open file moves over with its lock; nothing is reopened or let go.
  FileLock moved(std::move(first));
  EXPECT_FALSE(first.isLocked());  // NOLINT(bugprone-use-after-move): the moved-from state
  EXPECT_TRUE(moved.isLocked());
  EXPECT_FALSE(second.lock(path(), 0, &reason));
  moved.unlock();
  // Once unlock has closed the file, a try with no wait succeeds at once.
  EXPECT_TRUE(second.lock(path(), 0, &reason)) << reason.toStdString();
}

TEST(WaitText, NamesTheWaitInSeconds) {
  EXPECT_EQ(waitText(2000), "2 seconds");
  EXPECT_EQ(waitText(1000), "1 second");
  EXPECT_EQ(waitText(1500), "1.5 seconds");
  // Six significant digits keep 30 whole, with no exponent.
  EXPECT_EQ(waitText(30000), "30 seconds");
}

#ifdef Q_OS_UNIX

// What may stand at the lock file's path: what a killed holder or an older
// version of the tool left is taken; anything that is no regular file is
// refused at once, and nothing it leads to is made or opened.
struct LockPathCase : pvq::test::Labelled {
  // Puts something at the lock path before locking. It returns false when that fails, and errno
  // then says why.
  bool (*arrange)(const QString& lockFile, const QString& folder);
  const char* reason;  // empty: the lock is taken
  // Inspects the path and folder afterwards, to show what the lock made, kept or left alone.
  bool (*check)(const QString& lockFile, const QString& folder);
};

class LockPathTest : public FileLockTest, public testing::WithParamInterface<LockPathCase> {};

TEST_P(LockPathTest, TakesWhatWasLeftAndRefusesWhatIsNoFile) {
  ASSERT_TRUE(GetParam().arrange(path(), temp_.path())) << std::strerror(errno);
  FileLock lock;
  QString reason;
  // A refusal must come from the checks made before any waiting, or this 60-second wait would show
  // in the run time.
  const bool locked = lock.lock(path(), 60000, &reason);
  // The lock must be taken exactly when the case's reason is empty. On success nothing writes the
  // reason, so it stays empty.
  EXPECT_EQ(locked, *GetParam().reason == '\0');
  EXPECT_EQ(reason, QString::fromUtf8(GetParam().reason));
  EXPECT_EQ(lock.isLocked(), locked);
  EXPECT_TRUE(GetParam().check(path(), temp_.path()));
}

bool write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
bool link(const QString& target, const QString& path) {
  return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}
// lstat reports a link itself rather than its target. The 0 for a missing entry fails every S_IS
// test.
mode_t modeOf(const QString& path) {
  struct stat status;
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}
QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockPathTest,
    testing::Values(
        LockPathCase{"nothing_there_is_made_for_its_owner_alone",
                     [](const QString&, const QString&) { return true; }, "",
                     [](const QString& lock, const QString&) {
                       // A new lock file is made with mode 0600 and nothing is written to it.
                       return modeOf(lock) == (S_IFREG | 0600) && contentOf(lock).isEmpty();
                     }},
        LockPathCase{"empty_file_a_killed_holder_left_is_taken",
                     [](const QString& lock, const QString&) { return write(lock, ""); }, "",
                     [](const QString& lock, const QString&) { return contentOf(lock).isEmpty(); }},
        LockPathCase{"file_naming_a_dead_process_is_taken_and_kept_as_it_is",
                     [](const QString& lock, const QString&) {
                       return write(lock, "999999\npvq-rorir\nhost\n");
                     },
                     "",
                     [](const QString& lock, const QString&) {
                       // The lock opens read-only without O_TRUNC, so what was left stays byte for
                       // byte.
                       return contentOf(lock) == "999999\npvq-rorir\nhost\n";
                     }},
        LockPathCase{"fifo_is_refused_without_waiting",
                     [](const QString& lock, const QString&) {
                       // Without O_NONBLOCK, opening this FIFO read-only would block until a
                       // writer came.
                       return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0;
                     },
                     "it is a FIFO (named pipe), not a file",
                     [](const QString& lock, const QString&) { return S_ISFIFO(modeOf(lock)); }},
        LockPathCase{"folder_is_refused",
                     [](const QString& lock, const QString&) { return QDir().mkdir(lock); },
                     "it is a directory, not a file",
                     [](const QString& lock, const QString&) { return S_ISDIR(modeOf(lock)); }},
        LockPathCase{
            "dangling_link_is_refused_and_its_target_not_made",
            [](const QString& lock, const QString& folder) { return link(folder + "/made", lock); },
            "it is a symbolic link, not a file",
            [](const QString&, const QString& folder) {
              // O_NOFOLLOW makes the open fail on the link itself, so O_CREAT never makes the
              // link's target.
              return !QFileInfo::exists(folder + "/made");
            }},
        LockPathCase{"link_to_a_file_is_refused_and_the_file_untouched",
                     [](const QString& lock, const QString& folder) {
                       return write(folder + "/other", "other") && link(folder + "/other", lock);
                     },
                     "it is a symbolic link, not a file",
                     [](const QString& lock, const QString& folder) {
                       // The link still stands, and the file it leads to keeps its content.
                       return S_ISLNK(modeOf(lock)) && contentOf(folder + "/other") == "other";
                     }},
        LockPathCase{"socket_is_refused",
                     [](const QString& lock, const QString&) {
                       sockaddr_un address{};
                       address.sun_family = AF_UNIX;
                       const QByteArray name = QFile::encodeName(lock);
                       // sun_path must keep room for the terminating zero left by the zeroed
                       // address, hence >=.
                       if (size_t(name.size()) >= sizeof address.sun_path) return false;
                       std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
                       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                       const bool bound =
                           fd >= 0 &&
                           ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                       // Closing the socket leaves its entry in the folder, which is what the lock
                       // then meets.
                       if (fd >= 0) ::close(fd);
                       return bound;
                     },
                     "it is a socket, not a file",
                     [](const QString& lock, const QString&) { return S_ISSOCK(modeOf(lock)); }}),
    pvq::test::byLabel);

// Another program holds the lock: it is waited for as long as asked and no
// longer; once that program is killed, the lock is free at once, with
// nothing to clean up.
TEST_F(FileLockTest, AnotherProgramsHoldIsWaitedForAndGoesWhenItIsKilled) {
  // The pipe lets the parent wait until the child reports whether it holds the lock.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child takes the lock, reports 'y' or 'n', then pauses until it is killed. It exits with 2
  // if the report cannot be written.
  if (pid == 0) {
    FileLock held;
    QString reason;
    const char ok = held.lock(path(), 0, &reason) ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  // This blocking read orders the test: the parent tries only once the child's lock is held.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(ok, 'y');

  FileLock lock;
  QString reason;
  QElapsedTimer waited;
  waited.start();
  EXPECT_FALSE(lock.lock(path(), 300, &reason));
  // At least 300 ms elapsed shows the wait ran to its deadline rather than failing early.
  EXPECT_GE(waited.elapsed(), 300);
  EXPECT_EQ(reason, "another program has held it for longer than 0.3 seconds");

  // SIGKILL gives the child no chance to unlock; only the system's closing of its files lets the
  // lock go.
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  // Reaping the child makes sure it is gone, with its files closed, before the next try.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A wait of 0 succeeds at once, with no lock file to remove first.
  EXPECT_TRUE(lock.lock(path(), 0, &reason)) << reason.toStdString();
}

#endif

}  // namespace
}  // namespace pvq
