// pppd's pid files and /proc/PID/cmdline on any bytes: a pid read is positive, the second line
// holds no line break, and the arguments joined by NUL give the text back.

#include "monitor/backends/pppd/running_links.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<nettal::pppd::PidFileText> file = nettal::pppd::ParsePidFile(text))
        if (file->pid <= 0 || file->secondLine.find('\n') != std::string::npos)
            std::abort();
    const std::vector<std::string> arguments = nettal::pppd::SplitArguments(text);
    std::string joined;
    for (const std::string& argument : arguments)
        joined.append(argument).append(1, '\0');
    // The kernel ends the last argument with a NUL too; a text without it reads the same.
    if (joined != text && joined != std::string(text) + '\0')
        std::abort();
    (void)nettal::pppd::CalledPeer(arguments);
    return 0;
}
