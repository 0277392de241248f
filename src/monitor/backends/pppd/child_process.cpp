/*
 * Runs a program with its output kept in memory and picks the last message out of that output.
 * start() forks, executes and reports whether the execution began; the owner then polls ended(),
 * which reaps the child without blocking, and may call output() while it runs or afterwards.
 * LastMessage() works on the text alone. One object is for one start(), since pid_, outputFd_ and
 * the end state describe a single child.
 */
#include "monitor/backends/pppd/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nettal::pppd {

namespace {

constexpr off_t MaxOutput = 64 * 1024;
constexpr std::size_t MaxMessage = 300;
constexpr std::size_t MaxMessageLines = 4;

// Closes the descriptors from first up except keep: for 3 and 5 that is 3 to 4, then 6 and above.
// The loops stand in where close_range() fails, the last one up to 4095.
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

} // namespace

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !ended_)
        ended(); // no zombie when it has just ended
    if (outputFd_ >= 0)
        ::close(outputFd_);
}

int ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments)
{
    // Built before the fork, as allocating is not async-signal-safe in the child. The first of
    // arguments becomes the program's argv[0]; nothing is added but the closing null.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Unlike a pipe, a memory file does not block the child when nobody reads it, and it keeps the
    // text after the child's end.
    outputFd_ = ::memfd_create("nettal-child-output", MFD_CLOEXEC);
    if (outputFd_ < 0)
        return errno;
    int startReport[2];
    if (::pipe2(startReport, O_CLOEXEC) != 0)
        return errno;
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (devNull >= 0)
            ::dup2(devNull, STDIN_FILENO);
        ::dup2(outputFd_, STDOUT_FILENO);
        ::dup2(outputFd_, STDERR_FILENO);
        // The report pipe has to stay open until the execve, which closes it by its close-on-exec
        // flag.
        CloseDescriptorsFrom(3, startReport[1]);
        ::signal(SIGPIPE, SIG_DFL);
        ::execve(program.c_str(), argv.data(), environ);
        const int err = errno;
        [[maybe_unused]] const ssize_t written = ::write(startReport[1], &err, sizeof err);
        ::_exit(127);
    }
    // Saved before close() can change it. The parent's write end must go, or the read below would
    // never see the pipe close.
    const int forkError = errno;
    ::close(startReport[1]);
    if (devNull >= 0)
        ::close(devNull);
    if (pid < 0) {
        ::close(startReport[0]);
        return forkError;
    }
    pid_ = pid;

    // The report pipe closes at a successful execve; an errno arrives when it failed. This
    // wait ends at the execve, which does not wait for anything the program does.
    int err = 0;
    ssize_t n;
    do
        n = ::read(startReport[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    ::close(startReport[0]);
    // A whole errno means that no program ran: the child is reaped here and pid_ reset, so that
    // sendSignal() does nothing.
    if (n == static_cast<ssize_t>(sizeof err)) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        ended_ = true;
        pid_ = -1;
        return err != 0 ? err : ENOEXEC;
    }
    return 0;
}

bool ChildProcess::ended()
{
    if (ended_ || pid_ <= 0)
        return true;
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(pid_, &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    // Zero means still running. An error such as ECHILD counts as ended too, with neither exit
    // status nor signal recorded.
    if (done == 0)
        return false;
    ended_ = true;
    if (done == pid_ && WIFEXITED(status)) {
        exited_ = true;
        exitStatus_ = WEXITSTATUS(status);
    } else if (done == pid_ && WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
    }
    return true;
}

std::string ChildProcess::output() const
{
    if (outputFd_ < 0)
        return {};
    struct stat st {};
    if (::fstat(outputFd_, &st) != 0)
        return {};
    // Only the tail is read: of 100000 bytes, those from 34464 on.
    const off_t from = std::max<off_t>(0, st.st_size - MaxOutput);
    std::string text(static_cast<std::size_t>(st.st_size - from), '\0');
    // The child's descriptors share this one's file offset, so a plain read() would move the place
    // where the child writes next.
    const ssize_t n = ::pread(outputFd_, text.data(), text.size(), from);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

void ChildProcess::sendSignal(int signal) const
{
    // Until the child is reaped its pid cannot go to another process; afterwards it can, so
    // nothing is sent.
    if (pid_ > 0 && !ended_)
        ::kill(pid_, signal);
}

std::string LastMessage(const std::string& output, const std::string& programName)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    while (!lines.empty() && Trimmed(lines.back()).empty())
        lines.pop_back();
    if (lines.empty())
        return {};
    // A message may go on over a few lines: an indented line, or one that starts in lower
    // case, continues the line above ("... device node by" / "executing the following ...").
    std::size_t first = lines.size() - 1;
    const auto continues = [](const std::string& line) {
        return !line.empty() && (IsBlank(line[0]) || (line[0] >= 'a' && line[0] <= 'z'));
    };
    // Steps up while the topmost line taken continues the one above, to four lines at most.
    while (first > 0 && lines.size() - first < MaxMessageLines && continues(lines[first]))
        --first;
    std::string message;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string part = Trimmed(lines[i]);
        if (part.empty())
            continue;
        if (!message.empty())
            message += ' ';
        message += part;
    }
    // pppd names itself before its option errors ("/usr/sbin/pppd: ..."); the box names it anyway.
    const std::size_t colon = message.find(": ");
    if (colon != std::string::npos) {
        // With programName "pppd", "/usr/sbin/pppd: bad option" loses its first 16 characters;
        // "Connect script failed: ..." keeps its head, which has spaces.
        const std::string head = message.substr(0, colon);
        const std::size_t slash = head.rfind('/');
        if (head.find(' ') == std::string::npos
            && (slash == std::string::npos ? head : head.substr(slash + 1)) == programName)
            message.erase(0, colon + 2);
    }
    if (message.size() > MaxMessage) {
        std::size_t cut = MaxMessage;
        // message[cut] is the first byte dropped. If it is a UTF-8 continuation byte, the cut
        // moves back to the character's start: a two-byte character at 299 and 300 gives 299.
        while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
            --cut;
        message = message.substr(0, cut) + "...";
    }
    return message;
}

} // namespace nettal::pppd
