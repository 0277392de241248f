#pragma once

// What the kill tests share: the real program started in a folder of its own with its boxes
// answering themselves, the waits around it, and the workers that kill it side by side.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nettal::killkit {

std::int64_t NowMs();
QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& data);

// The program copied into `folder`, so that it keeps its settings there.
bool InstallProgram(const QString& folder, QString& binary);

// Starts the program in its folder with the simulated line connected from now (written to
// `since`); its standard error and output go to the folder's run.log. -1 when it cannot start.
pid_t StartProgram(const QString& folder, const QString& binary, std::int64_t& since);

// Waits until the program runs its event loop. Empty when it does; else why not.
std::string WaitRunning(pid_t pid, const QString& folder);

QString LogPath(const QString& folder);

// A worker's folder with the program installed in it.
struct ProgramFolder {
    std::unique_ptr<QTemporaryDir> dir;
    QString binary;
    QString path() const { return dir->path(); }
};

// count folders, each with the program. Empty when they are made; else why not.
std::string InstallPrograms(int count, std::vector<ProgramFolder>& folders);

// Runs work(i, folders[i]) on a thread of its own for every folder and waits for them all.
void RunWorkers(const std::vector<ProgramFolder>& folders, const std::function<void(int, const ProgramFolder&)>& work);

// What the workers tell from their threads: the first failures and how many kills there were.
struct WorkerFigures {
    std::mutex lock;
    std::vector<std::string> failures;
    std::atomic<int> kills{0};

    void fail(const std::string& text);
};

} // namespace nettal::killkit
