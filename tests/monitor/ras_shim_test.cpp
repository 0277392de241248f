// The remote-access functions' contract over a scripted back end.

#include "monitor/ras/ras_api.h"
#include "monitor/ras/ras_error_codes.h"
#include "support/monitor/scripted_backend.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace nettal::ras {
namespace {

using test::InstallScriptedBackend;
using test::ScriptedBackend;

// Calls the remote-access functions directly and checks their contract: result codes, record
// sizes, counts and cut strings. The caller states the record form in dwSize, for an enumeration
// in the first record of the array, and a size the function does not accept is answered with
// ERROR_INVALID_SIZE. An enumeration takes two calls, one to learn the room needed and one to fill
// it. SetUp installs the back end before each test, so the test that takes it away does not affect
// the next.
class RasShim : public ::testing::Test {
protected:
    void SetUp() override { backend = &InstallScriptedBackend(); }
    ScriptedBackend* backend = nullptr;
};

template <class Record>
DWORD probeEntriesAs(DWORD recordSize, DWORD& size, DWORD& count)
{
    Record probe{};
    probe.dwSize = recordSize;
    // No room is offered, so with entries present the call answers ERROR_BUFFER_TOO_SMALL and
    // writes the bytes needed and the number of entries into size and count.
    size = 0;
    count = 0;
    return RasEnumEntriesA(nullptr, nullptr, &probe, &size, &count);
}

// A probe in the record form of that size; a size of no form comes in the current record.
DWORD probeEntries(DWORD recordSize, DWORD& size, DWORD& count)
{
    // The record type is fixed at compile time while the tests take their sizes from tables at run
    // time; this switch joins the two.
    switch (recordSize) {
    case sizeof(RASENTRYNAMEA_V400): return probeEntriesAs<RASENTRYNAMEA_V400>(recordSize, size, count);
    case sizeof(RASENTRYNAMEA_95): return probeEntriesAs<RASENTRYNAMEA_95>(recordSize, size, count);
    default: return probeEntriesAs<RASENTRYNAMEA>(recordSize, size, count);
    }
}

template <class Record>
void expectNamesInEveryRecord(const std::string& longName)
{
    const DWORD recordSize = sizeof(Record);
    DWORD size = 0;
    DWORD count = 0;
    ASSERT_EQ(probeEntries(recordSize, size, count), ERROR_BUFFER_TOO_SMALL);
    std::vector<Record> records(size / recordSize);
    // The vector starts zeroed, which would hide a missing terminator or an unset dwSize; the 0xAA
    // pattern makes either show. Afterwards only the first record gets its dwSize, and the loop
    // below expects the call to have written the others.
    std::memset(records.data(), 0xAA, records.size() * sizeof(Record));
    records[0].dwSize = recordSize;
    ASSERT_EQ(RasEnumEntriesA(nullptr, nullptr, records.data(), &size, &count), ERROR_SUCCESS);
    EXPECT_EQ(count, 2u);
    // Both lengths include the NUL: 21 leaves 20 characters and 257 leaves 256, so the name of 300
    // is cut in each form.
    const std::size_t field = recordSize == 28 ? 21 : 257;
    for (DWORD i = 0; i < count; ++i) {
        const Record& record = records[i];
        EXPECT_EQ(record.dwSize, recordSize);
        EXPECT_EQ(record.szEntryName[field - 1], 0) << "name field ends with NUL";
        const std::string expected = i == 0 ? "MyISP" : longName.substr(0, field - 1);
        // strnlen stops at the end of the field, because the NUL check above does not end the test
        // when it fails.
        EXPECT_EQ(std::string(record.szEntryName, strnlen(record.szEntryName, field)), expected) << recordSize;
    }
}

TEST_F(RasShim, EnumEntriesAnswersInvalidSizeForRecordFormsTheServiceDoesNotKnow)
{
    backend->entryNames = {"Alpha", "Beta", "Gamma"};
    // A service that knows only the 28-byte form refuses 532 and 264, though they are real forms,
    // in the same way as 100, which is none. For 28 the three names need 3 * 28 = 84 bytes.
    backend->recordSizes = {28};
    struct Case {
        DWORD recordSize;
        DWORD result;
    } cases[] = {
        {532, ERROR_INVALID_SIZE}, {264, ERROR_INVALID_SIZE}, {28, ERROR_BUFFER_TOO_SMALL}, {100, ERROR_INVALID_SIZE}};
    for (const Case& c : cases) {
        DWORD size = 0;
        DWORD count = 0;
        EXPECT_EQ(probeEntries(c.recordSize, size, count), c.result) << c.recordSize;
        if (c.result == ERROR_BUFFER_TOO_SMALL) {
            EXPECT_EQ(size, 3u * 28u);
            EXPECT_EQ(count, 3u);
        }
    }
}

TEST_F(RasShim, EnumEntriesFillsNamesIntoTheFieldOfEachRecordForm)
{
    const std::string longName(300, 'n');
    backend->entryNames = {"MyISP", longName};
    expectNamesInEveryRecord<RASENTRYNAMEA>(longName);
    expectNamesInEveryRecord<RASENTRYNAMEA_V400>(longName);
    expectNamesInEveryRecord<RASENTRYNAMEA_95>(longName);
}

TEST_F(RasShim, WithoutBackEndEntriesAreNoneAndConnectionCallsFail)
{
    SetRemoteAccessBackend(nullptr);
    DWORD size = 0;
    // Starts at 7 to show that the call writes the 0 itself.
    DWORD count = 7;
    EXPECT_EQ(probeEntries(532, size, count), ERROR_SUCCESS);
    EXPECT_EQ(count, 0u);

    // The records below carry their right dwSize, so the failures come from having no back end and
    // not from a size check.
    RASCONNA conns[2]{};
    conns[0].dwSize = sizeof(RASCONNA);
    size = sizeof conns;
    EXPECT_EQ(RasEnumConnectionsA(conns, &size, &count), ERROR_RASMAN_CANNOT_INITIALIZE);
    RASCONNSTATUSA status{};
    status.dwSize = sizeof status;
    EXPECT_EQ(RasGetConnectStatusA(1, &status), ERROR_RASMAN_CANNOT_INITIALIZE);
    RAS_STATS64 stats{};
    stats.dwSize = sizeof stats;
    EXPECT_EQ(RasGetConnectionStatistics(1, &stats), ERROR_RASMAN_CANNOT_INITIALIZE);
    RASDIALPARAMSA params{};
    params.dwSize = sizeof params;
    BOOL saved = 0;
    EXPECT_EQ(RasGetEntryDialParamsA(nullptr, &params, &saved), ERROR_RASMAN_CANNOT_INITIALIZE);
    HRASCONN handle = 0;
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &handle), ERROR_RASMAN_CANNOT_INITIALIZE);
    EXPECT_EQ(RasHangUpA(1), ERROR_RASMAN_CANNOT_INITIALIZE);
}

TEST_F(RasShim, EnumConnectionsAsksForMoreRoomThenFillsTheRecords)
{
    backend->addLink(11, "First");
    backend->addLink(12, "Second");
    backend->addLink(13, "Third", LinkState::Dialling);
    RASCONNA conns[3]{};
    conns[0].dwSize = sizeof(RASCONNA);
    // Room for 2 records with 3 links present. The failing call writes the bytes needed into size,
    // so the second call can pass the same variable. dwSize is not set again, so the first call
    // has to leave it intact.
    DWORD size = 2 * sizeof(RASCONNA);
    DWORD count = 0;
    ASSERT_EQ(RasEnumConnectionsA(conns, &size, &count), ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, 3 * sizeof(RASCONNA));
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(RasEnumConnectionsA(conns, &size, &count), ERROR_SUCCESS);
    EXPECT_EQ(count, 3u);
    // The third link is still dialling and is listed all the same.
    EXPECT_EQ(conns[2].hrasconn, 13u);
    EXPECT_STREQ(conns[1].szEntryName, "Second");
    EXPECT_STREQ(conns[0].szDeviceType, "modem");
    EXPECT_STREQ(conns[0].szDeviceName, "Scripted Modem");

    conns[0].dwSize = 400;
    EXPECT_EQ(RasEnumConnectionsA(conns, &size, &count), ERROR_INVALID_SIZE);
}

TEST_F(RasShim, ConnectStatusMapsLinkStates)
{
    backend->addLink(1, "a", LinkState::Connected);
    backend->addLink(2, "b", LinkState::Dialling);
    backend->addLink(3, "c", LinkState::Disconnected);
    backend->addLink(4, "d").stateError = static_cast<int>(ERROR_PORT_NOT_CONNECTED);
    RASCONNSTATUSA status{};
    status.dwSize = sizeof status;
    ASSERT_EQ(RasGetConnectStatusA(1, &status), ERROR_SUCCESS);
    EXPECT_EQ(status.rasconnstate, RASCS_Connected);
    ASSERT_EQ(RasGetConnectStatusA(2, &status), ERROR_SUCCESS);
    // Only the order is checked, not one exact value: a link that is still dialling must stay
    // below RASCS_Connected.
    EXPECT_LT(status.rasconnstate, RASCS_Connected);
    ASSERT_EQ(RasGetConnectStatusA(3, &status), ERROR_SUCCESS);
    EXPECT_EQ(status.rasconnstate, RASCS_Disconnected);
    EXPECT_EQ(RasGetConnectStatusA(4, &status), ERROR_PORT_NOT_CONNECTED);
    status.dwSize = 100;
    EXPECT_EQ(RasGetConnectStatusA(1, &status), ERROR_INVALID_SIZE);
}

TEST_F(RasShim, StatisticsComeWhole64BitOrCutToTheClassicRecord)
{
    // The value is 4294967301. The classic record keeps the low 32 bits, so it reads 5, and big +
    // 1 reads 6; it does not stop at the 32-bit maximum.
    constexpr std::uint64_t big = (std::uint64_t{1} << 32) + 5; // more than 4 GiB
    auto& l = backend->addLink(9, "fast", LinkState::Connected, big, big + 1, 7200000);
    l.counters.bitsPerSecond = 100000000;

    RAS_STATS64 wide{};
    wide.dwSize = sizeof wide;
    ASSERT_EQ(RasGetConnectionStatistics(9, &wide), ERROR_SUCCESS);
    EXPECT_EQ(wide.dwBytesXmited, big);
    EXPECT_EQ(wide.dwBytesRcved, big + 1);
    EXPECT_EQ(wide.dwConnectDuration, 7200000u);
    EXPECT_EQ(wide.dwBps, 100000000u);

    RAS_STATS narrow{};
    narrow.dwSize = sizeof narrow;
    ASSERT_EQ(RasGetConnectionStatistics(9, &narrow), ERROR_SUCCESS);
    EXPECT_EQ(narrow.dwSize, 60u);
    EXPECT_EQ(narrow.dwBytesXmited, 5u);
    EXPECT_EQ(narrow.dwBytesRcved, 6u);
    EXPECT_EQ(narrow.dwConnectDuration, 7200000u);

    // 56 and 64 lie on either side of the classic size of 60. The wide record provides the memory,
    // so it has room for a classic record too.
    for (const DWORD size : {DWORD{0}, DWORD{56}, DWORD{64}, DWORD{124}}) {
        RAS_STATS64 any{};
        any.dwSize = size;
        EXPECT_EQ(RasGetConnectionStatistics(9, &any), ERROR_INVALID_SIZE) << size;
    }
    // A classic record claiming the wide size would be written past its end.
    RAS_STATS claimsWide{};
    claimsWide.dwSize = sizeof(RAS_STATS64);
    EXPECT_EQ(RasGetConnectionStatistics(9, &claimsWide), ERROR_INVALID_SIZE);
}

TEST_F(RasShim, DialUsesTheStoredCredentialsAndReturnsTheHandle)
{
    backend->storedCredentials = {"user", "secret", "dom"};
    backend->dialHandle = 42;
    RASDIALPARAMSA params{};
    params.dwSize = sizeof params;
    // The name is the input that selects the entry; the call fills in user, password and domain.
    // The same record then goes to RasDialA, so the credentials checked after the dial have passed
    // through it from the back end and back.
    std::strcpy(params.szEntryName, "MyISP");
    BOOL saved = 0;
    ASSERT_EQ(RasGetEntryDialParamsA(nullptr, &params, &saved), ERROR_SUCCESS);
    EXPECT_STREQ(params.szUserName, "user");
    EXPECT_STREQ(params.szPassword, "secret");
    EXPECT_STREQ(params.szDomain, "dom");
    EXPECT_EQ(saved, 1);

    RASDIALEXTENSIONS extensions{};
    extensions.dwSize = sizeof extensions;
    HRASCONN handle = 0;
    ASSERT_EQ(RasDialA(&extensions, nullptr, &params, 0, nullptr, &handle), ERROR_SUCCESS);
    EXPECT_EQ(handle, 42u);
    ASSERT_EQ(backend->dialled, std::vector<std::string>{"MyISP"});
    EXPECT_EQ(backend->lastDialCredentials.userName, "user");
    EXPECT_EQ(backend->lastDialCredentials.password, "secret");

    backend->dialError = static_cast<int>(ERROR_LINE_BUSY);
    EXPECT_EQ(RasDialA(&extensions, nullptr, &params, 0, nullptr, &handle), ERROR_LINE_BUSY);
    // The back end is still set to answer busy, so ERROR_INVALID_SIZE shows that the size check
    // wins over the dial result.
    extensions.dwSize = 12;
    EXPECT_EQ(RasDialA(&extensions, nullptr, &params, 0, nullptr, &handle), ERROR_INVALID_SIZE);
}

TEST_F(RasShim, ErrorStringsExistForTheCodesBackEndsReturn)
{
    const DWORD codes[] = {ERROR_PORT_NOT_AVAILABLE,
                           ERROR_DEVICE_DOES_NOT_EXIST,
                           ERROR_LINE_BUSY,
                           ERROR_NO_ANSWER,
                           ERROR_NO_CARRIER,
                           ERROR_NO_DIALTONE,
                           ERROR_AUTHENTICATION_FAILURE,
                           ERROR_PPP_TIMEOUT,
                           ERROR_PPP_NOT_CONVERGING,
                           ERROR_USER_DISCONNECTION,
                           ERROR_REMOTE_DISCONNECTION,
                           ERROR_CANNOT_FIND_PHONEBOOK_ENTRY,
                           ERROR_PERMISSION_DENIED,
                           ERROR_RASMAN_CANNOT_INITIALIZE,
                           ERROR_BUFFER_TOO_SMALL,
                           ERROR_INVALID_SIZE,
                           ERROR_BACKEND_FAILURE};
    for (const DWORD code : codes) {
        char buffer[512] = {};
        ASSERT_EQ(RasGetErrorStringA(code, buffer, sizeof buffer), ERROR_SUCCESS) << code;
        EXPECT_GT(std::strlen(buffer), 5u) << code;
    }
    // Every code named for the back ends has its text.
    QFile header(QFileInfo(QString::fromLocal8Bit(__FILE__)).absolutePath()
                 + QStringLiteral("/../../src/monitor/ras/ras_error_codes.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    int named = 0;
    for (const auto& match : QRegularExpression(QStringLiteral("(ERROR_\\w+) = (\\d+);")).globalMatch(text)) {
        const DWORD code = match.captured(2).toUInt();
        // Codes up to 600 get their text from the system and not from the table, so they are left
        // out.
        if (code <= 600)
            continue;
        char buffer[512] = {};
        EXPECT_EQ(RasGetErrorStringA(code, buffer, sizeof buffer), ERROR_SUCCESS) << match.captured(1).toStdString();
        ++named;
    }
    // If the notation in the header changed, the pattern would match nothing and the loop would
    // have nothing to fail; this bound catches that.
    EXPECT_GT(named, 50);

    char buffer[512] = {};
    EXPECT_NE(RasGetErrorStringA(999, buffer, sizeof buffer), ERROR_SUCCESS);
    // Four bytes cannot hold the text, and the call must fail instead of reporting success.
    char tiny[4] = {};
    EXPECT_NE(RasGetErrorStringA(ERROR_LINE_BUSY, tiny, sizeof tiny), ERROR_SUCCESS);
}

} // namespace
} // namespace nettal::ras
