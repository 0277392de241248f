#pragma once

// A program run directly (fork and execve, never a shell) and watched without blocking: the
// caller asks now and then whether it has ended, from a timer of the event loop. Used to run
// pppd, which may detach a daemon that lives on, or stay in the foreground for the whole link.

#include <string>
#include <sys/types.h>
#include <vector>

namespace nettal::pppd {

class ChildProcess {
public:
    ChildProcess() = default;
    // A child still running is left to run (it may be carrying a link); it is reaped by init
    // once this program ends.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // arguments[0] is the program's own name. Standard input is /dev/null; standard output and
    // error go to an anonymous file in memory (never a pipe, which a daemon that lives on
    // could fill or get SIGPIPE from); other descriptors are not passed on. Returns 0 or the
    // errno that kept the program from starting.
    int start(const std::string& program, const std::vector<std::string>& arguments);

    // Reaps the child when it has ended; true once it has.
    bool ended();
    pid_t pid() const { return pid_; }
    bool exited() const { return exited_; } // ended by itself, with exitStatus()
    int exitStatus() const { return exitStatus_; }
    int signal() const { return signal_; } // the signal that ended it otherwise

    // What it wrote so far (the last 64 KiB at most).
    std::string output() const;

    void sendSignal(int signal) const;

private:
    pid_t pid_ = -1;
    int outputFd_ = -1;
    bool ended_ = false;
    bool exited_ = false;
    int exitStatus_ = 0;
    int signal_ = 0;
};

// The last message in a program's output: its last non-empty line with the lines before it
// that it continues (at most four lines), joined by blanks, without a leading "PATH/NAME: "
// for the program's name, at most 300 bytes.
std::string LastMessage(const std::string& output, const std::string& programName);

} // namespace nettal::pppd
