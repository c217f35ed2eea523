#pragma once
// Runs the built game as a child process, for the tests of what only a whole
// process shows: exit status, messages, signals, the environment. The game
// is looked up next to the test binary; every wait is capped, so a game that
// never ends fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class ChildProcess {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kCap{20};

    /// The game binary built with these tests, or "" (with the reason) when
    /// it is missing or older than the libraries it is linked from, as after
    /// building the test targets alone: a stale game would be tested in vain.
    static std::string gameBinary(std::string* whyNot = nullptr) {
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        auto game = self.parent_path() / "baizen";
        if (ec || !std::filesystem::exists(game, ec)) {
            if (whyNot) *whyNot = "the game binary is not next to the tests";
            return "";
        }
        auto built = std::filesystem::last_write_time(game, ec);
        for (const char* lib :
             {"libbaizen_app.a", "libbaizen_game.a", "libbaizen_platform.a", "libbaizen_engine.a"}) {
            auto path = self.parent_path() / lib;
            std::error_code libEc;
            if (std::filesystem::exists(path, libEc) &&
                std::filesystem::last_write_time(path, libEc) > built) {
                if (whyNot) *whyNot = game.string() + " is older than " + lib + ": build the baizen target";
                return "";
            }
        }
        return game.string();
    }

    /// Runs in the child just before the game starts; when it returns false
    /// the child ends with kSkipStatus instead (see skipped()).
    using BeforeStart = std::function<bool()>;
    static constexpr int kSkipStatus = 77;

    /// For a BeforeStart (or any forked child): mounts a new tmpfs with
    /// `options` (such as "size=64k") at `path`, seen by this process and
    /// its children alone, and fills it up when `full`. False where the
    /// system does not allow a private mount.
    static bool privateTmpfs(const std::string& path, const char* options, bool full) {
        const bool root = geteuid() == 0;
        if (unshare(root ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", path.c_str(), "tmpfs", 0, options) != 0)
            return false;
        if (!full) return true;
        const int fd = open((path + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        static const char zeros[4096] = {};
        while (write(fd, zeros, sizeof zeros) > 0) {
        }
        close(fd);
        return true;
    }

    /// Starts the game with these arguments; env entries set (a value) or
    /// remove (nullopt) variables of this process's environment.
    ChildProcess(const std::vector<std::string>& args,
                 const std::map<std::string, std::optional<std::string>>& env = {},
                 const BeforeStart& beforeStart = {}) {
        std::string game = gameBinary();
        std::vector<std::string> argStore{game};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (!env.count(entry.substr(0, entry.find('=')))) envStore.push_back(entry);
        }
        for (auto& [name, value] : env)
            if (value) envStore.push_back(name + "=" + *value);
        std::vector<char*> argv, envp;
        for (auto& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        int outPipe[2], errPipe[2];
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            dup2(outPipe[1], 1);
            dup2(errPipe[1], 2);
            int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) dup2(devnull, 0);
            // A test runner started in the background may have the stop signals ignored.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (beforeStart && !beforeStart()) _exit(kSkipStatus);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(outPipe[1]);
        close(errPipe[1]);
        m_outFd = outPipe[0];
        m_errFd = errPipe[0];
    }
    ~ChildProcess() {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_outFd >= 0) close(m_outFd);
        if (m_errFd >= 0) close(m_errFd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    /// Waits (at most the cap) until stdout holds a whole line; false if none came.
    bool waitForLine() {
        auto end = Clock::now() + kCap;
        while (out.find('\n') == std::string::npos && Clock::now() < end)
            if (!pump(100)) break;
        return out.find('\n') != std::string::npos;
    }

    void signal(int sig) const { kill(m_pid, sig); }

    /// Waits for the end (at most the cap, then kills it); reads all output.
    void wait() {
        auto end = Clock::now() + kCap;
        while (Clock::now() < end) {
            pump(20);
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                m_status = status;
                while (pump(0)) {
                }
                return;
            }
        }
        timedOut = true;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_reaped = true;
    }

    bool exitedWith(int code) const {
        return m_reaped && WIFEXITED(m_status) && WEXITSTATUS(m_status) == code;
    }
    /// Whether the child ended before the game started because its BeforeStart failed.
    bool skipped() const { return exitedWith(kSkipStatus); }
    bool killedBy(int sig) const { return m_reaped && WIFSIGNALED(m_status) && WTERMSIG(m_status) == sig; }
    /// For failure messages: how it ended and what it said.
    std::string describe() const {
        std::string how = timedOut                ? "still running after the cap"
                          : WIFEXITED(m_status)   ? "exit status " + std::to_string(WEXITSTATUS(m_status))
                          : WIFSIGNALED(m_status) ? std::string("killed by ") + strsignal(WTERMSIG(m_status))
                                                  : "?";
        return how + "\nstdout: " + out.substr(0, 2000) + "\nstderr: " + err.substr(0, 2000);
    }

    std::string out, err; ///< what the game printed
    bool timedOut = false;

  private:
    // Reads what is there on either pipe; false once both are closed.
    bool pump(int timeoutMs) {
        pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
        if (m_outFd < 0 && m_errFd < 0) {
            if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
            return false;
        }
        if (poll(fds, 2, timeoutMs) <= 0) return true;
        readFrom(fds[0], m_outFd, out);
        readFrom(fds[1], m_errFd, err);
        return true;
    }
    static void readFrom(const pollfd& p, int& fd, std::string& into) {
        if (fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, std::size_t(n));
        } else {
            close(fd);
            fd = -1;
        }
    }

    pid_t m_pid = -1;
    int m_outFd = -1, m_errFd = -1;
    int m_status = 0;
    bool m_reaped = false;
};
