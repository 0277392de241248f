/*
 * Turns an error number into English text from one of two sources. RasErrorText searches a fixed
 * table of remote-access codes and hands out a pointer into it, while SystemErrorText asks the C
 * library about codes up to 600 and copies the answer into the caller's buffer. Neither calls the
 * other, so the caller has to pick the right one by the range of the code. No state is kept
 * between calls. Translation is left to the caller, for whom the English strings in the table
 * serve as lookup keys.
 */
#include "monitor/ras/ras_error_texts.h"

#include "monitor/ras/ras_error_codes.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string.h> // strerrordesc_np

namespace nettal::ras {

namespace {

// One row of the table. It stays a plain aggregate of constant data so that the whole table can be
// constexpr and its order can be checked while compiling.
struct ErrorText {
    // The search key. RasErrorText compares nothing but this field, so it alone decides where a
    // row has to stand.
    DWORD code;
    // Points to a string literal, which lives as long as the program, so the pointer can be given
    // out without a copy. QT_TRANSLATE_NOOP leaves the literal unchanged and merely marks it for
    // extraction. Rewording a text therefore also changes its translation key, and existing
    // translations no longer match until they are updated.
    const char* text;
};

// Sorted by code. The texts are marked for translation; the error box looks them up under
// "RasError", while RasGetErrorStringA keeps answering the English text.
constexpr ErrorText errorTexts[] = {
    {ERROR_INVALID_PORT_HANDLE, QT_TRANSLATE_NOOP("RasError", "The connection handle is not valid.")},
    {ERROR_PORT_ALREADY_OPEN, QT_TRANSLATE_NOOP("RasError", "The port is already in use.")},
    {ERROR_BUFFER_TOO_SMALL, QT_TRANSLATE_NOOP("RasError", "The buffer passed is too small for the answer.")},
    {ERROR_WRONG_INFO_SPECIFIED,
     QT_TRANSLATE_NOOP("RasError", "The information given for the connection is not correct.")},
    {ERROR_PORT_NOT_CONNECTED, QT_TRANSLATE_NOOP("RasError", "The port is not connected.")},
    {ERROR_DEVICE_DOES_NOT_EXIST, QT_TRANSLATE_NOOP("RasError", "The device does not exist.")},
    {ERROR_DEVICETYPE_DOES_NOT_EXIST, QT_TRANSLATE_NOOP("RasError", "The device type does not exist.")},
    {ERROR_BUFFER_INVALID, QT_TRANSLATE_NOOP("RasError", "The buffer passed is not valid.")},
    {ERROR_PORT_NOT_FOUND, QT_TRANSLATE_NOOP("RasError", "The port was not found.")},
    {ERROR_ALREADY_DISCONNECTING, QT_TRANSLATE_NOOP("RasError", "The connection is already being closed.")},
    {ERROR_PORT_NOT_OPEN, QT_TRANSLATE_NOOP("RasError", "The port is not open.")},
    {ERROR_PORT_DISCONNECTED, QT_TRANSLATE_NOOP("RasError", "The port was disconnected.")},
    {ERROR_CANNOT_OPEN_PHONEBOOK, QT_TRANSLATE_NOOP("RasError", "The list of connection entries could not be opened.")},
    {ERROR_CANNOT_LOAD_PHONEBOOK, QT_TRANSLATE_NOOP("RasError", "The list of connection entries could not be read.")},
    {ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, QT_TRANSLATE_NOOP("RasError", "There is no connection entry of that name.")},
    {ERROR_CANNOT_WRITE_PHONEBOOK,
     QT_TRANSLATE_NOOP("RasError", "The list of connection entries could not be written.")},
    {ERROR_CORRUPT_PHONEBOOK, QT_TRANSLATE_NOOP("RasError", "The list of connection entries holds invalid data.")},
    {ERROR_DISCONNECTION, QT_TRANSLATE_NOOP("RasError", "The connection was closed.")},
    {ERROR_REMOTE_DISCONNECTION, QT_TRANSLATE_NOOP("RasError", "The remote side closed the connection.")},
    {ERROR_HARDWARE_FAILURE, QT_TRANSLATE_NOOP("RasError", "The connection was closed because the device failed.")},
    {ERROR_USER_DISCONNECTION, QT_TRANSLATE_NOOP("RasError", "The connection was closed by the user.")},
    {ERROR_INVALID_SIZE, QT_TRANSLATE_NOOP("RasError", "The size of the record passed is not known.")},
    {ERROR_PORT_NOT_AVAILABLE, QT_TRANSLATE_NOOP("RasError", "The device is in use or not set up for connecting.")},
    {ERROR_UNKNOWN, QT_TRANSLATE_NOOP("RasError", "An unknown remote-access error occurred.")},
    {ERROR_WRONG_DEVICE_ATTACHED,
     QT_TRANSLATE_NOOP("RasError", "The device attached to the port is not the one expected.")},
    {ERROR_REQUEST_TIMEOUT, QT_TRANSLATE_NOOP("RasError", "The request timed out.")},
    {ERROR_AUTH_INTERNAL, QT_TRANSLATE_NOOP("RasError", "An internal authentication error occurred.")},
    {ERROR_RESTRICTED_LOGON_HOURS, QT_TRANSLATE_NOOP("RasError", "The account may not connect at this time of day.")},
    {ERROR_ACCT_DISABLED, QT_TRANSLATE_NOOP("RasError", "The account is disabled.")},
    {ERROR_PASSWD_EXPIRED, QT_TRANSLATE_NOOP("RasError", "The password of the account has expired.")},
    {ERROR_NO_DIALIN_PERMISSION, QT_TRANSLATE_NOOP("RasError", "The account has no permission to connect.")},
    {ERROR_SERVER_NOT_RESPONDING, QT_TRANSLATE_NOOP("RasError", "The remote server does not respond.")},
    {ERROR_FROM_DEVICE, QT_TRANSLATE_NOOP("RasError", "The device reported an error.")},
    {ERROR_UNRECOGNIZED_RESPONSE, QT_TRANSLATE_NOOP("RasError", "The device gave an answer that was not understood.")},
    {ERROR_FILE_COULD_NOT_BE_OPENED,
     QT_TRANSLATE_NOOP("RasError", "A file needed for the connection could not be opened.")},
    {ERROR_NO_RESPONSES, QT_TRANSLATE_NOOP("RasError", "The device did not answer.")},
    {ERROR_UNKNOWN_DEVICE_TYPE, QT_TRANSLATE_NOOP("RasError", "The device type is not known.")},
    {ERROR_ALLOCATING_MEMORY, QT_TRANSLATE_NOOP("RasError", "There is not enough memory for the connection.")},
    {ERROR_PORT_NOT_CONFIGURED, QT_TRANSLATE_NOOP("RasError", "The port is not set up for connecting.")},
    {ERROR_DEVICE_NOT_READY, QT_TRANSLATE_NOOP("RasError", "The device is not ready.")},
    {ERROR_NO_CONNECTION, QT_TRANSLATE_NOOP("RasError", "The connection was lost.")},
    {ERROR_LINE_BUSY, QT_TRANSLATE_NOOP("RasError", "The line is busy.")},
    {ERROR_VOICE_ANSWER, QT_TRANSLATE_NOOP("RasError", "A person answered instead of a modem.")},
    {ERROR_NO_ANSWER, QT_TRANSLATE_NOOP("RasError", "The remote side does not answer.")},
    {ERROR_NO_CARRIER, QT_TRANSLATE_NOOP("RasError", "No carrier was detected.")},
    {ERROR_NO_DIALTONE, QT_TRANSLATE_NOOP("RasError", "There is no dial tone.")},
    {ERROR_AUTHENTICATION_FAILURE, QT_TRANSLATE_NOOP("RasError", "The user name or the password was not accepted.")},
    {ERROR_PORT_OR_DEVICE, QT_TRANSLATE_NOOP("RasError", "The port or the device failed.")},
    {ERROR_UNSUPPORTED_BPS, QT_TRANSLATE_NOOP("RasError", "The device does not support the speed set.")},
    {ERROR_UNEXPECTED_RESPONSE, QT_TRANSLATE_NOOP("RasError", "The device gave an unexpected answer.")},
    {ERROR_INTERACTIVE_MODE, QT_TRANSLATE_NOOP("RasError", "The connection needs input from the user.")},
    {ERROR_BAD_CALLBACK_NUMBER, QT_TRANSLATE_NOOP("RasError", "The callback number is not valid.")},
    {ERROR_INVALID_AUTH_STATE, QT_TRANSLATE_NOOP("RasError", "The authentication is in an invalid state.")},
    {ERROR_ACCT_EXPIRED, QT_TRANSLATE_NOOP("RasError", "The account has expired.")},
    {ERROR_CHANGING_PASSWORD, QT_TRANSLATE_NOOP("RasError", "The password could not be changed.")},
    {ERROR_OVERRUN, QT_TRANSLATE_NOOP("RasError", "Data was lost on the line (overrun).")},
    {ERROR_RASMAN_CANNOT_INITIALIZE, QT_TRANSLATE_NOOP("RasError", "The remote-access service is not available.")},
    {ERROR_TOO_MANY_LINE_ERRORS, QT_TRANSLATE_NOOP("RasError", "The line has too many errors.")},
    {ERROR_IP_CONFIGURATION, QT_TRANSLATE_NOOP("RasError", "The network address settings are not usable.")},
    {ERROR_NO_IP_ADDRESSES, QT_TRANSLATE_NOOP("RasError", "No network address could be assigned.")},
    {ERROR_PPP_TIMEOUT, QT_TRANSLATE_NOOP("RasError", "The link negotiation (PPP) timed out.")},
    {ERROR_PPP_REMOTE_TERMINATED, QT_TRANSLATE_NOOP("RasError", "The remote side ended the link negotiation (PPP).")},
    {ERROR_PPP_NO_PROTOCOLS_CONFIGURED, QT_TRANSLATE_NOOP("RasError", "No network protocol could be agreed on (PPP).")},
    {ERROR_PPP_NO_RESPONSE,
     QT_TRANSLATE_NOOP("RasError", "The remote side does not answer the link negotiation (PPP).")},
    {ERROR_PPP_INVALID_PACKET,
     QT_TRANSLATE_NOOP("RasError", "An invalid packet arrived during the link negotiation (PPP).")},
    {ERROR_PHONE_NUMBER_TOO_LONG, QT_TRANSLATE_NOOP("RasError", "The phone number is too long.")},
    {ERROR_PPP_NOT_CONVERGING,
     QT_TRANSLATE_NOOP("RasError", "The link negotiation (PPP) does not come to an agreement.")},
    {ERROR_PPP_CP_REJECTED,
     QT_TRANSLATE_NOOP("RasError", "The remote side rejected a protocol of the link negotiation (PPP).")},
    {ERROR_PPP_LCP_TERMINATED, QT_TRANSLATE_NOOP("RasError", "The remote side ended the link (PPP LCP).")},
    {ERROR_PPP_REQUIRED_ADDRESS_REJECTED,
     QT_TRANSLATE_NOOP("RasError", "The remote side rejected the network address asked for (PPP).")},
    {ERROR_PPP_NCP_TERMINATED, QT_TRANSLATE_NOOP("RasError", "The remote side ended the network protocol (PPP NCP).")},
    {ERROR_PPP_LOOPBACK_DETECTED, QT_TRANSLATE_NOOP("RasError", "The line loops back to this computer (PPP).")},
    {ERROR_PPP_NO_ADDRESS_ASSIGNED,
     QT_TRANSLATE_NOOP("RasError", "The remote side assigned no network address (PPP).")},
    {ERROR_CANNOT_USE_LOGON_CREDENTIALS,
     QT_TRANSLATE_NOOP("RasError", "The logon credentials cannot be used for this connection.")},
    {ERROR_NO_LOCAL_ENCRYPTION,
     QT_TRANSLATE_NOOP("RasError", "This computer cannot encrypt the connection as required.")},
    {ERROR_NO_REMOTE_ENCRYPTION,
     QT_TRANSLATE_NOOP("RasError", "The remote side cannot encrypt the connection as required.")},
    {ERROR_REMOTE_REQUIRES_ENCRYPTION,
     QT_TRANSLATE_NOOP("RasError", "The remote side requires an encryption this computer does not offer.")},
    {ERROR_HANGUP_FAILED, QT_TRANSLATE_NOOP("RasError", "The connection could not be closed.")},
    {ERROR_DIAL_ALREADY_IN_PROGRESS, QT_TRANSLATE_NOOP("RasError", "This connection is already being dialled.")},
    {ERROR_CONNECTION_ALREADY_SHARED, QT_TRANSLATE_NOOP("RasError", "The connection is in use by another program.")},
    {ERROR_INVALID_SMM, QT_TRANSLATE_NOOP("RasError", "The connection setting is not valid.")},
    {ERROR_DEST_NOT_REACHABLE, QT_TRANSLATE_NOOP("RasError", "The remote side cannot be reached.")},
    {ERROR_REMOTE_REFUSED, QT_TRANSLATE_NOOP("RasError", "The remote side refused the connection.")},
    {ERROR_SERVER_POLICY, QT_TRANSLATE_NOOP("RasError", "The remote server's policy does not allow this connection.")},
    {ERROR_PERMISSION_DENIED, QT_TRANSLATE_NOOP("RasError", "You have no permission to change this connection.")},
    {ERROR_BACKEND_FAILURE, QT_TRANSLATE_NOOP("RasError", "The network service reported an error.")},
    {ERROR_NO_PPP_SUPPORT,
     QT_TRANSLATE_NOOP("RasError", "This system cannot make dial-up (PPP) links: the kernel has no PPP support.")},
    {ERROR_NO_LINK_CONTROL,
     QT_TRANSLATE_NOOP("RasError",
                       "This connection back end cannot dial or hang up: link control is off "
                       "(LinkControl in section RemoteAccess of the settings file).")},
};

// The binary search in RasErrorText needs ascending codes; a row in the wrong place could make it
// miss codes that are present. Here such a row stops the build instead: with the order 601, 603,
// 602 the last pair fails the check. A new row belongs where its code demands, not at the end.
// Equal neighbours pass, and the search then answers the first of them.
static_assert(std::is_sorted(std::begin(errorTexts), std::end(errorTexts),
                             [](const ErrorText& a, const ErrorText& b) { return a.code < b.code; }));

} // namespace

// Looks the code up by binary search. The result points into static data, so the caller must
// neither free nor change it, and it stays valid for the life of the program. It has to be tested
// for null before use: RasGetErrorStringA turns null into ERROR_INVALID_PARAMETER.
const char* RasErrorText(DWORD code)
{
    // Finds the first row whose code is not below the one asked for, which need not be a match.
    // The comparison takes a row and a bare number, in the order lower_bound passes them, so no
    // dummy ErrorText has to be built for the search.
    const auto* it = std::lower_bound(std::begin(errorTexts), std::end(errorTexts), code,
                                      [](const ErrorText& e, DWORD c) { return e.code < c; });
    // The end test must come first: a code above the last row's leaves the iterator past the
    // table, where it->code must not be read. The equality test then rejects near misses. Code 0,
    // for example, lands on the first row, whose code is greater, and gives null instead of that
    // row's text.
    return it != std::end(errorTexts) && it->code == code ? it->text : nullptr;
}

// Codes in this range are looked up as errno numbers. On Linux code 2 gives "No such file or
// directory", 25 characters: a buffer of 26 bytes receives it and the answer is 25, while a buffer
// of 25 bytes receives nothing and the answer is 0. On 0 the buffer is left as it was, so the
// caller must check the result before reading it. The answer does not tell a missing description
// from a buffer that is too small.
DWORD SystemErrorText(DWORD code, char* buffer, DWORD size)
{
    // strerrordesc_np answers null for an unknown code, unlike strerror's "Unknown error N".
    const char* text = code <= 600 ? strerrordesc_np(static_cast<int>(code)) : nullptr;
    // The text is null both for a code above 600, which is not passed to the library at all, and
    // for a number without a description. Both pointers are settled here because strlen and memcpy
    // must not be given null.
    if (!text || !buffer)
        return 0;
    const std::size_t length = std::strlen(text);
    // The extra byte is for the closing NUL. A text that does not fit is refused whole rather than
    // cut. A size of 0 is refused here as well, since length + 1 is at least 1.
    if (length + 1 > size)
        return 0;
    // Copying one byte more than the length brings the text's own NUL along, so the buffer needs
    // no separate termination.
    std::memcpy(buffer, text, length + 1);
    // The count leaves out the NUL. The cast loses nothing, because length is by now known to be
    // less than size, which is itself a DWORD.
    return static_cast<DWORD>(length);
}

} // namespace nettal::ras
