// SPDX-License-Identifier: GPL-3.0-or-later
// The batch as the system sees it, run as a separate process: stopped by a
// signal at any moment, or by a file that cannot grow, its output ends on a
// whole row; and it starts as many workers as it may use processors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char* const Header = "id,mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y";

std::string Read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Temp_path() {
  char name[] = "/tmp/quillmar_stop_test_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) ADD_FAILURE() << "mkstemp failed";
  close(fd);
  return name;
}

// A file of `rows` cases whose id is their row number from 0.
std::string Rows_file(int rows) {
  const std::string path = Temp_path();
  std::ofstream out(path, std::ios::binary);
  out << Header << '\n';
  for (int i = 0; i < rows; ++i) out << i << ",100,15,50,10,0.6,100,110,41\n";
  return path;
}

// What a stopped batch wrote must be the header and then rows 0, 1, 2, ...
// each whole, in order: empty, or whole lines only.
void Expect_whole_rows(const std::string& out) {
  if (out.empty()) return;
  ASSERT_EQ(out.back(), '\n') << "the output ends inside a row: ..." << out.substr(out.size() - std::min<std::size_t>(out.size(), 80));
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  ASSERT_EQ(line.rfind(std::string(Header) + ",Slope,", 0), 0u) << line;
  const auto fields = std::count(line.begin(), line.end(), ',');
  for (long id = 0; std::getline(lines, line); ++id) {
    ASSERT_EQ(line.rfind(std::to_string(id) + ",", 0), 0u) << "row " << id << ": " << line;
    ASSERT_EQ(std::count(line.begin(), line.end(), ','), fields) << "row " << id << ": " << line;
  }
}

// Starts the tool on `args`; its standard input is `in_path`, its standard
// output `out_fd`, its standard error `err_path`.
pid_t Spawn(const std::vector<std::string>& args, int in_fd, int out_fd, const std::string& err_path,
            int close_in_child = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
  if (close_in_child >= 0) posix_spawn_file_actions_addclose(&actions, close_in_child);
  std::vector<std::string> argv_text = {QUILLMAR_CLI};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, QUILLMAR_CLI, &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << QUILLMAR_CLI;
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST(CliStop, ASignalAtAnyMomentLeavesWholeRows) {
  // A stream of 10^6 rows, stopped after a random few milliseconds: half the
  // runs write to a file, half to a reader that takes its output slowly (the
  // writes then block, and a signal can arrive in the middle of one).  The
  // seed is printed so that a failure can be run again.
  constexpr int Rows = 1000000;
  constexpr int Runs = 50;
  const std::string input = Rows_file(Rows);
  const std::string err_path = Temp_path();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_ms(5, 200);
  for (int run = 0; run < Runs; ++run) {
    const int signal = run % 2 == 0 ? SIGINT : SIGTERM;
    const bool to_pipe = run % 4 >= 2;
    const auto delay = std::chrono::milliseconds(delay_ms(random));
    SCOPED_TRACE("run " + std::to_string(run) + ", " + std::to_string(delay.count()) + " ms, " +
                 (to_pipe ? "to a slow reader" : "to a file"));
    const int in_fd = open(input.c_str(), O_RDONLY);
    ASSERT_GE(in_fd, 0);
    std::string out;
    int status = 0;
    if (to_pipe) {
      int from_tool[2];
      ASSERT_EQ(pipe(from_tool), 0);
      const pid_t pid = Spawn({"--batch", "-"}, in_fd, from_tool[1], err_path, from_tool[0]);
      close(from_tool[1]);
      ASSERT_GT(pid, 0);
      const auto kill_at = std::chrono::steady_clock::now() + delay;
      bool sent = false;
      char buffer[4096];
      for (;;) {
        if (!sent && std::chrono::steady_clock::now() >= kill_at) {
          kill(pid, signal);
          sent = true;
        }
        pollfd ready{from_tool[0], POLLIN, 0};
        if (poll(&ready, 1, 1) <= 0) continue;
        const ssize_t count = read(from_tool[0], buffer, sizeof buffer);
        if (count <= 0) break;
        out.append(buffer, static_cast<std::size_t>(count));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      close(from_tool[0]);
      waitpid(pid, &status, 0);
    } else {
      const std::string out_path = Temp_path();
      const int out_fd = open(out_path.c_str(), O_WRONLY | O_TRUNC);
      const pid_t pid = Spawn({"--batch", "-"}, in_fd, out_fd, err_path);
      close(out_fd);
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_for(delay);
      kill(pid, signal);
      waitpid(pid, &status, 0);
      out = Read_file(out_path);
      std::remove(out_path.c_str());
    }
    close(in_fd);
    // Stopped before its handlers were in place, the tool is ended by the
    // signal itself, before it has written anything.
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_EQ(out, "");
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
      EXPECT_EQ(Read_file(err_path).rfind("quillmar-es: <stdin>: stopped by SIG", 0), 0u) << Read_file(err_path);
    }
    Expect_whole_rows(out);
    if (HasFatalFailure() || HasFailure()) break;
  }
  std::remove(input.c_str());
  std::remove(err_path.c_str());
}

TEST(CliStop, AFileThatCannotGrowEndsOnAWholeRow) {
  // A limit on the file's size stands in for a full disk: the write that
  // crosses it is partial, then fails.  The signal the limit raises is
  // ignored, so the write reports EFBIG; an ignored signal stays ignored in
  // the program the child runs, and the limit is inherited.
  const std::string input = Rows_file(20000);
  const std::string err_path = Temp_path();
  for (const rlim_t limit : {rlim_t{100}, rlim_t{70001}, rlim_t{300007}}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const std::string out_path = Temp_path();
    const int in_fd = open(input.c_str(), O_RDONLY);
    const int out_fd = open(out_path.c_str(), O_WRONLY | O_TRUNC);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    struct sigaction ignore {};
    struct sigaction previous_action {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous_action);
    rlimit small = previous;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const pid_t pid = Spawn({"--batch", "-"}, in_fd, out_fd, err_path);
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previous_action, nullptr);
    close(in_fd);
    close(out_fd);
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Read_file(err_path), "quillmar-es: cannot write the results: File too large\n");
    const std::string out = Read_file(out_path);
    EXPECT_LE(out.size(), limit);
    Expect_whole_rows(out);
    std::remove(out_path.c_str());
  }
  std::remove(input.c_str());
  std::remove(err_path.c_str());
}

#ifdef __linux__
// The threads of a running process.
int Thread_count(pid_t pid) {
  DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (tasks == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
  closedir(tasks);
  return count;
}

// The threads of the tool run with `args` on the processors `chosen`, once
// it has written the result of a first row and waits for more input (its
// workers have started by then).
int Threads_while_waiting(const std::vector<std::string>& args, const cpu_set_t& chosen) {
  cpu_set_t previous;
  if (sched_getaffinity(0, sizeof previous, &previous) != 0) return -1;
  if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) return -1;
  int to_tool[2];
  int from_tool[2];
  if (pipe(to_tool) != 0 || pipe(from_tool) != 0) return -1;
  const std::string err_path = Temp_path();
  const pid_t pid = Spawn(args, to_tool[0], from_tool[1], err_path, to_tool[1]);
  sched_setaffinity(0, sizeof previous, &previous);
  close(to_tool[0]);
  close(from_tool[1]);
  if (pid <= 0) return -1;
  const std::string first = std::string(Header) + "\n0,100,15,50,10,0.6,100,110,41\n";
  EXPECT_EQ(write(to_tool[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  std::string out;
  char buffer[4096];
  while (std::count(out.begin(), out.end(), '\n') < 2) {
    const ssize_t count = read(from_tool[0], buffer, sizeof buffer);
    if (count <= 0) break;
    out.append(buffer, static_cast<std::size_t>(count));
  }
  const int threads = Thread_count(pid);
  close(to_tool[1]);
  while (read(from_tool[0], buffer, sizeof buffer) > 0) {
  }
  close(from_tool[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read_file(err_path);
  std::remove(err_path.c_str());
  return threads;
}

TEST(CliWorkers, DefaultIsOnePerProcessorTheProcessMayUse) {
  // The tool inherits this thread's processors: two of them, or one on a
  // machine that lets this test use only one.  Its threads are the reading
  // thread, one worker per processor and whatever a runtime adds (a
  // sanitizer's): against a run with three workers, the default has as many
  // more or fewer as the processors differ from three.
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &chosen);
      ++taken;
    }
  }
  const int by_default = Threads_while_waiting({"--batch", "-"}, chosen);
  const int three = Threads_while_waiting({"--batch", "-", "--jobs", "3"}, chosen);
  ASSERT_GT(by_default, 0);
  ASSERT_GT(three, 0);
  EXPECT_EQ(by_default - three, taken - 3);
}
#endif

}  // namespace
