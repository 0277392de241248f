/*
 * Runs one program to its end and gathers its exit result, output or start failure in a
 * ProgramRun. RunProgram forks with two pipes: one carries stdout and stderr, the other an errno
 * if execve fails. After a good start, WaitUntil alternates between asking for the child's end and
 * draining its output; a child that outlasts the deadline is signalled and waited for again. The
 * calling thread is blocked throughout, and a forked child is reaped before the return.
 */
#include "monitor/backends/pppd/program_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nettal::pppd {

namespace {

constexpr std::size_t MaxOutput = 64 * 1024;
constexpr int KillGraceMs = 3000;

using SteadyClock = std::chrono::steady_clock;

// Closes the descriptors from first up, sparing keep. With first 3 and keep 6 it closes 3 to 5,
// then those from 7; where close_range fails, a loop closes them one by one.
void CloseDescriptorsFrom(int first, int keep)
{
    // In the child between fork and execve: only async-signal-safe calls.
    if (keep >= first) {
        if (keep > first && ::close_range(static_cast<unsigned>(first), static_cast<unsigned>(keep - 1), 0) != 0)
            for (int fd = first; fd < keep; ++fd)
                ::close(fd);
        first = keep + 1;
    }
    if (::close_range(static_cast<unsigned>(first), ~0u, 0) != 0)
        for (int fd = first; fd < 4096; ++fd)
            ::close(fd);
}

void ReadAvailable(int fd, std::string& output)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Past the limit the data is still read but dropped, so that a talkative child does
            // not block on a full pipe. With 65000 bytes held, a read of 4096 adds just 536.
            if (output.size() < MaxOutput)
                output.append(buffer, std::min(static_cast<std::size_t>(n), MaxOutput - output.size()));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EOF, EAGAIN or an error: nothing more now
    }
}

// With WNOHANG, waitpid gives 0 for a child still running, hence false. After true the pid is free
// for reuse and must not be waited for or signalled again.
bool Reap(pid_t pid, ProgramRun& run, int options)
{
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(pid, &status, options);
    while (done < 0 && errno == EINTR);
    if (done != pid)
        return false;
    if (WIFEXITED(status)) {
        run.exited = true;
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return true;
}

// Reads output until the child ends or the deadline passes; true when it ended.
bool WaitUntil(pid_t pid, int outputFd, SteadyClock::time_point deadline, ProgramRun& run)
{
    for (;;) {
        // Asked before the deadline is checked, so a child that has just ended is not taken for a
        // timeout. Its last output may still be in the pipe, hence the read.
        if (Reap(pid, run, WNOHANG)) {
            ReadAvailable(outputFd, run.output);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{outputFd, POLLIN, 0};
        // A short wait: the child's end is seen by waitpid, not on the pipe, whose write end a
        // detached daemon may keep.
        const int waitMs = static_cast<int>(std::min<long long>(left.count(), 20));
        // Once the write ends are closed, poll returns at once with POLLHUP; the sleep keeps the
        // loop from spinning until the child ends.
        if (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN))
            ReadAvailable(outputFd, run.output);
        else if (p.revents & (POLLHUP | POLLERR))
            ::usleep(static_cast<useconds_t>(waitMs) * 1000);
    }
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, int timeLimitMs)
{
    ProgramRun run;
    // Built before the fork, since allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int output[2];
    int startReport[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        run.startError = errno;
        return run;
    }
    if (::pipe2(startReport, O_CLOEXEC) != 0) {
        run.startError = errno;
        ::close(output[0]);
        ::close(output[1]);
        return run;
    }
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (devNull >= 0)
            ::dup2(devNull, STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        CloseDescriptorsFrom(3, startReport[1]);
        ::signal(SIGPIPE, SIG_DFL);
        ::execve(program.c_str(), argv.data(), environ);
        const int err = errno;
        [[maybe_unused]] const ssize_t written = ::write(startReport[1], &err, sizeof err);
        ::_exit(127);
    }
    // Saved now, as the close calls below may change errno.
    const int forkError = errno;
    ::close(output[1]);
    ::close(startReport[1]);
    if (devNull >= 0)
        ::close(devNull);
    if (pid < 0) {
        run.startError = forkError;
        ::close(output[0]);
        ::close(startReport[0]);
        return run;
    }

    // The report pipe closes at a successful execve; an errno arrives when it failed.
    int err = 0;
    ssize_t n;
    do
        n = ::read(startReport[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    ::close(startReport[0]);
    if (n == static_cast<ssize_t>(sizeof err)) {
        run.startError = err != 0 ? err : ENOEXEC;
        Reap(pid, run, 0);
        // Reap noted the child's own _exit(127), which is not an exit of the program.
        run.exited = false;
        ::close(output[0]);
        return run;
    }

    ::fcntl(output[0], F_SETFL, ::fcntl(output[0], F_GETFL) | O_NONBLOCK);
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeLimitMs);
    if (!WaitUntil(pid, output[0], deadline, run)) {
        // Stays set even if the program then exits by itself on SIGTERM, so timedOut and exited
        // can both be true.
        run.timedOut = true;
        ::kill(pid, SIGTERM);
        if (!WaitUntil(pid, output[0], SteadyClock::now() + std::chrono::milliseconds(KillGraceMs), run)) {
            ::kill(pid, SIGKILL);
            Reap(pid, run, 0);
        }
    }
    ::close(output[0]);
    return run;
}

} // namespace nettal::pppd
