/*
 * Puts copies of the program into temporary folders, starts them as child processes and follows
 * them through their logs. InstallPrograms comes first, then StartProgram for a folder, then
 * WaitRunning with the pid it returned. The folder ties the steps together: it holds the binary,
 * the ini file and the run.log that StartProgram has opened and WaitRunning searches. RunWorkers
 * drives the folders in parallel, and WorkerFigures collects what goes wrong.
 */
#include "kill_kit.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nettal::killkit {

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

QByteArray ReadFile(const QString& path)
{
    // A file that cannot be opened reads as empty, so a log can be polled before it exists.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QString LogPath(const QString& folder) { return folder + QStringLiteral("/run.log"); }

bool InstallProgram(const QString& folder, QString& binary)
{
    // The path is set even when the copy fails. QFile::copy does not overwrite, so the folder must
    // not hold a program yet.
    binary = folder + QStringLiteral("/nettal");
    if (!QFile::copy(QStringLiteral(NETTAL_ANSWERING_BINARY), binary))
        return false;
    return QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

pid_t StartProgram(const QString& folder, const QString& binary, std::int64_t& since)
{
    // Taken before the spawn, so the line counts as connected from a moment before the program
    // runs.
    since = NowMs();
    WriteFile(folder + QStringLiteral("/NettalSim.ini"),
              QByteArray("[Lines]\r\nSimulated ISP=connected ").append(QByteArray::number(since)).append("\r\n"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray logPath = QFile::encodeName(LogPath(folder));
    // Truncating empties the log at each start, so the marker of an earlier run cannot satisfy
    // WaitRunning. The dup2 must come second, as it copies the descriptor opened here; both
    // streams then share one file position.
    posix_spawn_file_actions_addopen(&actions, 2, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    // A guard of the folder's own: the programs of several workers and tests are no other
    // instances of each other, so a run that was killed is seen as one.
    std::vector<QByteArray> env{"QT_QPA_PLATFORM=offscreen",
                                "LC_ALL=en_US.UTF-8",
                                "LANG=en_US.UTF-8",
                                "HOME=" + QFile::encodeName(folder),
                                "XDG_RUNTIME_DIR=" + QFile::encodeName(folder),
                                "NETTAL_ANSWERING_GUARD=" + QFile::encodeName(folder)};
    // The pointers refer into env, which must stay unchanged until the spawn. The child gets just
    // these variables and inherits none from the test.
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray program = QFile::encodeName(binary);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number, and pid has no defined value after a failure, hence the
    // reset.
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string WaitRunning(pid_t pid, const QString& folder)
{
    for (int waited = 0; waited < 60000; waited += 5) {
        // The log is read before the exit check, so a program that wrote the marker and then ended
        // still counts as started.
        if (ReadFile(LogPath(folder)).contains("NETTAL-RUNNING"))
            return {};
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return "the program ended during start-up: " + ReadFile(LogPath(folder)).toStdString();
        ::usleep(5000);
    }
    // The program is still running after a timeout; ending it is up to the caller.
    return "no start within 60 s: " + ReadFile(LogPath(folder)).toStdString();
}

std::string InstallPrograms(int count, std::vector<ProgramFolder>& folders)
{
    for (int i = 0; i < count; ++i) {
        // The folder owns its directory, which is deleted along with it. After a failure the
        // folders finished so far stay in the list.
        ProgramFolder folder{std::make_unique<QTemporaryDir>(), QString()};
        if (!folder.dir->isValid())
            return "no temporary folder";
        if (!InstallProgram(folder.path(), folder.binary))
            return "the program cannot be installed in " + folder.path().toStdString();
        folders.push_back(std::move(folder));
    }
    return {};
}

void RunWorkers(const std::vector<ProgramFolder>& folders, const std::function<void(int, const ProgramFolder&)>& work)
{
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while threads run; the references hold
    // because all threads are joined before the return.
    for (std::size_t i = 0; i < folders.size(); ++i)
        threads.emplace_back([&, i] { work(static_cast<int>(i), folders[i]); });
    for (std::thread& t : threads)
        t.join();
}

void WorkerFigures::fail(const std::string& text)
{
    // The mutex is not recursive, so a caller already holding lock must append to failures
    // directly. The list stops growing here at 20 entries.
    std::lock_guard<std::mutex> hold(lock);
    if (failures.size() < 20)
        failures.push_back(text);
}

} // namespace nettal::killkit
