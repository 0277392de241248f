#include "monitor/backends/pppd/pppd_exit_status.h"

#include "monitor/ras/ras_error_codes.h"

#include <algorithm>
#include <cctype>

namespace nettal::pppd {

namespace {

int CodeForConnectScript(const std::string& output)
{
    std::string upper = output;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    struct Report {
        const char* word;
        int code;
    };
    // The modem's result words, as chat scripts abort on them.
    constexpr Report reports[] = {
        {"BUSY", static_cast<int>(ras::ERROR_LINE_BUSY)},
        {"NO DIALTONE", static_cast<int>(ras::ERROR_NO_DIALTONE)},
        {"NO DIAL TONE", static_cast<int>(ras::ERROR_NO_DIALTONE)},
        {"NO CARRIER", static_cast<int>(ras::ERROR_NO_CARRIER)},
        {"NO ANSWER", static_cast<int>(ras::ERROR_NO_ANSWER)},
        {"VOICE", static_cast<int>(ras::ERROR_VOICE_ANSWER)},
    };
    for (const Report& r : reports)
        if (upper.find(r.word) != std::string::npos)
            return r.code;
    return static_cast<int>(ras::ERROR_FROM_DEVICE);
}

} // namespace

int CodeForExitStatus(int status, const std::string& output)
{
    using namespace ras;
    switch (status) {
    case 0: return 0;
    case 1: return static_cast<int>(ERROR_BACKEND_FAILURE); // a fatal error inside pppd
    case 2: return static_cast<int>(ERROR_CORRUPT_PHONEBOOK); // the peer's options are wrong
    case 3: return static_cast<int>(ERROR_PERMISSION_DENIED); // not setuid-root, not root
    case 4: return static_cast<int>(ERROR_NO_PPP_SUPPORT); // no PPP in the kernel
    case 5: return static_cast<int>(ERROR_USER_DISCONNECTION); // SIGINT, SIGTERM or SIGHUP
    case 6: return static_cast<int>(ERROR_PORT_ALREADY_OPEN); // the serial port is locked
    case 7: return static_cast<int>(ERROR_PORT_NOT_AVAILABLE); // the serial port cannot be opened
    case 8: return CodeForConnectScript(output); // the connect script failed
    case 9: return static_cast<int>(ERROR_DEVICE_DOES_NOT_EXIST); // the pty command cannot run
    case 10: return static_cast<int>(ERROR_PPP_NOT_CONVERGING); // PPP negotiation failed
    case 11: return static_cast<int>(ERROR_REMOTE_REFUSED); // the peer did not authenticate itself
    case 12: return static_cast<int>(ERROR_DISCONNECTION); // ended because idle
    case 13: return static_cast<int>(ERROR_DISCONNECTION); // the connect time limit was reached
    case 14: return static_cast<int>(ERROR_DISCONNECTION); // callback: this call ends, another comes in
    case 15: return static_cast<int>(ERROR_PPP_NO_RESPONSE); // the peer stopped answering echoes
    case 16: return static_cast<int>(ERROR_NO_CARRIER); // the modem hung up
    case 17: return static_cast<int>(ERROR_PPP_LOOPBACK_DETECTED); // serial loopback
    case 18: return static_cast<int>(ERROR_FROM_DEVICE); // the init script failed
    case 19: return static_cast<int>(ERROR_AUTHENTICATION_FAILURE); // we failed to authenticate
    default: return static_cast<int>(ERROR_UNKNOWN);
    }
}

} // namespace nettal::pppd
