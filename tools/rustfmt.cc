#include "tools/rustfmt.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Generated code defines a local macro named `try`, an identifier only in
// the 2015 edition.
char arg_rustfmt[] = "rustfmt";
char arg_edition[] = "--edition";
char arg_2015[] = "2015";
char* rustfmt_argv[] = {arg_rustfmt, arg_edition, arg_2015, nullptr};

void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // rustfmt stopped reading; its exit status tells why
    done += static_cast<std::size_t>(n);
  }
}

std::string read_all(int fd) {
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The pipes to and from the child, closed on every path.
struct Pipes {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  ~Pipes() {
    for (int fd : {in[0], in[1], out[0], out[1]})
      if (fd >= 0) close(fd);
  }
  bool open() { return pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0; }
  static void release(int& fd) {
    close(fd);
    fd = -1;
  }
};

// Starts rustfmt with the pipes as its standard input and output and its
// diagnostics discarded; SIGPIPE back at its default in the child.
bool spawn_rustfmt(Pipes& pipes, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&actions, pipes.in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipes.out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  int failed = posix_spawnp(&pid, "rustfmt", &actions, &attr, rustfmt_argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0;
}

}  // namespace

std::optional<std::string> rustfmt(const std::string& code) {
  Pipes pipes;
  if (!pipes.open()) return std::nullopt;
  // A rustfmt that exits before reading all of its input must not kill us
  // through a write to the closed pipe.
  auto previous = std::signal(SIGPIPE, SIG_IGN);
  pid_t pid = 0;
  bool spawned = spawn_rustfmt(pipes, pid);
  Pipes::release(pipes.in[0]);
  Pipes::release(pipes.out[1]);
  std::optional<std::string> formatted;
  if (spawned) {
    // Writing from another thread keeps both pipes moving whatever the size
    // of the code.
    std::thread writer([&] {
      write_all(pipes.in[1], code);
      Pipes::release(pipes.in[1]);
    });
    std::string text = read_all(pipes.out[0]);
    writer.join();
    int status = 0;
    pid_t waited;
    do waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    bool ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ok && !text.empty()) formatted = std::move(text);
  }
  std::signal(SIGPIPE, previous);
  return formatted;
}
