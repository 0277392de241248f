#pragma once

// What pppd's exit tells, as a remote-access code.

#include <string>

namespace nettal::pppd {

// The remote-access code for pppd's exit status (0 for 0: the link is up and pppd detached).
// output is what pppd wrote before it ended; after a failed connect script it tells a busy
// line, no dial tone, no carrier or no answer apart when the chat script reported one.
int CodeForExitStatus(int status, const std::string& output);

} // namespace nettal::pppd
