#pragma once

// Runs a program directly (fork and execve, never a shell) and waits for it to end, with a
// time limit. Used to run pppd, whose daemon detaches and lives on after the run ends.

#include <string>
#include <vector>

namespace nettal::pppd {

struct ProgramRun {
    int startError = 0; // errno when the program could not be started
    bool timedOut = false; // the time limit passed; the program was ended
    bool exited = false; // it ended by itself with exitStatus
    int exitStatus = 0;
    int signal = 0; // the signal that ended it otherwise
    std::string output; // what it wrote to stdout and stderr (at most 64 KiB)
};

// arguments[0] is the program's own name. Standard input is /dev/null, other descriptors are
// not passed on. After the time limit the program gets SIGTERM, and SIGKILL 3 s later.
// Descendants that keep the output open do not hold the run up.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, int timeLimitMs);

} // namespace nettal::pppd
