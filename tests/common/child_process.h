#pragma once
// A child process of a test whose standard output is read through a pipe: the services
// (relayd) and the test program itself running one device of a multi-process test.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

using Clock = std::chrono::steady_clock;

// A child process whose standard output is read through a pipe.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
    fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  ~ChildProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool started() const { return pid_ > 0; }

  // Reads what is there, waiting up to `ms`; false once the pipe is closed.
  bool Read(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    return n != 0;
  }
  // Reads until `done(output)` holds or the deadline passes.
  template <class Pred>
  bool ReadUntil(Pred done, Clock::time_point deadline) {
    while (!done(output) && Clock::now() < deadline) {
      if (!Read(50)) break;
    }
    return done(output);
  }
  // Waits for the exit (bounded); the exit status, or -1.
  int Wait(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (Read(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      Read(50);
    }
    return -1;
  }
  void Terminate() {
    if (pid_ > 0 && !exited_) kill(pid_, SIGTERM);
  }

  std::string output;

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
};

// This test program's own path, to run it again as a device.
inline std::string SelfPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// relayd as a child process on a loopback port of the system's choosing, with its token key in
// `dir`. `port` is empty when it did not start or never said where it listens (the process's
// output says why).
struct RelaydChild {
  std::unique_ptr<ChildProcess> process;
  std::filesystem::path keyFile;
  std::string port;
};

inline RelaydChild StartRelaydChild(const std::string& executable, const std::filesystem::path& dir,
                                    const std::string& key) {
  RelaydChild relayd;
  relayd.keyFile = dir / "relay_token.key";
  std::ofstream(relayd.keyFile) << key << "\n";
  relayd.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{executable, "--bind", "127.0.0.1", "--port", "0", "--token-key-file",
                               relayd.keyFile.string()},
      std::vector<std::string>{});
  if (!relayd.process->started()) return relayd;
  const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
  std::smatch m;
  if (relayd.process->ReadUntil(
          [&](const std::string& out) { return std::regex_search(out, m, listening); },
          Clock::now() + std::chrono::seconds(10)))
    relayd.port = m[1].str();
  return relayd;
}

// The two devices of a multi-process match test, each this program again running `deviceTest`
// (a disabled test) with MONSTER_MATCH_PORT, MONSTER_MATCH_USER and MONSTER_MATCH_KEY_FILE in
// its environment, plus what `extraEnv(user)` adds. Bob starts once Alice says "WAITING" (she
// waits in her room), so that the two do not both create one; then both get a minute to end
// and relayd is stopped. `aliceWaited` is false when Alice never got that far (Bob never ran).
struct DevicePair {
  std::unique_ptr<ChildProcess> alice, bob;
  bool aliceWaited = false;
  int aliceExit = -1, bobExit = -1;
};

inline DevicePair RunDevicePair(
    RelaydChild& relayd, const std::string& deviceTest,
    const std::function<std::vector<std::string>(const std::string& user)>& extraEnv = {}) {
  auto device = [&](const std::string& user) {
    std::vector<std::string> env{"MONSTER_MATCH_PORT=" + relayd.port, "MONSTER_MATCH_USER=" + user,
                                 "MONSTER_MATCH_KEY_FILE=" + relayd.keyFile.string()};
    if (extraEnv)
      for (auto& more : extraEnv(user)) env.push_back(std::move(more));
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{SelfPath(), "--gtest_also_run_disabled_tests",
                                 "--gtest_filter=" + deviceTest},
        env);
  };
  DevicePair pair;
  pair.alice = device("alice");
  pair.aliceWaited = pair.alice->ReadUntil(
      [](const std::string& out) { return out.find("WAITING") != std::string::npos; },
      Clock::now() + std::chrono::seconds(20));
  if (!pair.aliceWaited) return pair;
  pair.bob = device("bob");
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  pair.aliceExit = pair.alice->Wait(deadline);
  pair.bobExit = pair.bob->Wait(deadline);
  relayd.process->Terminate();
  relayd.process->Wait(Clock::now() + std::chrono::seconds(5));
  return pair;
}

}  // namespace test_support
