// SPDX-License-Identifier: MIT
#include "store/safe_write.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "store/testing/store_printers.h"
#include "testing/labelled_case.h"
#include "testing/qt_printers.h"

#ifdef Q_OS_LINUX
#include "store/testing/failing_system_calls.h"
#endif

namespace pvq {

namespace {

// The placeholder equals neither kOld nor kNew, so a file that cannot be read fails the comparison
// instead of the test stopping.
QByteArray readRaw(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only when every byte was written.
bool writeRaw(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The two contents differ in length, so any mix of old and new bytes fails the comparisons.
constexpr char kOld[] = "n,old\n";
constexpr char kNew[] = "n,new,longer\n";

// A folder holding the file "car.pvq" with the old bytes.
class ReplaceStatusTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(writeRaw(file(), kOld));
  }
  QString file() const { return folder_.path() + "/car.pvq"; }
  // Hidden entries are listed so that a ".pvq-" temporary file left behind shows up; each test
  // then expects "car.pvq" alone.
  QStringList entries() const {
    return QDir(folder_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir folder_;
};

TEST_F(ReplaceStatusTest, AReplaceThatIsDoneSaysSo) {
  // Preset so that the call runs with a reason already holding text; the test checks only the
  // status, the bytes and the folder.
  QString reason = "stale";
  EXPECT_EQ(replaceFileSafely(file(), kNew, {}, &reason), ReplaceStatus::kReplaced);
  EXPECT_EQ(readRaw(file()), kNew);
  EXPECT_EQ(entries(), QStringList{"car.pvq"});
}

// Refused before anything is written: nothing changed.
TEST_F(ReplaceStatusTest, ARefusalReplacesNothing) {
  QString reason;
  const QString missing = folder_.path() + "/missing/car.pvq";
  EXPECT_EQ(replaceFileSafely(missing, kNew, {}, &reason), ReplaceStatus::kNotReplaced);
  EXPECT_EQ(reason, "the folder \"" + QDir::toNativeSeparators(folder_.path() + "/missing") +
                        "\" does not exist");
  // Dropping the owner's write bit makes isReadOnly refuse the file even for root, which access()
  // alone would let through.
  ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner));
  EXPECT_EQ(replaceFileSafely(file(), kNew, {}, &reason), ReplaceStatus::kNotReplaced);
  EXPECT_EQ(reason, "the file is read-only");
  ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(readRaw(file()), kOld);
  EXPECT_EQ(entries(), QStringList{"car.pvq"});
}

#ifdef Q_OS_LINUX
// The disk fails one step of the replace. Up to the rename the old file
// stays, whole; after it, the new one is in place, and the status and the
// reason say so.
struct DiskFaultCase : pvq::test::Labelled {
  std::vector<long> (*calls)();
  ReplaceStatus status;
  const char* reason;
  const char* after;  // what the file holds afterwards
};

class DiskFaultTest : public ReplaceStatusTest,
                      public testing::WithParamInterface<DiskFaultCase> {};

TEST_P(DiskFaultTest, TellsWhetherTheFileWasReplaced) {
  const DiskFaultCase& c = GetParam();
  const QString path = file();
  // The result comes back as text: the status as an integer, a newline, then the reason.
  const test::ChildOutcome outcome = test::runWithFailingCalls(c.calls(), EIO, [&] {
    QString reason;
    const ReplaceStatus status = replaceFileSafely(path, kNew, {}, &reason);
    return std::to_string(int(status)) + '\n' + reason.toStdString();
  });
  ASSERT_TRUE(outcome.ran) << outcome.text;
  const std::string text = outcome.text;
  // The reason holds no newline, so everything after the first one is the reason entire.
  const std::size_t line = text.find('\n');
  ASSERT_NE(line, std::string::npos) << text;
  EXPECT_EQ(ReplaceStatus(std::stoi(text.substr(0, line))), c.status);
  EXPECT_EQ(text.substr(line + 1), c.reason);
  EXPECT_EQ(readRaw(file()), c.after);
  EXPECT_EQ(entries(), QStringList{"car.pvq"});
}

// On Linux syncFile calls fdatasync and only syncFolder calls fsync, so failing SYS_fsync hits the
// folder's sync alone, after the rename, and the new bytes stay in place; the first two failures
// come before the rename, so the old bytes stay.
INSTANTIATE_TEST_SUITE_P(
    Steps, DiskFaultTest,
    testing::Values(
        DiskFaultCase{"the_new_files_data_cannot_be_synced",
                      [] { return std::vector<long>{SYS_fdatasync}; }, ReplaceStatus::kNotReplaced,
                      "cannot write the data to disk: Input/output error", kOld},
        DiskFaultCase{"the_new_file_cannot_be_renamed_into_place", test::renameCalls,
                      ReplaceStatus::kNotReplaced,
                      "cannot put the new file in place: Input/output error", kOld},
        DiskFaultCase{"the_folder_cannot_be_synced_after_the_rename",
                      [] { return std::vector<long>{SYS_fsync}; },
                      ReplaceStatus::kReplacedNotDurable,
                      "the new file is in place, but the folder could not be written to disk: "
                      "Input/output error",
                      kNew}),
    pvq::test::byLabel);
#endif

}  // namespace
}  // namespace pvq
