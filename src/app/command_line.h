#pragma once

// The command line: its raw text, the argument parser and the three switches (mdlStartUp).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace nettal {

// The text after the program name, rebuilt from argv so the parser yields the arguments as
// typed: joined by one blank, an argument that is empty or holds a blank or tab in quotes.
QString CommandLineFromArgv(int argc, const char* const* argv);
void SetCommandLineText(const QString& text);

QStringList ParseArgs(bool honourQuotes, std::int16_t maxArgs);
void InitArgs();
void OperateArgs();

// The GNU information options "--help" and "--version": when an argument is one of them
// (the first such one counts), the text to print on standard output before the program ends,
// without a window. Every other argument is left to InitArgs.
std::optional<QString> InformationRequest(int argc, const char* const* argv);
QString HelpText(const QString& programName);
QString VersionText(const QString& programName);

} // namespace nettal
