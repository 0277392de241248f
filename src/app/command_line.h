#pragma once

// The command line: its raw text, the argument parser and the three switches (mdlStartUp).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace nettal {

extern bool ArgHelp;
extern bool ArgRun;
extern bool ArgMinimise;

// The text after the program name, rebuilt from argv so the parser yields the arguments as
// typed: joined by one blank, an argument that is empty or holds a blank or tab in quotes.
QString CommandLineFromArgv(int argc, const char* const* argv);
void SetCommandLineText(const QString& text);

QStringList ParseArgs(bool honourQuotes, std::int16_t maxArgs);
void InitArgs();
void OperateArgs();

} // namespace nettal
