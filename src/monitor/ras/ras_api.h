#pragma once

// The remote-access functions with the Win32 names and contract, implemented by one shim of
// our own over a back end (see backends/backend.h).

#include <cstddef>
#include <cstdint>

#include <string>

namespace nettal::ras {

using DWORD = std::uint32_t;
using LPDWORD = DWORD*;
using BOOL = int;
// Connection handles are 32-bit values in the records, so RASCONN keeps its 412 bytes.
using HRASCONN = std::uint32_t;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_BUFFER_TOO_SMALL = 603;
constexpr DWORD ERROR_INVALID_SIZE = 632;
constexpr DWORD RASCS_Connected = 0x2000;
constexpr DWORD RASCS_Disconnected = 0x2001;
constexpr DWORD RASCS_OpenPort = 0; // the first of the dialling states

constexpr int RAS_MaxEntryName = 256;
constexpr int RAS_MaxEntryName95 = 20;
constexpr int RAS_MaxDeviceType = 16;
constexpr int RAS_MaxDeviceName = 128;
constexpr int RAS_MaxPhoneNumber = 128;
constexpr int RAS_MaxCallbackNumber = 128;
constexpr int UNLEN = 256;
constexpr int PWLEN = 256;
constexpr int DNLEN = 15;
constexpr int MAX_PATH = 260;

// The three forms of phone-book entry record: 532 bytes (current), 264 and 28 (older systems).
struct RASENTRYNAMEA { // 532 bytes
    DWORD dwSize;
    char szEntryName[RAS_MaxEntryName + 1];
    DWORD dwFlags;
    char szPhonebookPath[MAX_PATH + 1];
};
struct RASENTRYNAMEA_V400 { // 264 bytes
    DWORD dwSize;
    char szEntryName[RAS_MaxEntryName + 1];
};
struct RASENTRYNAMEA_95 { // 28 bytes
    DWORD dwSize;
    char szEntryName[RAS_MaxEntryName95 + 1];
};

struct RASCONNA { // 412 bytes
    DWORD dwSize;
    HRASCONN hrasconn;
    char szEntryName[RAS_MaxEntryName + 1];
    char szDeviceType[RAS_MaxDeviceType + 1];
    char szDeviceName[RAS_MaxDeviceName + 1];
};

struct RASCONNSTATUSA { // 160 bytes
    DWORD dwSize;
    DWORD rasconnstate;
    DWORD dwError;
    char szDeviceType[RAS_MaxDeviceType + 1];
    char szDeviceName[RAS_MaxDeviceName + 1];
};

// The classic statistics record of 60 bytes: 14 counters of 32 bits, which a modern link
// overflows within minutes. The shim fills it (counters cut to 32 bits) for callers that pass
// 60; the program itself passes RAS_STATS64.
struct RAS_STATS {
    DWORD dwSize;
    DWORD dwBytesXmited;
    DWORD dwBytesRcved;
    DWORD dwFramesXmited;
    DWORD dwFramesRcved;
    DWORD dwCrcErr;
    DWORD dwTimeoutErr;
    DWORD dwAlignmentErr;
    DWORD dwHardwareOverrunErr;
    DWORD dwFramingErr;
    DWORD dwBufferOverrunErr;
    DWORD dwCompressionRatioIn;
    DWORD dwCompressionRatioOut;
    DWORD dwBps;
    DWORD dwConnectDuration;
};

// The same 14 counters at 64 bits (dwSize = sizeof(RAS_STATS64) = 120).
struct RAS_STATS64 {
    DWORD dwSize;
    DWORD dwReserved;
    std::uint64_t dwBytesXmited;
    std::uint64_t dwBytesRcved;
    std::uint64_t dwFramesXmited;
    std::uint64_t dwFramesRcved;
    std::uint64_t dwCrcErr;
    std::uint64_t dwTimeoutErr;
    std::uint64_t dwAlignmentErr;
    std::uint64_t dwHardwareOverrunErr;
    std::uint64_t dwFramingErr;
    std::uint64_t dwBufferOverrunErr;
    std::uint64_t dwCompressionRatioIn;
    std::uint64_t dwCompressionRatioOut;
    std::uint64_t dwBps;
    std::uint64_t dwConnectDuration;
};

struct RASDIALPARAMSA { // 1052 bytes
    DWORD dwSize;
    char szEntryName[RAS_MaxEntryName + 1];
    char szPhoneNumber[RAS_MaxPhoneNumber + 1];
    char szCallbackNumber[RAS_MaxCallbackNumber + 1];
    char szUserName[UNLEN + 1];
    char szPassword[PWLEN + 1];
    char szDomain[DNLEN + 1];
};

struct RASDIALEXTENSIONS { // 16 bytes
    DWORD dwSize;
    DWORD dwfOptions;
    DWORD hwndParent;
    DWORD reserved;
};

static_assert(sizeof(RASENTRYNAMEA) == 532);
static_assert(sizeof(RASENTRYNAMEA_V400) == 264);
static_assert(sizeof(RASENTRYNAMEA_95) == 28);
static_assert(sizeof(RASCONNA) == 412);
static_assert(sizeof(RASCONNSTATUSA) == 160);
static_assert(sizeof(RAS_STATS) == 60);
static_assert(sizeof(RAS_STATS64) == 120);
static_assert(sizeof(RASDIALPARAMSA) == 1052);
static_assert(sizeof(RASDIALEXTENSIONS) == 16);

// lpRasEntryName: the records to fill, the first with dwSize set to the size of its form (a form
// the service does not know gives 632); null with *lpcb 0 asks for the room needed.
DWORD RasEnumEntriesA(const char* reserved, const char* phonebook, RASENTRYNAMEA* lpRasEntryName, LPDWORD lpcb,
                      LPDWORD lpcEntries);
DWORD RasEnumEntriesA(const char* reserved, const char* phonebook, RASENTRYNAMEA_V400* lpRasEntryName, LPDWORD lpcb,
                      LPDWORD lpcEntries);
DWORD RasEnumEntriesA(const char* reserved, const char* phonebook, RASENTRYNAMEA_95* lpRasEntryName, LPDWORD lpcb,
                      LPDWORD lpcEntries);
DWORD RasEnumConnectionsA(RASCONNA* lprasconn, LPDWORD lpcb, LPDWORD lpcConnections);
DWORD RasGetConnectStatusA(HRASCONN hrasconn, RASCONNSTATUSA* status);
// stats->dwSize must be the size of the record passed (120, or 60 for the classic one); any
// other size gives 632.
DWORD RasGetConnectionStatistics(HRASCONN hrasconn, RAS_STATS64* stats);
DWORD RasGetConnectionStatistics(HRASCONN hrasconn, RAS_STATS* stats);
DWORD RasGetEntryDialParamsA(const char* phonebook, RASDIALPARAMSA* params, BOOL* passwordSaved);
DWORD RasDialA(RASDIALEXTENSIONS* extensions, const char* phonebook, RASDIALPARAMSA* params, DWORD notifierType,
               void* notifier, HRASCONN* handle);
DWORD RasHangUpA(HRASCONN hrasconn);
DWORD RasGetErrorStringA(DWORD code, char* buffer, DWORD size);
// Not one of the Win32 set: what the service said about the last RasDialA that failed beyond
// its code (such as pppd's last message), or empty.
std::string RasGetDialFailureText();

} // namespace nettal::ras
