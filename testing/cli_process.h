// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Runs the real pvq-rorir-cli, built beside the test program, on a
// temporary data folder, with a temporary home so that the version history
// it keeps stays in the test's folder too.
class CliProcess {
 public:
  struct Outcome {
    bool finished = false;  // false when it crashed or had to be killed
    int exitCode = -1;
    QString out;
    QString err;
  };

  CliProcess() : root_(std::make_unique<QTemporaryDir>()) {
    QDir(root_->path()).mkpath(QStringLiteral("data"));
    QDir(root_->path()).mkpath(QStringLiteral("home"));
  }

  bool isValid() const { return root_->isValid(); }
  QString root() const { return root_->path(); }
  QString dataDir() const { return root_->path() + QStringLiteral("/data"); }
  QString inData(const QString& name) const { return dataDir() + u'/' + name; }
  // Where the user's application data lies for the program on Unix; the
  // version history is kept there.
  QString xdgDataHome() const { return root_->path() + QStringLiteral("/home/.local/share"); }

  static QString program() {
    return QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(PVQ_CLI_PROGRAM_NAME);
  }

  // What the program is started with besides: environment variables (an
  // empty value unsets one) and the folder it starts in.
  void setEnvironment(const QString& name, const QString& value) { overrides_[name] = value; }
  void setWorkingDirectory(const QString& folder) { workingDirectory_ = folder; }

  // Starts the program and returns at once; standard input stays open and
  // empty, so a program that waited for input would wait until killed.
  std::unique_ptr<QProcess> start(const QStringList& arguments) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root_->path() + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome());
    environment.insert(QStringLiteral("WINEPREFIX"), root_->path() + QStringLiteral("/nowhere"));
    for (auto it = overrides_.cbegin(); it != overrides_.cend(); ++it) {
      if (it.value().isEmpty())
        environment.remove(it.key());
      else
        environment.insert(it.key(), it.value());
    }
    process->setProcessEnvironment(environment);
    if (!workingDirectory_.isEmpty()) process->setWorkingDirectory(workingDirectory_);
    process->start(program(), arguments);
    return process;
  }

  // Waits for a program start() started, killing it after `timeoutMs`.
  static Outcome finish(QProcess& process, int timeoutMs = 60000) {
    Outcome outcome;
    if (!process.waitForStarted(timeoutMs)) {
      outcome.err = process.errorString();
      return outcome;
    }
    if (!process.waitForFinished(timeoutMs)) {
      process.kill();
      process.waitForFinished();
    } else {
      outcome.finished = process.exitStatus() == QProcess::NormalExit;
      outcome.exitCode = process.exitCode();
    }
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
#ifdef Q_OS_WIN
    // A console program's lines end in CR LF there, as text files do.
    outcome.out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    outcome.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return outcome;
  }

  Outcome run(const QStringList& arguments, int timeoutMs = 60000) const {
    const std::unique_ptr<QProcess> process = start(arguments);
    return finish(*process, timeoutMs);
  }

  [[nodiscard]] static bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
  }
  // Null when the file does not exist.
  static QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    QByteArray bytes = file.readAll();
    if (bytes.isNull()) bytes = QByteArray("");
    return bytes;
  }

 private:
  std::unique_ptr<QTemporaryDir> root_;
  QMap<QString, QString> overrides_;
  QString workingDirectory_;
};
