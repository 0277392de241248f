#include "monitor/ras/ras_error_texts.h"

#include "monitor/ras/ras_error_codes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string.h> // strerrordesc_np

namespace nettal::ras {

namespace {

struct ErrorText {
    DWORD code;
    const char* text;
};

// Sorted by code.
constexpr ErrorText errorTexts[] = {
    {ERROR_INVALID_PORT_HANDLE, "The connection handle is not valid."},
    {ERROR_PORT_ALREADY_OPEN, "The port is already in use."},
    {ERROR_BUFFER_TOO_SMALL, "The buffer passed is too small for the answer."},
    {ERROR_WRONG_INFO_SPECIFIED, "The information given for the connection is not correct."},
    {ERROR_PORT_NOT_CONNECTED, "The port is not connected."},
    {ERROR_DEVICE_DOES_NOT_EXIST, "The device does not exist."},
    {ERROR_DEVICETYPE_DOES_NOT_EXIST, "The device type does not exist."},
    {ERROR_BUFFER_INVALID, "The buffer passed is not valid."},
    {ERROR_PORT_NOT_FOUND, "The port was not found."},
    {ERROR_ALREADY_DISCONNECTING, "The connection is already being closed."},
    {ERROR_PORT_NOT_OPEN, "The port is not open."},
    {ERROR_PORT_DISCONNECTED, "The port was disconnected."},
    {ERROR_CANNOT_OPEN_PHONEBOOK, "The list of connection entries could not be opened."},
    {ERROR_CANNOT_LOAD_PHONEBOOK, "The list of connection entries could not be read."},
    {ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, "There is no connection entry of that name."},
    {ERROR_CANNOT_WRITE_PHONEBOOK, "The list of connection entries could not be written."},
    {ERROR_CORRUPT_PHONEBOOK, "The list of connection entries holds invalid data."},
    {ERROR_DISCONNECTION, "The connection was closed."},
    {ERROR_REMOTE_DISCONNECTION, "The remote side closed the connection."},
    {ERROR_HARDWARE_FAILURE, "The connection was closed because the device failed."},
    {ERROR_USER_DISCONNECTION, "The connection was closed by the user."},
    {ERROR_INVALID_SIZE, "The size of the record passed is not known."},
    {ERROR_PORT_NOT_AVAILABLE, "The device is in use or not set up for connecting."},
    {ERROR_UNKNOWN, "An unknown remote-access error occurred."},
    {ERROR_WRONG_DEVICE_ATTACHED, "The device attached to the port is not the one expected."},
    {ERROR_REQUEST_TIMEOUT, "The request timed out."},
    {ERROR_AUTH_INTERNAL, "An internal authentication error occurred."},
    {ERROR_RESTRICTED_LOGON_HOURS, "The account may not connect at this time of day."},
    {ERROR_ACCT_DISABLED, "The account is disabled."},
    {ERROR_PASSWD_EXPIRED, "The password of the account has expired."},
    {ERROR_NO_DIALIN_PERMISSION, "The account has no permission to connect."},
    {ERROR_SERVER_NOT_RESPONDING, "The remote server does not respond."},
    {ERROR_FROM_DEVICE, "The device reported an error."},
    {ERROR_UNRECOGNIZED_RESPONSE, "The device gave an answer that was not understood."},
    {ERROR_FILE_COULD_NOT_BE_OPENED, "A file needed for the connection could not be opened."},
    {ERROR_NO_RESPONSES, "The device did not answer."},
    {ERROR_UNKNOWN_DEVICE_TYPE, "The device type is not known."},
    {ERROR_ALLOCATING_MEMORY, "There is not enough memory for the connection."},
    {ERROR_PORT_NOT_CONFIGURED, "The port is not set up for connecting."},
    {ERROR_DEVICE_NOT_READY, "The device is not ready."},
    {ERROR_NO_CONNECTION, "The connection was lost."},
    {ERROR_LINE_BUSY, "The line is busy."},
    {ERROR_VOICE_ANSWER, "A person answered instead of a modem."},
    {ERROR_NO_ANSWER, "The remote side does not answer."},
    {ERROR_NO_CARRIER, "No carrier was detected."},
    {ERROR_NO_DIALTONE, "There is no dial tone."},
    {ERROR_AUTHENTICATION_FAILURE, "The user name or the password was not accepted."},
    {ERROR_PORT_OR_DEVICE, "The port or the device failed."},
    {ERROR_UNSUPPORTED_BPS, "The device does not support the speed set."},
    {ERROR_UNEXPECTED_RESPONSE, "The device gave an unexpected answer."},
    {ERROR_INTERACTIVE_MODE, "The connection needs input from the user."},
    {ERROR_BAD_CALLBACK_NUMBER, "The callback number is not valid."},
    {ERROR_INVALID_AUTH_STATE, "The authentication is in an invalid state."},
    {ERROR_ACCT_EXPIRED, "The account has expired."},
    {ERROR_CHANGING_PASSWORD, "The password could not be changed."},
    {ERROR_OVERRUN, "Data was lost on the line (overrun)."},
    {ERROR_RASMAN_CANNOT_INITIALIZE, "The remote-access service is not available."},
    {ERROR_TOO_MANY_LINE_ERRORS, "The line has too many errors."},
    {ERROR_IP_CONFIGURATION, "The network address settings are not usable."},
    {ERROR_NO_IP_ADDRESSES, "No network address could be assigned."},
    {ERROR_PPP_TIMEOUT, "The link negotiation (PPP) timed out."},
    {ERROR_PPP_REMOTE_TERMINATED, "The remote side ended the link negotiation (PPP)."},
    {ERROR_PPP_NO_PROTOCOLS_CONFIGURED, "No network protocol could be agreed on (PPP)."},
    {ERROR_PPP_NO_RESPONSE, "The remote side does not answer the link negotiation (PPP)."},
    {ERROR_PPP_INVALID_PACKET, "An invalid packet arrived during the link negotiation (PPP)."},
    {ERROR_PHONE_NUMBER_TOO_LONG, "The phone number is too long."},
    {ERROR_PPP_NOT_CONVERGING, "The link negotiation (PPP) does not come to an agreement."},
    {ERROR_PPP_CP_REJECTED, "The remote side rejected a protocol of the link negotiation (PPP)."},
    {ERROR_PPP_LCP_TERMINATED, "The remote side ended the link (PPP LCP)."},
    {ERROR_PPP_REQUIRED_ADDRESS_REJECTED, "The remote side rejected the network address asked for (PPP)."},
    {ERROR_PPP_NCP_TERMINATED, "The remote side ended the network protocol (PPP NCP)."},
    {ERROR_PPP_LOOPBACK_DETECTED, "The line loops back to this computer (PPP)."},
    {ERROR_PPP_NO_ADDRESS_ASSIGNED, "The remote side assigned no network address (PPP)."},
    {ERROR_CANNOT_USE_LOGON_CREDENTIALS, "The logon credentials cannot be used for this connection."},
    {ERROR_NO_LOCAL_ENCRYPTION, "This computer cannot encrypt the connection as required."},
    {ERROR_NO_REMOTE_ENCRYPTION, "The remote side cannot encrypt the connection as required."},
    {ERROR_REMOTE_REQUIRES_ENCRYPTION, "The remote side requires an encryption this computer does not offer."},
    {ERROR_HANGUP_FAILED, "The connection could not be closed."},
    {ERROR_DIAL_ALREADY_IN_PROGRESS, "This connection is already being dialled."},
    {ERROR_CONNECTION_ALREADY_SHARED, "The connection is in use by another program."},
    {ERROR_INVALID_SMM, "The connection setting is not valid."},
    {ERROR_DEST_NOT_REACHABLE, "The remote side cannot be reached."},
    {ERROR_REMOTE_REFUSED, "The remote side refused the connection."},
    {ERROR_SERVER_POLICY, "The remote server's policy does not allow this connection."},
    {ERROR_PERMISSION_DENIED, "You have no permission to change this connection."},
    {ERROR_BACKEND_FAILURE, "The network service reported an error."},
    {ERROR_NO_PPP_SUPPORT, "This system cannot make dial-up (PPP) links: the kernel has no PPP support."},
    {ERROR_NO_LINK_CONTROL,
     "This connection back end cannot dial or hang up: link control is off "
     "(LinkControl in section RemoteAccess of the settings file)."},
};

static_assert(std::is_sorted(std::begin(errorTexts), std::end(errorTexts),
                             [](const ErrorText& a, const ErrorText& b) { return a.code < b.code; }));

} // namespace

const char* RasErrorText(DWORD code)
{
    const auto* it = std::lower_bound(std::begin(errorTexts), std::end(errorTexts), code,
                                      [](const ErrorText& e, DWORD c) { return e.code < c; });
    return it != std::end(errorTexts) && it->code == code ? it->text : nullptr;
}

DWORD SystemErrorText(DWORD code, char* buffer, DWORD size)
{
    // strerrordesc_np answers null for an unknown code, unlike strerror's "Unknown error N".
    const char* text = code <= 600 ? strerrordesc_np(static_cast<int>(code)) : nullptr;
    if (!text || !buffer)
        return 0;
    const std::size_t length = std::strlen(text);
    if (length + 1 > size)
        return 0;
    std::memcpy(buffer, text, length + 1);
    return static_cast<DWORD>(length);
}

} // namespace nettal::ras
