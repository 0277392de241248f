#pragma once

// The switches that make the program a command-line tool: "--report" prints the usage per
// period, "--status" the state of monitoring and "--check" whether a limit is exceeded, then
// it ends. None opens a window, needs a display, sets the lock flag or writes a file.

#include "usage/period_report.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace nettal {

// The exit statuses: 0 done, 1 a file could not be read or holds a damaged record, 2 the
// command line is wrong.
inline constexpr int ToolFailed = 1;
inline constexpr int ToolUsage = 2;

// What the tool switches on a command line ask for.
struct ToolRequest {
    enum class Command { Report, Status, Check } command = Command::Report;
    QString period = QStringLiteral("month");
    bool json = false;
    bool csv = false;
    QString file; // empty: the program's own settings file
    ReportSelection selection; // --from, --to, --last, --top
};

// True when the arguments ask for the tool (one of its switches is there). Sets `request`,
// or `error` with the one-line message for a command line the tool cannot run.
bool ParseToolRequest(const QStringList& arguments, ToolRequest& request, QString& error);

// When the command line asks for the tool: runs it, writing to standard output and error,
// and gives the exit status. Needs no application object and creates its own.
std::optional<int> RunCommandLineTool(int argc, char** argv);

} // namespace nettal
