// The remote-access functions over the installed back end, with the record sizes and answers
// that callers of the Win32 functions rely on.

#include "monitor/ras/ras_api.h"

#include "monitor/backends/backend.h"
#include "monitor/ras/ras_error_codes.h"
#include "monitor/ras/ras_error_texts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace nettal::ras {

namespace {

// Not in ras_api.h: callers see every dialling link as this one value, below RASCS_Connected.
constexpr DWORD RASCS_ConnectDevice = 2; // what a dialling connection reports

// Copies text into a fixed field of fieldSize bytes, always NUL-terminated; a text that is too
// long is cut before a UTF-8 sequence rather than inside it.
void copyToField(char* field, std::size_t fieldSize, const std::string& text)
{
    // One byte is kept back for the NUL, so fieldSize must be at least 1; with 0 the subtraction
    // would wrap round.
    std::size_t n = std::min(text.size(), fieldSize - 1);
    // text[n] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut lies
    // inside a character and moves back. In a 21-byte field n starts at 20; if a two-byte
    // character fills bytes 19 and 20, n drops to 19 and the character is left out whole.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(field, text.data(), n);
    // Fills the whole tail, not just one NUL, so nothing of a longer earlier value stays behind in
    // a record the caller reuses.
    std::memset(field + n, 0, fieldSize - n);
}

// Reads a fixed field that may lack its NUL: strnlen stops at the field's end, so a completely
// filled field gives all its bytes.
std::string fieldText(const char* field, std::size_t fieldSize)
{
    return std::string(field, strnlen(field, fieldSize));
}

// The back end decides which record forms exist, which lets it act as an older system; with none
// installed all three forms pass.
bool knownEntrySize(const RemoteAccessBackend* backend, DWORD size)
{
    const std::vector<std::uint32_t> sizes =
        backend ? backend->entryRecordSizes() : std::vector<std::uint32_t>{532, 264, 28};
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

// The entries in one record form, which the first record's dwSize must name.
template <class Record>
DWORD enumEntries(Record* records, LPDWORD lpcb, LPDWORD lpcEntries)
{
    if (!lpcb || !lpcEntries)
        return ERROR_INVALID_PARAMETER;
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (records) {
        // Only the first record's dwSize is read, so a caller need not prepare the rest of the
        // array. It is read before *lpcb is compared, so a non-null pointer must lead to at least
        // that field.
        if (records->dwSize != sizeof(Record) || !knownEntrySize(backend, sizeof(Record)))
            return ERROR_INVALID_SIZE;
    } else if (*lpcb != 0) {
        return ERROR_INVALID_PARAMETER;
    }

    // Without a back end the list stays empty and the call succeeds with 0 entries, whereas
    // RasEnumConnectionsA reports an error in that case.
    std::vector<std::string> names;
    if (backend)
        if (const int rc = backend->entries(names); rc != 0)
            return static_cast<DWORD>(rc);

    const DWORD needed = static_cast<DWORD>(names.size() * sizeof(Record));
    // The caller's size must be saved before *lpcb is overwritten with the room needed. Three
    // names in the 264-byte form need 792 bytes: a caller giving 528 gets 603, *lpcb 792,
    // *lpcEntries 3 and no record written.
    const DWORD given = *lpcb;
    *lpcb = needed;
    *lpcEntries = static_cast<DWORD>(names.size());
    // A null pointer with no entries passes, as nothing is needed, and the loop below does not
    // run.
    if (given < needed || (!records && needed > 0))
        return ERROR_BUFFER_TOO_SMALL;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Record& record = records[i];
        // Also zeroes the flags and phone-book path of the 532-byte form, which are not filled in
        // here.
        std::memset(&record, 0, sizeof record);
        record.dwSize = sizeof(Record);
        copyToField(record.szEntryName, sizeof record.szEntryName, names[i]);
    }
    return ERROR_SUCCESS;
}

// The classic record takes each counter cut to its low 32 bits, as the old service wraps.
template <class Stats>
DWORD connectionStatistics(HRASCONN hrasconn, Stats* stats)
{
    if (!stats)
        return ERROR_INVALID_PARAMETER;
    // The size must match the overload's own record type, so a 60-byte record passed as
    // RAS_STATS64 is refused before anything is written.
    if (stats->dwSize != sizeof(Stats))
        return ERROR_INVALID_SIZE;
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (!backend)
        return ERROR_RASMAN_CANNOT_INITIALIZE;
    LinkCounters c;
    if (const int rc = backend->statistics(hrasconn, c); rc != 0)
        return static_cast<DWORD>(rc);

    // Paired by position with fields below: both lists must keep the same order. The static_assert
    // compares only their lengths, so two swapped counters would still compile.
    const std::uint64_t values[] = {
        c.bytesSent,     c.bytesRcvd,           c.framesSent,         c.framesRcvd,
        c.crcErrors,     c.timeoutErrors,       c.alignmentErrors,    c.hardwareOverrunErrors,
        c.framingErrors, c.bufferOverrunErrors, c.compressionRatioIn, c.compressionRatioOut,
        c.bitsPerSecond, c.connectDurationMs};
    Stats out{};
    out.dwSize = sizeof(Stats);
    using Counter = decltype(out.dwBytesXmited);
    Counter* fields[] = {
        &out.dwBytesXmited, &out.dwBytesRcved,       &out.dwFramesXmited,       &out.dwFramesRcved,
        &out.dwCrcErr,      &out.dwTimeoutErr,       &out.dwAlignmentErr,       &out.dwHardwareOverrunErr,
        &out.dwFramingErr,  &out.dwBufferOverrunErr, &out.dwCompressionRatioIn, &out.dwCompressionRatioOut,
        &out.dwBps,         &out.dwConnectDuration};
    static_assert(std::size(values) == std::size(fields));
    // For RAS_STATS the cast keeps the value modulo 2^32: 5,000,000,000 bytes are reported as
    // 705,032,704. For RAS_STATS64 it changes nothing.
    for (std::size_t i = 0; i < std::size(values); ++i)
        *fields[i] = static_cast<Counter>(values[i]);
    *stats = out;
    return ERROR_SUCCESS;
}

} // namespace

// The pointer type picks the record form; the phonebook argument is ignored in all three
// overloads.
DWORD RasEnumEntriesA(const char* /*reserved*/, const char* /*phonebook*/, RASENTRYNAMEA* lpRasEntryName, LPDWORD lpcb,
                      LPDWORD lpcEntries)
{
    return enumEntries(lpRasEntryName, lpcb, lpcEntries);
}

DWORD RasEnumEntriesA(const char* /*reserved*/, const char* /*phonebook*/, RASENTRYNAMEA_V400* lpRasEntryName,
                      LPDWORD lpcb, LPDWORD lpcEntries)
{
    return enumEntries(lpRasEntryName, lpcb, lpcEntries);
}

// Names longer than 20 bytes are cut in this form, so two long names can come out alike.
DWORD RasEnumEntriesA(const char* /*reserved*/, const char* /*phonebook*/, RASENTRYNAMEA_95* lpRasEntryName,
                      LPDWORD lpcb, LPDWORD lpcEntries)
{
    return enumEntries(lpRasEntryName, lpcb, lpcEntries);
}

DWORD RasEnumConnectionsA(RASCONNA* lprasconn, LPDWORD lpcb, LPDWORD lpcConnections)
{
    if (!lpcb || !lpcConnections)
        return ERROR_INVALID_PARAMETER;
    if (lprasconn && lprasconn->dwSize != sizeof(RASCONNA))
        return ERROR_INVALID_SIZE;
    if (!lprasconn && *lpcb != 0)
        return ERROR_INVALID_PARAMETER;
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (!backend)
        return ERROR_RASMAN_CANNOT_INITIALIZE;

    // Kept from call to call: a poll enumerates every second and need not allocate for it.
    thread_local std::vector<BackendConnection> active;
    // On entry active still holds this thread's previous list, so the back end has to replace its
    // contents, not append to them.
    if (const int rc = backend->connections(active); rc != 0)
        return static_cast<DWORD>(rc);

    // Same size protocol as enumEntries: two connections need 824 bytes, and *lpcb and the count
    // are set even when the buffer is too small.
    const DWORD needed = static_cast<DWORD>(active.size() * sizeof(RASCONNA));
    const DWORD given = *lpcb;
    *lpcb = needed;
    *lpcConnections = static_cast<DWORD>(active.size());
    if (given < needed || (!lprasconn && needed > 0))
        return ERROR_BUFFER_TOO_SMALL;
    for (std::size_t i = 0; i < active.size(); ++i) {
        RASCONNA& record = lprasconn[i];
        record = RASCONNA{};
        record.dwSize = sizeof(RASCONNA);
        // The back end's own id serves as the handle and is passed back to it unchanged by the
        // status, statistics and hang-up calls.
        record.hrasconn = active[i].id;
        copyToField(record.szEntryName, sizeof record.szEntryName, active[i].entryName);
        copyToField(record.szDeviceType, sizeof record.szDeviceType, active[i].deviceType);
        copyToField(record.szDeviceName, sizeof record.szDeviceName, active[i].deviceName);
    }
    return ERROR_SUCCESS;
}

DWORD RasGetConnectStatusA(HRASCONN hrasconn, RASCONNSTATUSA* status)
{
    if (!status)
        return ERROR_INVALID_PARAMETER;
    if (status->dwSize != sizeof(RASCONNSTATUSA))
        return ERROR_INVALID_SIZE;
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (!backend)
        return ERROR_RASMAN_CANNOT_INITIALIZE;
    LinkState state = LinkState::Disconnected;
    if (const int rc = backend->state(hrasconn, state); rc != 0)
        return static_cast<DWORD>(rc);
    *status = RASCONNSTATUSA{};
    // The assignment above cleared dwSize too, so it is set again; dwError and the device fields
    // stay zero.
    status->dwSize = sizeof(RASCONNSTATUSA);
    switch (state) {
    case LinkState::Connected: status->rasconnstate = RASCS_Connected; break;
    case LinkState::Dialling: status->rasconnstate = RASCS_ConnectDevice; break;
    case LinkState::Disconnected: status->rasconnstate = RASCS_Disconnected; break;
    }
    return ERROR_SUCCESS;
}

DWORD RasGetConnectionStatistics(HRASCONN hrasconn, RAS_STATS64* stats)
{
    return connectionStatistics(hrasconn, stats);
}

DWORD RasGetConnectionStatistics(HRASCONN hrasconn, RAS_STATS* stats) { return connectionStatistics(hrasconn, stats); }

DWORD RasGetEntryDialParamsA(const char* /*phonebook*/, RASDIALPARAMSA* params, BOOL* passwordSaved)
{
    if (!params || !passwordSaved)
        return ERROR_INVALID_PARAMETER;
    if (params->dwSize != sizeof(RASDIALPARAMSA))
        return ERROR_INVALID_SIZE;
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (!backend)
        return ERROR_RASMAN_CANNOT_INITIALIZE;
    // The entry name is the input in params; only user name, password and domain are written back,
    // and on failure none of them is.
    const std::string entry = fieldText(params->szEntryName, sizeof params->szEntryName);
    DialCredentials credentials;
    if (const int rc = backend->dialParams(entry, credentials); rc != 0)
        return static_cast<DWORD>(rc);
    copyToField(params->szUserName, sizeof params->szUserName, credentials.userName);
    copyToField(params->szPassword, sizeof params->szPassword, credentials.password);
    copyToField(params->szDomain, sizeof params->szDomain, credentials.domain);
    *passwordSaved = credentials.password.empty() ? 0 : 1;
    // Overwrites this local copy of the password; the one in params stays, and is the caller's to
    // clear.
    std::fill(credentials.password.begin(), credentials.password.end(), '\0');
    return ERROR_SUCCESS;
}

DWORD RasDialA(RASDIALEXTENSIONS* extensions, const char* /*phonebook*/, RASDIALPARAMSA* params, DWORD /*notifierType*/,
               void* notifier, HRASCONN* handle)
{
    if (!params || !handle)
        return ERROR_INVALID_PARAMETER;
    // Only the blocking form exists here: dialling with a notifier is not offered.
    if (notifier)
        return ERROR_INVALID_PARAMETER;
    // Extensions may be null; when given, only their size is checked and their options are not
    // used.
    if (params->dwSize != sizeof(RASDIALPARAMSA) || (extensions && extensions->dwSize != sizeof(RASDIALEXTENSIONS)))
        return ERROR_INVALID_SIZE;
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (!backend)
        return ERROR_RASMAN_CANNOT_INITIALIZE;
    DialCredentials credentials;
    credentials.userName = fieldText(params->szUserName, sizeof params->szUserName);
    credentials.password = fieldText(params->szPassword, sizeof params->szPassword);
    credentials.domain = fieldText(params->szDomain, sizeof params->szDomain);
    // Stays 0 unless the back end sets it, and is copied to *handle on failure as well.
    std::uint32_t id = 0;
    // Only the entry name and credentials go to the back end; the phone and callback numbers in
    // params are not used.
    const int rc = backend->dial(fieldText(params->szEntryName, sizeof params->szEntryName), credentials, id);
    std::fill(credentials.password.begin(), credentials.password.end(), '\0');
    *handle = id;
    return static_cast<DWORD>(rc);
}

DWORD RasHangUpA(HRASCONN hrasconn)
{
    RemoteAccessBackend* backend = GetRemoteAccessBackend();
    if (!backend)
        return ERROR_RASMAN_CANNOT_INITIALIZE;
    return static_cast<DWORD>(backend->hangUp(hrasconn));
}

std::string RasGetDialFailureText()
{
    const RemoteAccessBackend* backend = GetRemoteAccessBackend();
    return backend ? backend->dialFailureText() : std::string();
}

DWORD RasGetErrorStringA(DWORD code, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return ERROR_INVALID_PARAMETER;
    const char* text = RasErrorText(code);
    // An unknown code gets the same answer as a bad buffer, and the buffer is left untouched.
    if (!text)
        return ERROR_INVALID_PARAMETER;
    const std::size_t length = std::strlen(text);
    // The NUL counts: a text of 20 characters needs a size of 21. A shorter buffer gets 603 rather
    // than a cut text.
    if (length + 1 > size)
        return ERROR_BUFFER_TOO_SMALL;
    std::memcpy(buffer, text, length + 1);
    return ERROR_SUCCESS;
}

} // namespace nettal::ras
