#pragma once
// A server process for a test, started on a loopback port chosen at run time: it is started with
// its arguments and announces "listening <port>" on its standard output once it serves. The wait
// for that line is bounded, so a server that dies or never announces itself fails the test with
// the reason instead of hanging it. The destructor stops it: SIGTERM, a bounded wait, then
// SIGKILL.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The arguments of a backendd serving `contentDir` from `dataDir` on a loopback port of the
// system's choosing, logging errors only.
inline std::vector<std::string> BackenddArgs(const std::filesystem::path& dataDir,
                                             const std::filesystem::path& contentDir,
                                             std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {
      "--data-dir", dataDir.string(), "--content", contentDir.string(), "--bind",
      "127.0.0.1",  "--port",         "0",         "--log-level",       "error"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class BackenddProcess {
 public:
  BackenddProcess(const std::string& executable, const std::vector<std::string>& args,
                  std::chrono::milliseconds startTimeout = std::chrono::seconds(20)) {
    Start(executable, args, startTimeout);
  }
  ~BackenddProcess() { Stop(); }
  BackenddProcess(const BackenddProcess&) = delete;
  BackenddProcess& operator=(const BackenddProcess&) = delete;

  // The port it listens on; 0 when it did not start (error() says why).
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& error() const { return error_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // SIGTERM, up to `grace` for it to exit, then SIGKILL. Returns its wait status (-1 when there
  // was no process).
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5)) {
    return End(SIGTERM, grace);
  }
  // SIGKILL at once (a crash), and waits for it. Returns its wait status.
  int Kill() { return End(SIGKILL, std::chrono::milliseconds(0)); }

 private:
  // Sends `signal` (none when 0), waits up to `grace` for the process to end, then kills it.
  int End(int signal, std::chrono::milliseconds grace) {
    if (pid_ <= 0) return -1;
    if (signal != 0) ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto status = Reap(WNOHANG)) return *status;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (signal != SIGKILL) ::kill(pid_, SIGKILL);
    return Reap(0).value_or(-1);
  }
  // The wait status once the process has ended; nothing while it runs.
  std::optional<int> Reap(int options) {
    int status = 0;
    pid_t r = 0;
    do {
      r = ::waitpid(pid_, &status, options);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return std::nullopt;
    pid_ = -1;
    return r < 0 ? -1 : status;
  }

  static std::string Describe(int status) {
    if (status < 0) return "ended and could not be waited for";
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "ended (wait status " + std::to_string(status) + ")";
  }

  void Start(const std::string& executable, const std::vector<std::string>& args,
             std::chrono::milliseconds timeout) {
    // Everything the child needs is made before the fork: between fork and exec only
    // async-signal-safe calls are allowed, and the test process runs other threads.
    std::vector<std::string> argvStrings = {executable};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec, so no other child started meanwhile holds the write end open (which
    // would hide this one's death from the read below).
    if (::pipe2(out, O_CLOEXEC) != 0) {
      error_ = "pipe failed: " + std::string(std::strerror(errno));
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    if (pid_ < 0) {
      ::close(out[0]);
      error_ = "fork failed: " + std::string(std::strerror(errno));
      return;
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    while (line.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{out[0], POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ended = true;  // the write end closed: the process is gone (or closed its output)
        break;
      }
      line.append(buffer, static_cast<std::size_t>(n));
    }
    // Only the announcement is read; backendd logs to its standard error.
    ::close(out[0]);
    const std::string first = line.substr(0, line.find('\n'));
    if (line.find('\n') != std::string::npos && first.rfind("listening ", 0) == 0) {
      try {
        port_ = std::stoi(first.substr(10));
      } catch (const std::exception&) {
        port_ = 0;
      }
      if (port_ > 0) return;
    }
    const std::string said = first.empty() ? "nothing" : "\"" + first + "\"";
    if (line.find('\n') != std::string::npos) {
      Kill();
      error_ = executable + " said " + said + " instead of \"listening <port>\"";
    } else if (ended) {
      // It closed its output: give it a moment to exit and say how it ended.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      std::optional<int> status;
      while (!(status = Reap(WNOHANG)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (status) {
        error_ =
            executable + " " + Describe(*status) + " before it listened (it said " + said + ")";
      } else {
        Kill();
        error_ = executable + " closed its output without listening (it said " + said + ")";
      }
    } else {
      Kill();
      error_ = executable + " printed no \"listening <port>\" line within " +
               std::to_string(timeout.count()) + " ms (it said " + said + ")";
    }
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
};

}  // namespace testing_support
