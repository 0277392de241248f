// A save killed at any moment leaves the old file or the new one, never a torn one.

#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "support/store/store_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// Records that the file holds before the first kill. Record k has Sent=k from the start, the same
// rule saveForever() keeps for the records it adds.
constexpr int StartRecords = 2000;
const QDateTime Base(QDate(2024, 1, 1), QTime(0, 0));

// The two helpers run on opposite sides of a fork: saveForever() in the child, expectWhole() in
// the parent once the child is dead. Only the file and the pipe connect them.
class CrashTest : public StoreFixture {
protected:
    // Saves record after record, each holding its own number as the sent total, and tells
    // the parent every number that is safely written.
    [[noreturn]] void saveForever(int reportFd)
    {
        // The fork copied the parent's memory, cache included, so the child drops it and reads the
        // file the previous round left.
        ClearProfileCache();
        store().IniFileName.clear();
        SetIniFileName(false);
        const std::int32_t ready = GetNumRecords(); // the file is parsed and cached now
        if (::write(reportFd, &ready, sizeof ready) != sizeof ready)
            _exit(4);
        for (;;) {
            SetIniFileName(false);
            const std::int32_t next = GetNumRecords() + 1;
            clock.set(Base.addSecs(next));
            store().MonitorState.BytesSentTotal = Fixed64::fromInt(next);
            if (!SaveState())
                _exit(3);
            // Sent only after SaveState() has returned, so a number in the pipe stands for a
            // finished save. A kill between the two leaves the file one record ahead of the last
            // report.
            if (::write(reportFd, &next, sizeof next) != sizeof next)
                _exit(4);
        }
    }

    void expectWhole(std::int32_t atLeast)
    {
        ClearProfileCache();
        const QByteArray data = readIni();
        ASSERT_TRUE(data.endsWith("\r\n"));
        ASSERT_EQ(IniDocument::parse(data).serialize(), data);
        store().IniFileName = iniPath();
        const std::int32_t n = GetNumRecords();
        ASSERT_GE(n, atLeast);
        // One extra record is legal: its save was complete but not yet reported. With 2005
        // reported, 2005 or 2006 records pass, while 2004 means a lost save.
        ASSERT_LE(n, atLeast + 1);
        for (std::int32_t k = 1; k <= n; ++k)
            ASSERT_EQ(GetBytesSent(k), Fixed64::fromInt(k)) << "record " << k;
        ASSERT_EQ(GetStringFromINI(QStringLiteral("Settings"), QStringLiteral("TransferTickerValue")),
                  QStringLiteral("100"));
        last = n;
    }

    std::int32_t last = StartRecords;
};

TEST_F(CrashTest, AKilledSaveLeavesTheOldOrTheNewFile)
{
    QByteArray settings = "[Settings]\r\n";
    QByteArray sections;
    for (int k = 1; k <= StartRecords; ++k) {
        const QByteArray name = "r" + QByteArray::number(k);
        settings += "DateStamp" + QByteArray::number(k) + "=" + name + "\r\n";
        sections += "[" + name + "]\r\nSent=" + QByteArray::number(k) + "\r\nRcvd=0\r\nDuration=0\r\nIPAddress=\r\n";
    }
    writeIni(settings + "LastDateStamp=" + QByteArray::number(StartRecords) + "\r\nTransferTickerValue=100\r\n"
             + sections);

    // Kill within about three saves; how long one takes depends on the machine and the build.
    const auto started = std::chrono::steady_clock::now();
    store().IniFileName = iniPath();
    GetNumRecords();
    ASSERT_TRUE(SaveState());
    ASSERT_EQ(GetNumRecords(), StartRecords); // nothing to record yet: the totals are 0
    const auto oneSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    // A save measured at 2000 us gives delays from 0 to 7000 us, so kills fall before, within and
    // between saves.
    const auto maxDelay = static_cast<useconds_t>(3 * oneSave.count() + 1000);

    std::mt19937 random(20240318);
    for (int round = 0; round < 50; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::int32_t number = 0;
        // Blocks until the child has parsed the file, so the delay is spent on saving and not on
        // start-up.
        ASSERT_EQ(::read(pipeFds[0], &number, sizeof number), static_cast<ssize_t>(sizeof number));
        ::usleep(std::uniform_int_distribution<useconds_t>(0, maxDelay)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself in round " << round;
        // A child killed before its first report must still leave every record of the round
        // before.
        std::int32_t reported = last;
        // Ends at end of file, which comes only because the parent has closed its own write end
        // and the child is dead.
        while (::read(pipeFds[0], &number, sizeof number) == sizeof number)
            reported = number;
        ::close(pipeFds[0]);
        expectWhole(reported);
        // A failed ASSERT in expectWhole() leaves only that helper, so the loop has to stop here
        // itself.
        if (HasFatalFailure())
            return;
    }
}

} // namespace
} // namespace nettal::test
