#include "store/safe_write.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>
#endif

namespace pvq {

namespace {

// Root passes every access() test, so the permission bits are read as they
// stand: a file its owner may not write has been marked read-only by hand.
bool isReadOnly(const QFileInfo& file) {
  return !(file.permissions() & QFileDevice::WriteOwner) || !file.isWritable();
}

#ifdef Q_OS_UNIX
bool syncToDisk(QSaveFile& file, QString* reason) {
  // A rename that reaches the disk before the data would leave an empty
  // file after a power cut.
  const int fd = file.handle();
  int result;
  do {
#ifdef Q_OS_LINUX
    result = ::fdatasync(fd);
#else
    result = ::fsync(fd);
#endif
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    *reason = QStringLiteral("cannot write the data to disk: ") + qt_error_string(errno);
    return false;
  }
  return true;
}
#else
bool syncToDisk(QSaveFile&, QString*) {
  // QSaveFile::commit() flushes the file buffers itself on Windows.
  return true;
}
#endif

bool writeAll(QSaveFile& file, const QByteArray& bytes, QString* reason) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) break;
    written += n;
  }
  if (written == bytes.size()) return true;
  // After a short write QSaveFile often has no error recorded and its
  // errorString() says only "Unknown error"; the count is what matters.
  *reason = QStringLiteral("wrote only %1 of %2 bytes").arg(written).arg(bytes.size());
  if (file.error() != QFileDevice::NoError) {
    *reason += QStringLiteral(" (") + file.errorString() + u')';
  }
  return false;
}

bool flushFile(QSaveFile& file, QString* reason) {
  if (file.flush()) return true;
  *reason = QStringLiteral("cannot flush the file: ") + file.errorString();
  return false;
}

}  // namespace

bool replaceFileSafely(const QString& path, const QByteArray& bytes, QString* reason) {
  const QFileInfo target(path);
  const QDir folder = target.absoluteDir();
  if (!folder.exists()) {
    *reason =
        QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.path()));
    return false;
  }
  if (target.exists() && isReadOnly(target)) {
    *reason = QStringLiteral("the file is read-only");
    return false;
  }

  QSaveFile file(path);
  // Unbuffered, so that write() reports what reached the file rather than
  // what went into a buffer.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    *reason = file.errorString();
    return false;
  }
  if (!writeAll(file, bytes, reason) || !flushFile(file, reason) || !syncToDisk(file, reason)) {
    // commit() knows only the failures QSaveFile recorded itself: Qt 6.4
    // puts a short write in place as a success, and a failed sync is not
    // its own. After cancelWriting() it just removes the temporary file.
    file.cancelWriting();
    file.commit();
    return false;
  }
  if (!file.commit()) {
    *reason = QStringLiteral("cannot put the new file in place: ") + file.errorString();
    return false;
  }
  return true;
}

}  // namespace pvq
