/*
 * Starts a program with posix_spawn and returns its exit code with all it wrote. Run makes a
 * channel for each output, a Pipe or a Terminal, and hands the write ends to the child through
 * Spawn. It then closes its own write ends, drains both read ends and waits for the child. That
 * order matters: a write end left open would keep the pipe from ending, and a wait before the
 * drain could block for good on a full pipe.
 */
#include "tests/support/ToolRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

// The child gets this process's environment through it.
extern char** environ;

namespace kasys::test {
namespace {

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Owns both descriptors of a pipe. A closed end is set to -1, so the destructor closes only what
// Run has left open.
class Pipe {
public:
    Pipe() {
        // Close-on-exec keeps these descriptors out of the child; the copies that dup2 puts on 1
        // and 2 do not carry the flag.
        if (pipe2(ends_.data(), O_CLOEXEC) != 0)
            ThrowErrno("pipe2");
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int read() const { return ends_[0]; }
    int write() const { return ends_[1]; }
    void CloseRead() { Close(ends_[0]); }
    void CloseWrite() { Close(ends_[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    std::array<int, 2> ends_{-1, -1};
};

// A pseudo-terminal: the program writes to its slave side as to a terminal,
// and what it writes is read from the master side.
class Terminal {
public:
    // Wide enough that no line the programs write is cut to fit.
    static constexpr unsigned short kColumns = 400;

    Terminal() {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = kColumns;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            ThrowErrno("openpty");
        // openpty takes no close-on-exec flag, so both ends get it afterwards. As with Pipe, the
        // child then keeps only its copy on descriptor 2.
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        fcntl(slave_, F_SETFD, FD_CLOEXEC);
    }
    ~Terminal() {
        CloseRead();
        CloseWrite();
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int read() const { return master_; }
    int write() const { return slave_; }
    void CloseRead() { Close(master_); }
    void CloseWrite() { Close(slave_); }

private:
    static void Close(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int master_ = -1;
    int slave_ = -1;
};

// Starts args[0], which must be a path, as posix_spawn does not search PATH; args must not be
// empty. With a standardOutput file the pipe gets no writer in the child, so its reader sees the
// end as soon as Run closes its own write end.
pid_t Spawn(const std::vector<std::string>& args, Pipe& out, int errorOutput,
            const std::string& standardOutput) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file is opened in the child without O_CREAT or O_TRUNC: it must exist, and its old
    // contents are not cut.
    if (standardOutput.empty())
        posix_spawn_file_actions_adddup2(&actions, out.write(), STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, standardOutput.c_str(), O_WRONLY,
                                         0);
    posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
    std::vector<char*> argv;
    // The pointers lead into args, which outlives the call.
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        // posix_spawn returns its error number, whereas ThrowErrno looks in errno.
        errno = failed;
        ThrowErrno("posix_spawn " + args[0]);
    }
    return child;
}

// Reads both outputs to their end, as the child writes them, so that neither
// fills up while the other is waited for. A terminal ends with EIO once the
// child has closed it.
void Drain(int out, int err, ToolResult& result) {
    std::array<pollfd, 2> fds{pollfd{out, POLLIN, 0}, pollfd{err, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event leads to a read, a hang-up too: bytes still buffered come out first and
            // the end shows as 0 or an error.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // poll skips an entry with a negative descriptor, so the loop goes on with the
                // other output alone. The descriptor itself stays open for its owner to close.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

int WaitForExit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            ThrowErrno("waitpid");
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A program killed by SIGKILL, signal 9, gives 137.
    return 128 + WTERMSIG(status);
}

// ErrorChannel is Pipe or Terminal; both offer read, write and CloseWrite, which is all that is
// used here.
template <class ErrorChannel>
ToolResult Run(const std::vector<std::string>& argv, const std::string& standardOutput) {
    Pipe out;
    ErrorChannel err;
    const pid_t child = Spawn(argv, out, err.write(), standardOutput);
    out.CloseWrite();
    err.CloseWrite();
    ToolResult result;
    Drain(out.read(), err.read(), result);
    result.exitCode = WaitForExit(child);
    return result;
}

// Puts the program first and the plug-in option next: {"check"} becomes {tool, "--plugin",
// plug-in, "check"}. Only an argument that is exactly "--plugin" counts as the caller's own.
std::vector<std::string> ToolArguments(std::vector<std::string> args) {
    if (std::find(args.begin(), args.end(), "--plugin") == args.end())
        args.insert(args.begin(), {"--plugin", BuiltPluginPath()});
    args.insert(args.begin(), ToolPath());
    return args;
}

}  // namespace

std::string ToolPath() {
    return KASYS_BINARY_DIR "/bin/kasysconfig";
}

std::string BuiltPluginPath() {
    return KASYS_BINARY_DIR "/lib/KaSystemConfig.so";
}

std::string XmdxPath() {
    return KASYS_BINARY_DIR "/bin/xmdx";
}

ToolResult RunProgram(const std::vector<std::string>& argv, ErrorOutput errorOutput,
                      const std::string& standardOutput) {
    if (errorOutput == ErrorOutput::kTerminal)
        return Run<Terminal>(argv, standardOutput);
    return Run<Pipe>(argv, standardOutput);
}

ToolResult RunTool(std::vector<std::string> args, const std::string& standardOutput) {
    return RunProgram(ToolArguments(std::move(args)), ErrorOutput::kPipe, standardOutput);
}

ToolResult RunToolOnTerminal(std::vector<std::string> args) {
    return RunProgram(ToolArguments(std::move(args)), ErrorOutput::kTerminal);
}

}  // namespace kasys::test
