// SPDX-License-Identifier: MIT
#pragma once

// Faults of the disk for the store's tests, made by the kernel: a piece of
// a test runs in a child process in which the system calls named fail
// with the error given, while the code under test makes its real calls.
// Linux only (a seccomp filter).
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pvq::test {

// The calls that rename a file, whichever of them the C library makes.
inline std::vector<long> renameCalls() {
  return {
#ifdef SYS_rename
      SYS_rename,
#endif
      SYS_renameat,
#ifdef SYS_renameat2
      SYS_renameat2,
#endif
  };
}

struct ChildOutcome {
  // The child ran the piece to its end; otherwise `text` says what went
  // wrong with the child itself.
  bool ran = false;
  std::string text;  // what the piece returned
};

namespace detail {

// From here on every call of `calls` fails with `error` in this process.
inline bool failCalls(const std::vector<long>& calls, int error) {
  std::vector<sock_filter> program;
  program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  for (const long call : calls) {
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

inline void writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) ::_exit(4);
    done += std::size_t(n);
  }
}

}  // namespace detail

// Runs `piece` in a forked child in which every call of `calls` fails with
// `error`, and gives back what it returned. Nothing the piece does reaches
// this process but through the file system.
inline ChildOutcome runWithFailingCalls(const std::vector<long>& calls, int error,
                                        const std::function<std::string()>& piece) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {false, std::string("pipe: ") + std::strerror(errno)};
  const pid_t pid = ::fork();
  if (pid < 0) return {false, std::string("fork: ") + std::strerror(errno)};
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (!detail::failCalls(calls, error)) {
      detail::writeAll(pipeFds[1],
                       std::string("cannot install the filter: ") + std::strerror(errno));
      ::_exit(3);
    }
    detail::writeAll(pipeFds[1], piece());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) outcome.text.append(buffer, std::size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  outcome.ran = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return outcome;
}

}  // namespace pvq::test
