// SPDX-License-Identifier: MIT
// What an archive unpacked into the data folder may leave there: links that
// lead out of it, FIFOs, devices, huge files, names that differ only in
// case. Each case checks what is on disk afterwards, not only the answer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "store/car_store.h"
#include "testing/labelled_case.h"
#include "testing/qt_printers.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pvq {
namespace {

// What arranging a case came to. kNotPermitted skips the case instead of failing it, for setups
// that only a privileged process can make.
enum class Setup { kReady, kFailed, kNotPermitted };

// A temporary root holding the data folder zod/shop/mtl, with what the
// cases build in it and look at afterwards.
class Folder {
 public:
  // The data folder lies three levels below the root, so a link "../../../x" made inside it leads
  // to x at the root, out of the data folder.
  Folder() {
    if (root_.isValid() && QDir(root_.path()).mkpath("zod/shop/mtl"))
      data_ = root_.path() + "/zod/shop/mtl";
  }
  // If the root or the folders under it could not be made, data_ stays empty, and each test
  // asserts on this before doing anything.
  bool isValid() const { return !data_.isEmpty(); }

  QString inData(const QString& name) const { return data_ + '/' + name; }
  QString atRoot(const QString& name) const { return root_.path() + '/' + name; }
  const QString& data() const { return data_; }
  QString root() const { return root_.path(); }

  // A mode of -1 keeps the mode the file was created with. Any other mode is applied by chmod
  // after the bytes are written and the file is closed, so a read-only mode such as 0444 cannot
  // stop its own write.
  static bool write(const QString& path, const QByteArray& bytes, int mode = -1) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    return mode < 0 || ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
  }
  // The target is stored exactly as given, relative to the link's own folder, and is not resolved
  // or checked.
  static bool link(const char* target, const QString& path) {
    return ::symlink(target, QFile::encodeName(path).constData()) == 0;
  }
  // Making a FIFO opens nothing, so arranging a case never blocks. Only the code under test would
  // block, if it opened the FIFO.
  static bool fifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
  }
  static bool socketAt(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // sun_path must hold the name plus a terminating zero, and the zeroed address supplies that
    // zero. A name that would not fit is refused rather than cut short.
    if (size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Closing the socket leaves its file in place, which is all the cases need.
    if (fd >= 0) ::close(fd);
    return bound;
  }
  // The null device under another name; only a privileged process may
  // make one.
  static Setup nullDevice(const QString& path) {
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
      return Setup::kReady;
    // EPERM tells a lack of privilege apart from any other failure. The test then reports errno's
    // reason for that other failure.
    return errno == EPERM ? Setup::kNotPermitted : Setup::kFailed;
  }
  static bool sparse(const QString& path, qint64 size) {
    QFile file(path);
    // The size is set by resizing, not by writing bytes, so a file just past the size bound is
    // quick to make.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
  }

  // What stands at `path`, not following a final link: 0 when nothing.
  static mode_t typeAt(const QString& path) {
    struct stat status;
    // Masking with S_IFMT keeps only the type bits, so the result compares directly with S_IFREG,
    // S_IFLNK, S_IFIFO and S_IFCHR. No type is 0, so 0 can stand for nothing there.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
  }
  static mode_t permissionsOf(const QString& path) {
    struct stat status;
    // Unlike typeAt, this follows links. 07777 keeps the setuid, setgid and sticky bits along with
    // rwx, so any stray special bit fails a comparison with 0600.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
  }
  static std::string ownerOf(const QString& path) {
    struct stat status;
    // Owner and group are joined as "uid:gid" so one comparison checks both. A missing file gives
    // a string that no id pair can equal.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return "<missing>";
    return std::to_string(status.st_uid) + ':' + std::to_string(status.st_gid);
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    // A failed read gives a marker that no expected content equals, so the failure shows in the
    // comparison instead of looking like an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
  }
  QStringList dataEntries() const {
    // Hidden and System add dot-files, FIFOs, sockets and devices, which a plain listing leaves
    // out, so a leftover temporary file or node is seen. The default sort is case-sensitive, so
    // "ABC.pvq" comes before "abc.BAK".
    return QDir(data_).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

 private:
  // QTemporaryDir removes the root and everything in it when the Folder is destroyed. Each test
  // owns its own Folder, so each case starts empty.
  QTemporaryDir root_;
  QString data_;
};

// The two contents differ, so a check can tell the original car from a saved one.
const QByteArray kCar = "n,abc,1,2,3,4,5,6,7,8,9,10,11\n";
const QByteArray kNew = "n,abc,new\n";

enum class Operation {
  kLoad,  // read the car file, then back it up, as the window's Load does
  kSave,
};

// The first initializer in each case goes to the Labelled base, and byLabel is what the suites
// pass to name their instances.
struct HostileCase : pvq::test::Labelled {
  Operation operation;
  QString carName;
  // arrange builds the case in the fresh folder. check runs afterwards whether the operation
  // succeeded or not, so every case also inspects the disk.
  Setup (*arrange)(const Folder&);
  // The whole error, "%D" standing for the data folder, "%R" for the root
  // above it and "%N" for the car name; empty when the operation succeeds.
  const char* error;
  void (*check)(const Folder&);
};

class HostilePathTest : public testing::TestWithParam<HostileCase> {
 protected:
  // %D and %R are expanded with native separators. %N is inserted as given, so for the too-long
  // name it becomes 252 'a's, and the expected path ends in that name plus ".pvq".
  QString expectedError() const {
    QString error = QString::fromUtf8(GetParam().error);
    error.replace("%D", QDir::toNativeSeparators(folder_.data()));
    error.replace("%R", QDir::toNativeSeparators(folder_.root()));
    error.replace("%N", GetParam().carName);
    return error;
  }

  Folder folder_;
};

TEST_P(HostilePathTest, RefusesOrCopesAndLeavesTheDiskSound) {
  const HostileCase& c = GetParam();
  ASSERT_TRUE(folder_.isValid());
  // A setup returns kFailed from the call that failed, so errno still holds that call's reason
  // when FAIL prints it.
  switch (c.arrange(folder_)) {
    case Setup::kReady:
      break;
    // FAIL and GTEST_SKIP both return from the test body, so neither case falls through into the
    // next.
    case Setup::kFailed:
      FAIL() << "cannot set the case up: " << std::strerror(errno);
    case Setup::kNotPermitted:
      GTEST_SKIP() << "only a privileged process can set this case up";
  }

  const CarStore store(folder_.data());
  QString error;
  bool ok;
  // Load reads the car file and then backs up the bytes it read. Because of &&, no backup is tried
  // when the read is refused, and a refused car file leaves no backup.
  if (c.operation == Operation::kLoad) {
    QByteArray bytes;
    ok =
        store.readCarFile(c.carName, &bytes, &error) && store.writeBackup(c.carName, bytes, &error);
  } else {
    ok = store.saveCarFile(c.carName, kNew, &error);
  }
  // Success is expected exactly when the expected error is empty, and the error must then stay
  // empty too.
  EXPECT_EQ(ok, *c.error == '\0');
  EXPECT_EQ(error, expectedError());
  c.check(folder_);
}

// These are only type bits, as typeAt returns them.
constexpr mode_t kLink = S_IFLNK;
constexpr mode_t kFile = S_IFREG;

// The usual case: the car file, and afterwards its backup as a regular
// file of the car's content beside it.
Setup carFile(const Folder& f) {
  return Folder::write(f.inData("abc.pvq"), kCar) ? Setup::kReady : Setup::kFailed;
}

// The backup must be a regular file holding the car's bytes, not something written through
// whatever stood there before. The car file itself must be unchanged.
void backupIsACopy(const Folder& f) {
  EXPECT_EQ(Folder::typeAt(f.inData("abc.BAK")), kFile);
  EXPECT_EQ(Folder::read(f.inData("abc.BAK")), kCar);
  EXPECT_EQ(Folder::read(f.inData("abc.pvq")), kCar);
}

// 252 'a's plus ".pvq" make 256 bytes as a file name. The message's bound of 251 plus the four
// bytes of ".pvq" is 255.
const QString kTooLongName(252, u'a');

INSTANTIATE_TEST_SUITE_P(
    Backup, HostilePathTest,
    testing::Values(
        HostileCase{"link_inside_the_folder_is_replaced", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // abc.BAK is a link to a sibling file. Loading must replace the link with a
                      // real copy and leave other.pvq with its own content.
                      return carFile(f) == Setup::kReady &&
                                     Folder::write(f.inData("other.pvq"), "n,other\n") &&
                                     Folder::link("other.pvq", f.inData("abc.BAK"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      EXPECT_EQ(Folder::read(f.inData("other.pvq")), "n,other\n");
                      EXPECT_EQ(f.dataEntries(), QStringList({"abc.BAK", "abc.pvq", "other.pvq"}));
                    }},
        HostileCase{"link_out_of_the_folder_is_replaced", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The backup's link leads out of the data folder to a file at the root.
                      // Writing through it would overwrite that file.
                      return carFile(f) == Setup::kReady &&
                                     Folder::write(f.atRoot("bashrc"), "precious\n") &&
                                     Folder::link("../../../bashrc", f.inData("abc.BAK"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      EXPECT_EQ(Folder::read(f.atRoot("bashrc")), "precious\n");
                      EXPECT_EQ(f.dataEntries(), QStringList({"abc.BAK", "abc.pvq"}));
                    }},
        HostileCase{"dangling_link_creates_nothing_where_it_points", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The backup's link leads to nothing. Opening it for writing would create
                      // its target at the root.
                      return carFile(f) == Setup::kReady &&
                                     Folder::link("../../../planted", f.inData("abc.BAK"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      // Nothing may appear where the dangling link pointed.
                      EXPECT_EQ(Folder::typeAt(f.atRoot("planted")), mode_t(0));
                    }},
        HostileCase{"link_to_a_device_leaves_the_device", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // Writing through this link would go to the device, so the link has to be
                      // replaced instead.
                      return carFile(f) == Setup::kReady &&
                                     Folder::link("/dev/null", f.inData("abc.BAK"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      // The device must still be a character device afterwards.
                      EXPECT_EQ(Folder::typeAt("/dev/null"), mode_t(S_IFCHR));
                    }},
        HostileCase{
            "fifo_is_refused_and_kept", Operation::kLoad, "abc",
            [](const Folder& f) {
              // A FIFO stands where the backup goes. It is refused without being opened, because
              // opening a FIFO for writing waits for a reader, and it is left as it was.
              return carFile(f) == Setup::kReady && Folder::fifo(f.inData("abc.BAK"))
                         ? Setup::kReady
                         : Setup::kFailed;
            },
            "Cannot write backup file \"%D/abc.BAK\": it is a FIFO (named pipe), not a file",
            [](const Folder& f) {
              EXPECT_EQ(Folder::typeAt(f.inData("abc.BAK")), mode_t(S_IFIFO));
              // Only these two entries remain, so the refusal left no temporary file beside them.
              EXPECT_EQ(f.dataEntries(), QStringList({"abc.BAK", "abc.pvq"}));
            }},
        HostileCase{"private_car_gives_a_private_backup", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // An older, more open backup is replaced. The new one takes the car's 0600,
                      // not the old file's 0644.
                      return Folder::write(f.inData("abc.pvq"), kCar, 0600) &&
                                     Folder::write(f.inData("abc.BAK"), "old", 0644)
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      EXPECT_EQ(Folder::permissionsOf(f.inData("abc.BAK")), mode_t(0600));
                    }},
        HostileCase{"group_readable_car_gives_a_group_readable_backup", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      return Folder::write(f.inData("abc.pvq"), kCar, 0640) ? Setup::kReady
                                                                            : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      // The backup's permissions follow the car file's permissions, not the
                      // process's umask.
                      EXPECT_EQ(Folder::permissionsOf(f.inData("abc.BAK")), mode_t(0640));
                    }},
        // A copy of a file of group "shadow" must not become readable by
        // another group. Only a privileged process can set this case up.
        HostileCase{"car_of_another_owner_gives_a_backup_of_that_owner", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // chown to ids other than the test's own succeeds only with privilege. EPERM
                      // turns the case into a skip rather than a failure.
                      if (!Folder::write(f.inData("abc.pvq"), kCar, 0640)) return Setup::kFailed;
                      if (::chown(QFile::encodeName(f.inData("abc.pvq")).constData(), 12345,
                                  23456) == 0)
                        return Setup::kReady;
                      return errno == EPERM ? Setup::kNotPermitted : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      // Keeping the car's owner and group means the group's read access reaches no
                      // one beyond that group.
                      EXPECT_EQ(Folder::ownerOf(f.inData("abc.BAK")), "12345:23456");
                      EXPECT_EQ(Folder::permissionsOf(f.inData("abc.BAK")), mode_t(0640));
                    }},
        // The tool has to be able to replace its own backup at the next
        // load, so the owner may write it.
        HostileCase{"read_only_car_gives_a_backup_its_owner_may_replace", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The car is 0444. The backup gets the owner's write bit added, giving 0644,
                      // while group and others keep only read.
                      return Folder::write(f.inData("abc.pvq"), kCar, 0444) ? Setup::kReady
                                                                            : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      EXPECT_EQ(Folder::permissionsOf(f.inData("abc.BAK")), mode_t(0644));
                    }}),
    pvq::test::byLabel);

INSTANTIATE_TEST_SUITE_P(
    CarFile, HostilePathTest,
    testing::Values(
        HostileCase{"fifo_is_refused_without_waiting", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The car file is a FIFO, so opening it to read would wait for a writer. The
                      // case would hang if the store opened it.
                      return Folder::fifo(f.inData("abc.pvq")) ? Setup::kReady : Setup::kFailed;
                    },
                    "Cannot read car file \"%D/abc.pvq\": it is a FIFO (named pipe), not a file",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"})); }},
        HostileCase{"link_to_a_fifo_is_refused", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The link leads to a FIFO at the root. It is judged by what it leads to,
                      // and the message gives the target in full as %R/pipe.
                      return Folder::fifo(f.atRoot("pipe")) &&
                                     Folder::link("../../../pipe", f.inData("abc.pvq"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "Cannot read car file \"%D/abc.pvq\": it is a symbolic link to \"%R/pipe\", "
                    "which is a FIFO (named pipe), not a file",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"})); }},
        HostileCase{"directory_is_refused", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      return QDir(f.data()).mkdir("abc.pvq") ? Setup::kReady : Setup::kFailed;
                    },
                    "Cannot read car file \"%D/abc.pvq\": it is a directory, not a file",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"})); }},
        HostileCase{"socket_is_refused", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      return Folder::socketAt(f.inData("abc.pvq")) ? Setup::kReady : Setup::kFailed;
                    },
                    "Cannot read car file \"%D/abc.pvq\": it is a socket, not a file",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"})); }},
        HostileCase{"link_to_an_endless_device_is_refused", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // /dev/zero never ends, so reading it would never stop. The link is refused
                      // by the type of its target before anything is read.
                      return Folder::link("/dev/zero", f.inData("abc.pvq")) ? Setup::kReady
                                                                            : Setup::kFailed;
                    },
                    "Cannot read car file \"%D/abc.pvq\": it is a symbolic link to \"/dev/zero\", "
                    "which is a character device, not a file",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"})); }},
        HostileCase{"device_node_is_refused", Operation::kLoad, "abc",
                    [](const Folder& f) { return Folder::nullDevice(f.inData("abc.pvq")); },
                    "Cannot read car file \"%D/abc.pvq\": it is a character device, not a file",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"})); }},
        HostileCase{"dangling_link_is_missing", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The link holds "../../../nowhere.pvq", but the message shows it resolved
                      // against the link's folder as %R/nowhere.pvq.
                      return Folder::link("../../../nowhere.pvq", f.inData("abc.pvq"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "Cannot read car file \"%D/abc.pvq\": it is a symbolic link to "
                    "\"%R/nowhere.pvq\", which does not exist",
                    [](const Folder& f) {
                      // Refusing the link must not create its target.
                      EXPECT_EQ(Folder::typeAt(f.atRoot("nowhere.pvq")), mode_t(0));
                      EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"}));
                    }},
        // Mod managers link files into the game's folder.
        HostileCase{"link_to_a_file_elsewhere_is_read_and_backed_up_here", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The car file is a link to a file outside the folder. It is read through,
                      // and its backup is made in the data folder as a regular file with the
                      // target's 0640.
                      return Folder::write(f.atRoot("mods.pvq"), kCar, 0640) &&
                                     Folder::link("../../../mods.pvq", f.inData("abc.pvq"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::read(f.inData("abc.BAK")), kCar);
                      EXPECT_EQ(Folder::typeAt(f.inData("abc.BAK")), kFile);
                      EXPECT_EQ(Folder::permissionsOf(f.inData("abc.BAK")), mode_t(0640));
                      // The car file stays a link. At the root only the target lies, so the backup
                      // was not written beside the target.
                      EXPECT_EQ(Folder::typeAt(f.inData("abc.pvq")), kLink);
                      EXPECT_EQ(QDir(f.root()).entryList(QDir::Files | QDir::System),
                                QStringList({"mods.pvq"}));
                    }},
        HostileCase{
            "file_past_the_size_bound_is_refused_unread", Operation::kLoad, "abc",
            [](const Folder& f) {
              // The file is one byte past kLargestCarFileBytes, that is 33553409 bytes. Divided by
              // 1048576 that is about 31.999, which the message shows as 32.0 MB. The file is
              // refused without being read.
              return Folder::sparse(f.inData("abc.pvq"), kLargestCarFileBytes + 1) ? Setup::kReady
                                                                                   : Setup::kFailed;
            },
            "Cannot read car file \"%D/abc.pvq\": it is 32.0 MB (33553409 bytes), more than "
            "a car file can hold (33553408 bytes)",
            [](const Folder& f) {
              // The refused file keeps its full size: nothing truncated or replaced it.
              EXPECT_EQ(QFileInfo(f.inData("abc.pvq")).size(), kLargestCarFileBytes + 1);
              EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"}));
            }},
        HostileCase{"file_at_the_size_bound_loads", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // At exactly the bound the load goes through, and the backup has the same
                      // size.
                      return Folder::sparse(f.inData("abc.pvq"), kLargestCarFileBytes)
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      EXPECT_EQ(QFileInfo(f.inData("abc.BAK")).size(), kLargestCarFileBytes);
                    }},
        HostileCase{"name_one_byte_too_long_is_refused", Operation::kLoad, kTooLongName,
                    [](const Folder&) { return Setup::kReady; },
                    "Cannot read car file \"%D/%N.pvq\": the car name is 252 bytes long as a file "
                    "name; it may be at most 251 bytes long",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList()); }}),
    pvq::test::byLabel);

// Writes each named file with its content and stops at the first write that fails.
Setup files(const Folder& f, std::initializer_list<std::pair<const char*, QByteArray>> named) {
  for (const auto& [name, bytes] : named)
    if (!Folder::write(f.inData(QString::fromUtf8(name)), bytes)) return Setup::kFailed;
  return Setup::kReady;
}

// Windows, and the game under Wine, take names that differ only in case
// for one file.
INSTANTIATE_TEST_SUITE_P(
    Case, HostilePathTest,
    testing::Values(
        HostileCase{
            "only_match_ignoring_case_is_loaded_and_backed_up_beside_it", Operation::kLoad,
            "ZKroadster012",
            [](const Folder& f) {
              // Only a lowercase file exists for the mixed-case name. It is found, and its backup
              // is named after the file found, not after the name asked for.
              return files(f, {{"zkroadster012.pvq", kCar}});
            },
            "",
            [](const Folder& f) {
              EXPECT_EQ(Folder::read(f.inData("zkroadster012.BAK")), kCar);
              EXPECT_EQ(f.dataEntries(), QStringList({"zkroadster012.BAK", "zkroadster012.pvq"}));
            }},
        HostileCase{"backup_takes_the_casing_of_the_file_found", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // The backup takes the stem's casing from the file found, "ABC", but its own
                      // extension "BAK", not the ".Pvq" casing.
                      return files(f, {{"ABC.Pvq", kCar}});
                    },
                    "",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::read(f.inData("ABC.BAK")), kCar);
                      EXPECT_EQ(f.dataEntries(), QStringList({"ABC.BAK", "ABC.Pvq"}));
                    }},
        HostileCase{"code_page_letters_match_ignoring_case", Operation::kLoad,
                    QString::fromUtf8("\xc3\x89T\xc3\x89"),
                    [](const Folder& f) {
                      // As the case's label says, letters beyond ASCII also match ignoring case.
                      // The backup is named after the file actually found.
                      return files(f, {{"\xc3\xa9t\xc3\xa9.pvq", kCar}});
                    },
                    "",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::read(f.inData(QString::fromUtf8("\xc3\xa9t\xc3\xa9.BAK"))),
                                kCar);
                    }},
        HostileCase{"exact_name_wins_over_other_casings", Operation::kLoad, "abc",
                    [](const Folder& f) {
                      // When the exact name exists it is taken, even though another casing exists
                      // too. The other file is left alone and gets no backup.
                      return files(f, {{"abc.pvq", kCar}, {"ABC.pvq", "n,other\n"}});
                    },
                    "",
                    [](const Folder& f) {
                      backupIsACopy(f);
                      EXPECT_EQ(f.dataEntries(), QStringList({"ABC.pvq", "abc.BAK", "abc.pvq"}));
                    }},
        HostileCase{"several_matches_ignoring_case_load_nothing", Operation::kLoad, "Abc",
                    [](const Folder& f) {
                      // Two casings and neither is exact, so the load is refused, both are named,
                      // and both stay untouched.
                      return files(f, {{"ABC.pvq", kCar}, {"abc.PVQ", kCar}});
                    },
                    "Cannot read car file \"%D/Abc.pvq\": 2 files differ from \"Abc.pvq\" only in "
                    "case (\"ABC.pvq\", \"abc.PVQ\"), and Windows cannot tell them apart; "
                    "rename or remove all but one",
                    [](const Folder& f) {
                      EXPECT_EQ(f.dataEntries(), QStringList({"ABC.pvq", "abc.PVQ"}));
                    }},
        HostileCase{"many_matches_ignoring_case_are_counted_not_all_named", Operation::kLoad, "abC",
                    [](const Folder& f) {
                      // With six matches the message names four and counts the rest: 6 - 4 gives
                      // "and 2 more".
                      return files(f, {{"ABC.pvq", kCar},
                                       {"ABc.pvq", kCar},
                                       {"AbC.pvq", kCar},
                                       {"Abc.pvq", kCar},
                                       {"aBC.pvq", kCar},
                                       {"abc.pvq", kCar}});
                    },
                    "Cannot read car file \"%D/abC.pvq\": 6 files differ from \"abC.pvq\" only in "
                    "case (\"ABC.pvq\", \"ABc.pvq\", \"AbC.pvq\", \"Abc.pvq\", and 2 more), and "
                    "Windows cannot tell them apart; rename or remove all but one",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries().size(), 6); }}),
    pvq::test::byLabel);

INSTANTIATE_TEST_SUITE_P(
    Save, HostilePathTest,
    testing::Values(
        HostileCase{"link_to_a_file_elsewhere_is_saved_through", Operation::kSave, "abc",
                    [](const Folder& f) {
                      // A save through a link writes the target's content and keeps the target's
                      // 0640 and the link. At the root, Hidden also lists dot-files, so a
                      // temporary file left beside the target would show.
                      return Folder::write(f.atRoot("mods.pvq"), kCar, 0640) &&
                                     Folder::link("../../../mods.pvq", f.inData("abc.pvq"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::read(f.atRoot("mods.pvq")), kNew);
                      EXPECT_EQ(Folder::permissionsOf(f.atRoot("mods.pvq")), mode_t(0640));
                      EXPECT_EQ(Folder::typeAt(f.inData("abc.pvq")), kLink);
                      EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"}));
                      EXPECT_EQ(QDir(f.root()).entryList(QDir::Files | QDir::Hidden),
                                QStringList({"mods.pvq"}));
                    }},
        HostileCase{"dangling_link_is_refused_and_its_target_not_made", Operation::kSave, "abc",
                    [](const Folder& f) {
                      // The save must not create the file that the dangling link points at.
                      return Folder::link("../../../nowhere.pvq", f.inData("abc.pvq"))
                                 ? Setup::kReady
                                 : Setup::kFailed;
                    },
                    "Cannot save car file \"%D/abc.pvq\": it is a symbolic link to "
                    "\"%R/nowhere.pvq\", which does not exist",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::typeAt(f.atRoot("nowhere.pvq")), mode_t(0));
                      EXPECT_EQ(Folder::typeAt(f.inData("abc.pvq")), kLink);
                    }},
        HostileCase{"fifo_is_refused_and_kept", Operation::kSave, "abc",
                    [](const Folder& f) {
                      // Saving to a FIFO is refused without opening it, and the FIFO stays.
                      return Folder::fifo(f.inData("abc.pvq")) ? Setup::kReady : Setup::kFailed;
                    },
                    "Cannot save car file \"%D/abc.pvq\": it is a FIFO (named pipe), not a file",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::typeAt(f.inData("abc.pvq")), mode_t(S_IFIFO));
                      EXPECT_EQ(f.dataEntries(), QStringList({"abc.pvq"}));
                    }},
        HostileCase{"device_node_is_refused_and_kept", Operation::kSave, "abc",
                    [](const Folder& f) { return Folder::nullDevice(f.inData("abc.pvq")); },
                    "Cannot save car file \"%D/abc.pvq\": it is a character device, not a file",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::typeAt(f.inData("abc.pvq")), mode_t(S_IFCHR));
                    }},
        HostileCase{"private_car_stays_private", Operation::kSave, "abc",
                    [](const Folder& f) {
                      // Replacing the file must keep its 0600 rather than give it default
                      // permissions.
                      return Folder::write(f.inData("abc.pvq"), kCar, 0600) ? Setup::kReady
                                                                            : Setup::kFailed;
                    },
                    "",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::read(f.inData("abc.pvq")), kNew);
                      EXPECT_EQ(Folder::permissionsOf(f.inData("abc.pvq")), mode_t(0600));
                    }},
        HostileCase{"only_match_ignoring_case_is_written", Operation::kSave, "ZKroadster012",
                    [](const Folder& f) {
                      // The differently cased file is written in place, and no exactly named file
                      // is made beside it.
                      return files(f, {{"zkroadster012.pvq", kCar}});
                    },
                    "",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::read(f.inData("zkroadster012.pvq")), kNew);
                      EXPECT_EQ(f.dataEntries(), QStringList({"zkroadster012.pvq"}));
                    }},
        HostileCase{"several_matches_ignoring_case_write_nothing", Operation::kSave, "Abc",
                    [](const Folder& f) {
                      // When the name is ambiguous, neither file is written.
                      return files(f, {{"ABC.pvq", kCar}, {"abc.PVQ", kCar}});
                    },
                    "Cannot save car file \"%D/Abc.pvq\": 2 files differ from \"Abc.pvq\" only in "
                    "case (\"ABC.pvq\", \"abc.PVQ\"), and Windows cannot tell them apart; "
                    "rename or remove all but one",
                    [](const Folder& f) {
                      EXPECT_EQ(Folder::read(f.inData("ABC.pvq")), kCar);
                      EXPECT_EQ(Folder::read(f.inData("abc.PVQ")), kCar);
                      EXPECT_EQ(f.dataEntries(), QStringList({"ABC.pvq", "abc.PVQ"}));
                    }},
        HostileCase{"name_one_byte_too_long_creates_nothing", Operation::kSave, kTooLongName,
                    [](const Folder&) { return Setup::kReady; },
                    "Cannot save car file \"%D/%N.pvq\": the car name is 252 bytes long as a file "
                    "name; it may be at most 251 bytes long",
                    [](const Folder& f) { EXPECT_EQ(f.dataEntries(), QStringList()); }}),
    pvq::test::byLabel);

// A user who may read a car file of a group they cannot give files to:
// the backup is theirs, and that other group's access is dropped, not
// handed to the user's own group. Needs root to stage, then runs as
// nobody in a child process.
TEST(HostileOwnership, BackupOfAForeignGroupsFileLosesTheGroupsAccess) {
  // Staging needs root, because only root can chown a file to another user and group.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can stage a file of a foreign group";
  Folder folder;
  ASSERT_TRUE(folder.isValid());
  constexpr uid_t kNobody = 65534;
  const QByteArray car = QFile::encodeName(folder.inData("abc.pvq"));
  ASSERT_TRUE(Folder::write(folder.inData("abc.pvq"), kCar, 0640));
  // The car belongs to kNobody, with group 23456. The child leaves that group by calling
  // setgroups(0) and setgid(kNobody).
  ASSERT_EQ(::chown(car.constData(), kNobody, 23456), 0);
  // The folders above the data folder are opened for search, and the data folder for writing, so
  // the child can reach it and make its backup there without root.
  for (const QString& dir : {folder.root(), folder.root() + "/zod", folder.root() + "/zod/shop"})
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(folder.data()).constData(), 0777), 0);

  // The child gives up root for good, so the test forks, and the parent stays root to inspect the
  // result.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // setgroups and setgid need root, so they must run before setuid gives it up. Exit code 3
    // marks a failed drop, as distinct from 1, a refused load.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(3);
    const CarStore store(folder.data());
    QByteArray bytes;
    // _exit, unlike exit, ends the child without running exit handlers or static destructors in
    // its copy of the parent's state.
    QString error;
    ::_exit(store.readCarFile("abc", &bytes, &error) && store.writeBackup("abc", bytes, &error)
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The backup belongs to the child's user and group, not group 23456, and is 0600: the foreign
  // group's read access is dropped, not passed to kNobody's group.
  EXPECT_EQ(Folder::read(folder.inData("abc.BAK")), kCar);
  EXPECT_EQ(Folder::ownerOf(folder.inData("abc.BAK")), "65534:65534");
  EXPECT_EQ(Folder::permissionsOf(folder.inData("abc.BAK")), mode_t(0600));
}

// Other callers (a version history, a command line) need the same file
// that Load and Save use.
TEST(ResolveCarFile, GivesThePathLoadAndSaveUse) {
  Folder folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(Folder::write(folder.inData("zkroadster012.pvq"), kCar));
  ASSERT_TRUE(Folder::write(folder.inData("ABC.pvq"), kCar));
  ASSERT_TRUE(Folder::write(folder.inData("abc.PVQ"), kCar));
  const CarStore store(folder.data());
  QString path, error;

  // The differently cased file is found, as Load finds it.
  ASSERT_TRUE(store.resolveCarFile("ZKroadster012", &path, &error)) << error.toStdString();
  EXPECT_EQ(path, folder.inData("zkroadster012.pvq"));
  // The car's versions are kept under the name of the file it is.
  EXPECT_EQ(store.carFileName("ZKroadster012"), QStringLiteral("zkroadster012.pvq"));
  // A name with no file resolves to the path a new file would take, in the name's own casing.
  ASSERT_TRUE(store.resolveCarFile("new", &path, &error)) << error.toStdString();
  EXPECT_EQ(path, folder.inData("new.pvq"));

  // A marker value, used to show that a failed resolve leaves path as it was.
  path = "unchanged";
  EXPECT_FALSE(store.resolveCarFile("Abc", &path, &error));
  EXPECT_EQ(error, "Cannot find car file \"" + QDir::toNativeSeparators(folder.inData("Abc.pvq")) +
                       "\": 2 files differ from \"Abc.pvq\" only in case (\"ABC.pvq\", "
                       "\"abc.PVQ\"), and Windows cannot tell them apart; rename or remove all "
                       "but one");
  EXPECT_EQ(path, QStringLiteral("unchanged"));
  // A name that climbs out of the folder is refused too, again without touching path.
  EXPECT_FALSE(store.resolveCarFile("../x", &path, &error));
  EXPECT_EQ(path, QStringLiteral("unchanged"));
}

// The longest name that fits saves as often as the user likes: the
// temporary file's name does not grow with it.
TEST(HostileNames, LongestNameSavesAgainAndLoads) {
  Folder folder;
  ASSERT_TRUE(folder.isValid());
  const CarStore store(folder.data());
  // 251 bytes plus ".pvq" make 255. Saving twice makes the second save replace an existing file
  // that has the longest name.
  const QString name(251, u'a');
  QString error;
  for (const QByteArray& text : {kCar, kNew}) {
    ASSERT_TRUE(store.saveCarFile(name, text, &error)) << error.toStdString();
    EXPECT_EQ(Folder::read(folder.inData(name + ".pvq")), text);
  }
  QByteArray bytes;
  ASSERT_TRUE(store.readCarFile(name, &bytes, &error)) << error.toStdString();
  ASSERT_TRUE(store.writeBackup(name, bytes, &error)) << error.toStdString();
  // Only the car file and its backup remain, and the backup's 255-byte name fits as well.
  EXPECT_EQ(folder.dataEntries(), QStringList({name + ".BAK", name + ".pvq"}));
}

}  // namespace
}  // namespace pvq

#endif
