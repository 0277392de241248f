/*
 * Translates NetworkManager's numeric reasons, D-Bus error names and connection types into
 * remote-access codes and short words. For a failed activation two reason tables are asked in
 * turn, where 0 from one means not known and passes the question on; a failed call goes through a
 * table of error name endings instead. Both ways end in a general code when nothing fits. The
 * functions keep no state and depend only on their arguments.
 */
#include "monitor/backends/networkmanager/nm_mapping.h"

#include "monitor/ras/ras_error_codes.h"

namespace nettal::nm {

namespace {

// The remote-access constants are ras::DWORD while the functions here return int, so the
// conversion is made in this one place.
constexpr int Code(ras::DWORD code) { return static_cast<int>(code); }

// Several reasons share one code where the remote-access codes make no finer distinction: 15, 16
// and 17 all become ERROR_NO_IP_ADDRESSES. A reason not listed must give 0, since
// CodeForActivationFailure goes on to the active connection's reason only then.
int CodeForDeviceReason(unsigned reason)
{
    using namespace ras;
    switch (reason) {
    case 4: return Code(ERROR_DEVICE_NOT_READY); // config-failed
    case 5:
    case 6: return Code(ERROR_IP_CONFIGURATION); // ip-config unavailable, expired
    case 7: return Code(ERROR_INTERACTIVE_MODE); // no-secrets
    case 8:
    case 9:
    case 10: return Code(ERROR_AUTHENTICATION_FAILURE); // 802.1x supplicant
    case 11: return Code(ERROR_REQUEST_TIMEOUT); // supplicant-timeout
    case 12: return Code(ERROR_BACKEND_FAILURE); // ppp-start-failed
    case 13: return Code(ERROR_REMOTE_DISCONNECTION); // ppp-disconnect
    case 14: return Code(ERROR_PPP_NOT_CONVERGING); // ppp-failed
    case 15:
    case 16:
    case 17: return Code(ERROR_NO_IP_ADDRESSES); // dhcp
    case 23: return Code(ERROR_LINE_BUSY); // modem-busy
    case 24: return Code(ERROR_NO_DIALTONE); // modem-no-dial-tone
    case 25: return Code(ERROR_NO_CARRIER); // modem-no-carrier
    case 26: return Code(ERROR_NO_ANSWER); // modem-dial-timeout
    case 27:
    case 28: return Code(ERROR_FROM_DEVICE); // modem dial, init failed
    case 29: return Code(ERROR_WRONG_INFO_SPECIFIED); // gsm-apn-failed
    case 30:
    case 32:
    case 33: return Code(ERROR_DEST_NOT_REACHABLE); // gsm registration
    case 31: return Code(ERROR_NO_DIALIN_PERMISSION); // gsm-registration-denied
    case 34:
    case 59: return Code(ERROR_AUTHENTICATION_FAILURE); // PIN check failed, PIN incorrect
    case 35:
    case 36:
    case 43:
    case 45: return Code(ERROR_DEVICE_DOES_NOT_EXIST); // firmware, removed, no modem, no SIM
    case 37: return Code(ERROR_DISCONNECTION); // sleeping
    case 38: return Code(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY); // connection-removed
    case 39: return Code(ERROR_USER_DISCONNECTION); // user-requested
    case 40: return Code(ERROR_NO_CARRIER); // carrier
    case 44:
    case 57: return Code(ERROR_HARDWARE_FAILURE); // bluetooth, modem failed
    case 46:
    case 47: return Code(ERROR_INTERACTIVE_MODE); // SIM PIN or PUK required
    case 48: return Code(ERROR_WRONG_INFO_SPECIFIED); // SIM wrong
    case 52: return Code(ERROR_BACKEND_FAILURE); // ModemManager unavailable
    case 53:
    case 67: return Code(ERROR_DEST_NOT_REACHABLE); // SSID, peer not found
    case 64:
    case 65: return Code(ERROR_IP_CONFIGURATION); // duplicate address, method unsupported
    default: return 0;
    }
}

// The active connection's reasons have a numbering of their own: 4 means a stopped service here
// but a failed configuration in the device table, so the two arguments must not be swapped. Here
// too 0 means that the reason says nothing useful.
int CodeForActiveReason(unsigned reason)
{
    using namespace ras;
    switch (reason) {
    case 2: return Code(ERROR_USER_DISCONNECTION); // user-disconnected
    case 3: return Code(ERROR_DISCONNECTION); // device-disconnected
    case 4:
    case 8: return Code(ERROR_BACKEND_FAILURE); // service stopped, failed to start
    case 5: return Code(ERROR_IP_CONFIGURATION); // ip-config-invalid
    case 6:
    case 7: return Code(ERROR_REQUEST_TIMEOUT); // connect, service-start time-out
    case 9: return Code(ERROR_INTERACTIVE_MODE); // no-secrets
    case 10: return Code(ERROR_AUTHENTICATION_FAILURE); // login-failed
    case 11: return Code(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY); // connection-removed
    case 12: return Code(ERROR_BACKEND_FAILURE); // dependency-failed
    case 13:
    case 14: return Code(ERROR_DEVICE_DOES_NOT_EXIST); // device realize failed, removed
    default: return 0;
    }
}

} // namespace

// Unknown types end as "lan". "wireguard" gives "vpn", while "vlan" gives "lan" although
// IsTunnelType accepts it, so the device type alone does not tell whether a connection is a
// tunnel.
std::string DeviceTypeOf(const QString& connectionType)
{
    if (IsModemType(connectionType))
        return "modem";
    if (IsTunnelType(connectionType) && connectionType != QLatin1String("vlan")
        && connectionType != QLatin1String("macvlan"))
        return "vpn";
    return "lan";
}

// The names are compared whole and with case. A type added here is also reported as "vpn" by
// DeviceTypeOf unless it is excluded there.
bool IsTunnelType(const QString& connectionType)
{
    for (const char* type : {"vpn", "wireguard", "tun", "ip-tunnel", "vxlan", "vlan", "macvlan", "macsec", "6lowpan"})
        if (connectionType == QLatin1String(type))
            return true;
    return false;
}

// Both DeviceTypeOf and the Internet state's choice between modem and LAN rest on this list, so a
// type added here changes both.
bool IsModemType(const QString& connectionType)
{
    for (const char* type : {"gsm", "cdma", "bluetooth", "pppoe", "adsl"})
        if (connectionType == QLatin1String(type))
            return true;
    return false;
}

int CodeForActivationFailure(unsigned activeReason, unsigned deviceReason)
{
    // With device reason 7 and active reason 10 the result is ERROR_INTERACTIVE_MODE, from the
    // device; with device reason 0 the same active reason gives ERROR_AUTHENTICATION_FAILURE.
    if (const int code = CodeForDeviceReason(deviceReason); code != 0)
        return code;
    if (const int code = CodeForActiveReason(activeReason); code != 0)
        return code;
    return Code(ras::ERROR_PORT_DISCONNECTED); // it failed, nobody said why
}

int CodeForDBusError(const QString& errorName)
{
    using namespace ras;
    // Only the end of an error name is compared, because the part before it differs between the
    // bus and NetworkManager's interfaces. The leading dot makes the last element match whole, so
    // ".Timeout" fits "org.freedesktop.DBus.Error.Timeout" but not a name ending in "TimedOut".
    struct Known {
        const char* suffix;
        ras::DWORD code;
    };
    // NetworkManager's own errors end in these names; polkit's refusal is PermissionDenied.
    static const Known known[] = {
        {".PermissionDenied", ERROR_PERMISSION_DENIED},
        {".AccessDenied", ERROR_PERMISSION_DENIED},
        {".NotAuthorized", ERROR_PERMISSION_DENIED},
        {".UnknownConnection", ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
        {".InvalidConnection", ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
        {".UnknownDevice", ERROR_DEVICE_DOES_NOT_EXIST},
        {".ConnectionNotAvailable", ERROR_PORT_NOT_AVAILABLE},
        {".DependencyFailed", ERROR_BACKEND_FAILURE},
        {".ConnectionAlreadyActive", ERROR_PORT_ALREADY_OPEN},
        {".ConnectionActivating", ERROR_DIAL_ALREADY_IN_PROGRESS},
        {".MissingPlugin", ERROR_DEVICETYPE_DOES_NOT_EXIST},
        {".NoSecrets", ERROR_INTERACTIVE_MODE},
        {".Timeout", ERROR_REQUEST_TIMEOUT},
        {".NoReply", ERROR_REQUEST_TIMEOUT},
        {".ServiceUnknown", ERROR_RASMAN_CANNOT_INITIALIZE},
        {".NameHasNoOwner", ERROR_RASMAN_CANNOT_INITIALIZE},
        {".Disconnected", ERROR_RASMAN_CANNOT_INITIALIZE},
        {".NoServer", ERROR_RASMAN_CANNOT_INITIALIZE},
        {".UnknownObject", ERROR_INVALID_PORT_HANDLE},
        {".NotActive", ERROR_PORT_NOT_CONNECTED},
    };
    // No ending in the table is the end of another, so the order of the entries does not affect
    // the result. The NoReply that CallInEventLoop sets itself is found here as
    // ERROR_REQUEST_TIMEOUT.
    for (const Known& k : known)
        if (errorName.endsWith(QLatin1String(k.suffix)))
            return Code(k.code);
    // The "Failed" name that the call functions put in for a nameless error has no entry and ends
    // here.
    return Code(ERROR_BACKEND_FAILURE);
}

QString MeteredText(unsigned metered)
{
    // Values 3 and 4 are NetworkManager's own guesses and are marked as such; 0 and numbers not
    // listed read "unknown".
    switch (metered) {
    case 1: return QStringLiteral("yes");
    case 2: return QStringLiteral("no");
    case 3: return QStringLiteral("yes (guessed)");
    case 4: return QStringLiteral("no (guessed)");
    default: return QStringLiteral("unknown");
    }
}

} // namespace nettal::nm
