/*
 * Looks up the local host name and its IPv4 addresses between a startup and a cleanup of the host
 * resolver. ObtainIP calls SocketsInitialize, asks for the name and then for its addresses, and
 * hands out the list only if SocketsCleanup succeeds too. Failures are reported in message boxes,
 * so the caller sees just an empty result.
 */
#include "monitor/obtain_ip.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/host_resolver.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"

namespace nettal {

namespace {

constexpr std::uint16_t SocketsVersion = 257; // 1.1
constexpr int MinSockets = 1;

// Without installed message boxes the text is dropped silently.
void Exclamation(const QString& text)
{
    if (MessageBoxes* boxes = platform().messageBoxes)
        boxes->show({text}, MsgButtons::Ok, MsgIcon::Exclamation);
}

void NotResponding() { Exclamation(MonitorText::tr("Winsock.dll is not responding.")); }

QString Dotted(const Ipv4Address& address)
{
    QString text;
    for (const std::uint8_t byte : address) {
        text += QString::number(byte);
        text += QLatin1Char('.');
    }
    // Each byte was followed by a dot, so the last one is cut off.
    text.chop(1);
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Text of blanks alone must leave here, as substr would throw on npos. For "  ab " first is 2
    // and the last non-blank is 3, giving length 2.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::int32_t HiByte(std::uint16_t w) { return (w / 256) & 255; }

std::int32_t LoByte(std::uint16_t w) { return w & 255; }

bool SocketsInitialize()
{
    bool ok = false;
    Guarded("SocketsInitialize", [&] {
        HostResolver* resolver = platform().hostResolver;
        SocketsLibraryData data;
        if (!resolver || resolver->startup(SocketsVersion, data) != 0) {
            NotResponding();
            return;
        }
        // The major version is in the low byte: 257 is 1 * 256 + 1, version 1.1. A word of 1 means
        // 1.0 and is refused, while 2 means 2.0 and passes.
        const std::int32_t major = LoByte(data.wVersion);
        const std::int32_t minor = HiByte(data.wVersion);
        if (major < 1 || (major == 1 && minor < 1)) {
            Exclamation(MonitorText::tr("Windows Sockets version %1.%2 is not supported by winsock.dll")
                            .arg(QString::number(major), QString::number(minor)));
            return;
        }
        if (data.iMaxSockets < MinSockets) {
            Exclamation(MonitorText::tr("This application requires a minimum of %1 supported sockets.")
                            .arg(QString::number(MinSockets)));
            return;
        }
        ok = true;
    });
    return ok;
}

bool SocketsCleanup()
{
    bool ok = false;
    Guarded("SocketsCleanup", [&] {
        HostResolver* resolver = platform().hostResolver;
        // With no resolver there is nothing to close, which counts as success.
        const int r = resolver ? resolver->cleanup() : 0;
        if (r != 0) {
            if (MessageBoxes* boxes = platform().messageBoxes)
                boxes->show({MonitorText::tr("Socket error %1 occurred in Cleanup.").arg(QString::number(r))},
                            MsgButtons::Ok, MsgIcon::None);
            return;
        }
        ok = true;
    });
    return ok;
}

QString ObtainIP(QString& hostName)
{
    QString result;
    Guarded("ObtainIP", [&] {
        // Cleared first, so a caller's old name does not survive a failed lookup.
        hostName.clear();
        if (!SocketsInitialize())
            return;
        // Needs no null check: SocketsInitialize returns true only when a resolver is installed.
        HostResolver& resolver = *platform().hostResolver;
        QString list;
        std::string name;
        if (resolver.hostName(name) != 0) {
            Exclamation(MonitorText::tr("Windows sockets error %1").arg(QString::number(resolver.lastError())));
        } else if (const auto addresses = resolver.hostAddresses(TrimBlanks(name)); !addresses) {
            NotResponding();
        } else {
            // Set only once the addresses are known, and untrimmed; the blanks were removed just
            // for the lookup.
            hostName = QString::fromLocal8Bit(name);
            for (const Ipv4Address& a : *addresses) {
                if (!list.isEmpty())
                    list += QLatin1Char(';');
                list += Dotted(a);
            }
        }
        // Also reached after a failed name or address lookup, to close the library; the list is
        // then empty. A failed cleanup discards the addresses but leaves hostName set.
        if (SocketsCleanup())
            result = list;
    });
    return result;
}

} // namespace nettal
