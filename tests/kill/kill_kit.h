#pragma once

// What the kill tests share: the real program started in a folder of its own with its boxes
// answering themselves, and the waits around it.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <sys/types.h>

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

} // namespace nettal::killkit
