// The simulated line through the back-end interface, with the real settings file and line
// file on disk.

#include "monitor/backends/backend_factory.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "monitor/ras/ras_error_codes.h"
#include "platform/platform.h"
#include "support/store/store_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace nettal::test {
namespace {

// The real file system, with every replacement of a file recorded and writes failing on demand.
class RecordingFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) const override { return real.exists(path); }
    bool isDirectory(const QString& path) const override { return real.isDirectory(path); }
    // Counted because a look at the line file starts with its stamp, so the number of stamps tells
    // how often a poll went to the disk. The counter is mutable since this method is const.
    std::optional<FileStamp> stamp(const QString& path) const override
    {
        ++stamps;
        return real.stamp(path);
    }
    std::optional<QByteArray> readAll(const QString& path, QString* errorText) const override
    {
        return real.readAll(path, errorText);
    }
    OwnFile readOwn(const QString& path) const override { return real.readOwn(path); }
    // A forced failure returns before the recording and before the real write, so writes holds
    // only data that was passed on to the disk, in order, and the old file stays as it was.
    // errorText is left untouched in that case.
    bool writeAtomic(const QString& path, const QByteArray& data, QString* errorText) override
    {
        if (failWrites)
            return false;
        writes.push_back(data);
        return real.writeAtomic(path, data, errorText);
    }
    bool copy(const QString& from, const QString& to, QString* errorText) override
    {
        return real.copy(from, to, errorText);
    }
    bool remove(const QString& path, QString* errorText) override { return real.remove(path, errorText); }
    bool makePath(const QString& path) override { return real.makePath(path); }

    PosixFileSystem real;
    std::vector<QByteArray> writes;
    bool failWrites = false;
    mutable int stamps = 0;
};

// Drives the back end from both sides: start() gives it settings, the write helpers play another
// program changing the line file, and connectionsOf() and stateOf() ask as the layer above does.
// Moments in the file come from the fixture's clock, so durations can be tested to the
// millisecond.
class SimulatedBackendTest : public StoreFixture {
protected:
    // The back end as the program creates it, from [RemoteAccess] lines of the settings file.
    std::unique_ptr<RemoteAccessBackend> start(const QByteArray& remoteAccessLines = {})
    {
        // The extra lines are appended to the [RemoteAccess] section just opened, so they need
        // their own line ends and no section header. Each start() writes the settings anew, so
        // nothing carries over from an earlier start in the same test.
        writeIni("[RemoteAccess]\r\nBackend=simulated\r\n" + remoteAccessLines);
        QString error;
        std::unique_ptr<RemoteAccessBackend> backend = CreateRemoteAccessBackend(folder(), error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return backend;
    }
    QString linePath() const { return SimulatedLineFileIn(folder()); }
    // Replaces the whole file, so an empty argument leaves a bare section, which means that no
    // entry has a line.
    void writeLines(const QByteArray& lines) const { writeFile(linePath(), "[Lines]\r\n" + lines); }
    qint64 nowMs() const { return clock.now().toMSecsSinceEpoch(); }
    // Rewrites the file in place and gives it back its modification time to the nanosecond,
    // as a file system with coarse timestamps does for two writes within one tick.
    void rewriteWithinOneTimestampTick(const QString& path, const QByteArray& data) const
    {
        // The times must be taken before the write, which changes them. The ASSERTs here leave
        // only this helper, so a failure is reported while the calling test goes on.
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        writeFile(path, data);
        // utimensat takes the access time first and the modification time second. The change time
        // cannot be set this way.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    // Sets the modification time an hour back, as of a file written long ago.
    static void ageFile(const QString& path)
    {
        // ReadWrite opens the file without truncating it, which WriteOnly alone would do. Only the
        // time changes and the content stays.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Counts back from the system's time and not from the fixture's clock, because file times
        // are given by the real system.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QByteArray nowText() const { return QByteArray::number(nowMs()); }

    static std::vector<BackendConnection> connectionsOf(RemoteAccessBackend& b)
    {
        std::vector<BackendConnection> active;
        // A failed call is reported without ending the test, and the list is returned as it
        // stands. Callers therefore check the size or use at(), which throws on an empty list,
        // before they rely on an element.
        EXPECT_EQ(b.connections(active), 0);
        return active;
    }
    static LinkState stateOf(RemoteAccessBackend& b, std::uint32_t id)
    {
        // The start value is what a failed call would return, with the failed expectation beside
        // it. An id that no longer exists is no failure here: the call answers 0 and Disconnected,
        // unlike statistics(), which refuses such an id.
        LinkState s = LinkState::Dialling;
        EXPECT_EQ(b.state(id, s), 0);
        return s;
    }
};

TEST_F(SimulatedBackendTest, DefaultsAndConfigurationFromTheSettingsFile)
{
    auto plain = start();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name(), "simulated");
    std::vector<std::string> names;
    EXPECT_EQ(plain->entries(names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"Simulated ISP"});
    EXPECT_EQ(plain->entryRecordSizes(), std::vector<std::uint32_t>{532});
    EXPECT_TRUE(connectionsOf(*plain).empty());
    // The cast to a reference throws if the factory made another kind of back end. The
    // configuration is a reference into the back end, so it is read while plain is still alive.
    const SimulatedConfig& defaults = dynamic_cast<SimulatedBackend&>(*plain).config();
    EXPECT_EQ(defaults.rcvdPerSecond, 40000u);
    EXPECT_EQ(defaults.sentPerSecond, 4000u);
    EXPECT_EQ(defaults.dialDelayMs, 500);
    EXPECT_EQ(defaults.dialError, 0);

    // The list is cut at semicolons, blanks around a name go and the empty piece between two
    // semicolons is dropped, so four pieces give three names.
    auto configured = start("SimEntries= Home ISP ;Work;;Backup \r\nSimRecordSize=28\r\nSimRcvdPerSecond=123\r\n"
                            "SimSentPerSecond=45\r\nSimDialDelayMs=0\r\nSimDialError=678\r\n");
    ASSERT_TRUE(configured);
    // names still holds the default entry from above, so this also shows that entries() replaces
    // the list and does not append to it.
    EXPECT_EQ(configured->entries(names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Home ISP", "Work", "Backup"}));
    EXPECT_EQ(configured->entryRecordSizes(), std::vector<std::uint32_t>{28});
    const SimulatedConfig& c = dynamic_cast<SimulatedBackend&>(*configured).config();
    EXPECT_EQ(c.rcvdPerSecond, 123u);
    EXPECT_EQ(c.sentPerSecond, 45u);
    EXPECT_EQ(c.dialDelayMs, 0);
    EXPECT_EQ(c.dialError, 678);
}

TEST_F(SimulatedBackendTest, CountersFollowTheRatesExactly)
{
    struct Case {
        std::int64_t ms;
        std::uint64_t rate;
        std::uint64_t bytes;
        std::uint64_t frames;
    };
    // Bytes are rate x ms / 1000, cut; frames are bytes / 1500, rounded up. For 2500 ms at 40000
    // that is 100000 bytes and 66.67, so 67 frames. The last case has a product of 10^19, beyond a
    // signed 64-bit number.
    const Case cases[] = {
        {0, 40000, 0, 0},
        {1, 40000, 40, 1},
        {2500, 40000, 100000, 67},
        {999, 1001, 999, 1}, // 999999 / 1000, cut
        {1500, 1000, 1500, 1}, // exactly one frame
        {1501, 1000, 1501, 2},
        {-5000, 40000, 0, 0}, // a moment in the future: nothing yet
        {10000000000, 1000000000, 10000000000000000, 6666666666667}, // no overflow of rate x ms
    };
    for (const Case& k : cases) {
        // The sent rate is a tenth of the received one, so that mixing up the two directions would
        // show.
        const LinkCounters c = SimulatedBackend::CountersAfter(k.ms, k.rate, k.rate / 10);
        EXPECT_EQ(c.bytesRcvd, k.bytes) << k.ms;
        EXPECT_EQ(c.framesRcvd, k.frames) << k.ms;
        // Whole thousands of the rate and the remainder are multiplied apart, which keeps the
        // products small and still cuts just once. At 1001 the sent rate is 100, so 999 ms give 0
        // + 99900 / 1000 = 99 bytes. A negative time counts as 0.
        EXPECT_EQ(c.bytesSent,
                  (k.rate / 10) / 1000 * static_cast<std::uint64_t>(std::max<std::int64_t>(k.ms, 0))
                      + (k.rate / 10) % 1000 * static_cast<std::uint64_t>(std::max<std::int64_t>(k.ms, 0)) / 1000)
            << k.ms;
        EXPECT_EQ(c.connectDurationMs, static_cast<std::uint64_t>(std::max<std::int64_t>(k.ms, 0)));
        EXPECT_EQ(c.bitsPerSecond, 56000u);
        // The sum of these unsigned counters stands for a check of each: a simulated line reports
        // no errors and no compression.
        EXPECT_EQ(c.crcErrors + c.timeoutErrors + c.alignmentErrors + c.hardwareOverrunErrors + c.framingErrors
                      + c.bufferOverrunErrors + c.compressionRatioIn + c.compressionRatioOut,
                  0u);
    }
}

TEST_F(SimulatedBackendTest, IdsAreDistinctHandlesAboveZero)
{
    std::set<std::uint32_t> ids;
    for (std::size_t position = 0; position < 3; ++position) {
        // Neighbouring milliseconds are the hardest case for an id made from position and moment:
        // 3 positions x 2000 moments must give 6000 ids without one collision, and with the sign
        // bit clear.
        for (std::int64_t ms = 1710756000000; ms < 1710756000000 + 2000; ++ms) {
            const std::uint32_t id = SimulatedBackend::ConnectionId(position, ms);
            EXPECT_GT(static_cast<std::int32_t>(id), 0); // the layer takes a handle above 0 as dialled
            ids.insert(id);
        }
    }
    EXPECT_EQ(ids.size(), 6000u);
}

TEST_F(SimulatedBackendTest, WallClockStepsNeitherLowerNorInflateTheCounters)
{
    auto backend = start();
    writeLines("Simulated ISP=connected " + QByteArray::number(nowMs() - 1000) + "\r\n");
    // This first read has to come before the clock steps, because it ties the wall clock moment in
    // the file to elapsed time. Later calls count from there.
    const std::uint32_t id = connectionsOf(*backend).at(0).id;
    LinkCounters c;
    ASSERT_EQ(backend->statistics(id, c), 0);
    EXPECT_EQ(c.connectDurationMs, 1000u); // the file's moment, mapped when first read

    // The steps add up on one connection: 1000 ms at the start, 2000 after the first step and its
    // second, 3000 after the next. The hour and the day themselves must leave no trace.
    struct Step {
        const char* what;
        qint64 wallStepSeconds;
        std::uint64_t durationAfter; // after the step and one more second
    } steps[] = {
        {"a step back of an hour", -3600, 2000},
        {"a step forward of a day", 86400, 3000},
    };
    for (const Step& step : steps) {
        // set() moves the wall clock alone, while advanceMs() below lets time really pass for the
        // connection.
        clock.set(clock.now().addSecs(step.wallStepSeconds));
        clock.advanceMs(1000);
        const std::vector<BackendConnection> active = connectionsOf(*backend);
        ASSERT_EQ(active.size(), 1u) << step.what;
        EXPECT_EQ(active[0].id, id) << step.what;
        ASSERT_EQ(backend->statistics(id, c), 0);
        EXPECT_EQ(c.connectDurationMs, step.durationAfter) << step.what;
        // 40000 bytes a second are 40 for each millisecond, so 2000 ms give 80000.
        EXPECT_EQ(c.bytesRcvd, step.durationAfter * 40) << step.what;
    }
}

TEST_F(SimulatedBackendTest, LineWrittenByAnotherProgramIsSeenWithStableIdAcrossRestarts)
{
    auto backend = start();
    writeLines("Simulated ISP=connected " + nowText() + "\r\n");
    // 2500 ms at the default rates of 40000 and 4000 give 100000 bytes received in 67 frames and
    // 10000 sent in 7, since 6.67 is rounded up.
    clock.advanceMs(2500);

    const std::vector<BackendConnection> active = connectionsOf(*backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_NE(active[0].id, 0u);
    EXPECT_EQ(active[0].entryName, "Simulated ISP");
    EXPECT_EQ(active[0].deviceType, "modem");
    EXPECT_EQ(active[0].deviceName, "Simulated Modem");
    EXPECT_EQ(stateOf(*backend, active[0].id), LinkState::Connected);

    LinkCounters c;
    ASSERT_EQ(backend->statistics(active[0].id, c), 0);
    EXPECT_EQ(c.bytesRcvd, 100000u);
    EXPECT_EQ(c.bytesSent, 10000u);
    EXPECT_EQ(c.framesRcvd, 67u);
    EXPECT_EQ(c.framesSent, 7u);
    EXPECT_EQ(c.connectDurationMs, 2500u);

    // The same line after a program restart: same id, counters still running.
    backend.reset();
    // start() rewrites the settings but not the line file, so the new back end has only the file
    // to take the connection from. The id must therefore follow from the file, and the duration
    // goes on from 2500 to 3000 ms.
    auto restarted = start();
    clock.advanceMs(500);
    const std::vector<BackendConnection> again = connectionsOf(*restarted);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].id, active[0].id);
    ASSERT_EQ(restarted->statistics(again[0].id, c), 0);
    EXPECT_EQ(c.bytesRcvd, 120000u);
    EXPECT_EQ(c.connectDurationMs, 3000u);
}

TEST_F(SimulatedBackendTest, RewriteInPlaceOfTheSameSizeIsSeenAtTheNextCall)
{
    auto backend = start();
    const qint64 t0 = nowMs();
    writeLines("Simulated ISP=connected " + QByteArray::number(t0) + "\r\n");
    const std::uint32_t first = connectionsOf(*backend).at(0).id;

    // Same length, same inode, within the same timestamp tick: a new connection.
    rewriteWithinOneTimestampTick(linePath(),
                                  "[Lines]\r\nSimulated ISP=connected " + QByteArray::number(t0 + 1) + "\r\n");
    // Size and modification time are equal here, so a comparison of those two alone would return
    // the old connection.
    const std::vector<BackendConnection> second = connectionsOf(*backend);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].id, first);
    EXPECT_EQ(stateOf(*backend, first), LinkState::Disconnected);
    LinkCounters c;
    // The moment is part of the id, so changing it ends the first connection. Its state can still
    // be asked for, but its counters are gone with its handle.
    EXPECT_EQ(backend->statistics(first, c), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));

    // "dialling" is one letter shorter than "connected", so this time the size changes too. The
    // moment is t0 again, but a dialling line has no running counters, so everything is 0.
    writeLines("Simulated ISP=dialling " + QByteArray::number(t0) + "\r\n");
    const std::vector<BackendConnection> dialling = connectionsOf(*backend);
    ASSERT_EQ(dialling.size(), 1u);
    EXPECT_EQ(stateOf(*backend, dialling[0].id), LinkState::Dialling);
    ASSERT_EQ(backend->statistics(dialling[0].id, c), 0);
    EXPECT_EQ(c.bytesRcvd + c.bytesSent + c.connectDurationMs, 0u);

    writeLines("");
    EXPECT_TRUE(connectionsOf(*backend).empty());

    // A file unchanged for an hour may be taken from the parsed copy; a rewrite in place of
    // the same size is still seen at once.
    writeLines("Simulated ISP=connected " + QByteArray::number(t0) + "\r\n");
    ageFile(linePath());
    const std::uint32_t aged = connectionsOf(*backend).at(0).id;
    // Asked twice without a change in between, the answer must be the same, whether it comes from
    // the file or from the parsed copy.
    EXPECT_EQ(connectionsOf(*backend).at(0).id, aged);
    writeLines("Simulated ISP=connected " + QByteArray::number(t0 + 7) + "\r\n");
    EXPECT_NE(connectionsOf(*backend).at(0).id, aged);
    writeLines("Simulated ISP=dialling " + QByteArray::number(t0 + 7) + "\r\n");
    ageFile(linePath());
    EXPECT_EQ(stateOf(*backend, connectionsOf(*backend).at(0).id), LinkState::Dialling);
    writeLines("Simulated ISP=connected " + QByteArray::number(t0 + 7) + "\r\n");
    EXPECT_EQ(stateOf(*backend, connectionsOf(*backend).at(0).id), LinkState::Connected);
}

TEST_F(SimulatedBackendTest, LineFileFollowsProfileRulesAndEntryOrder)
{
    auto backend = start("SimEntries=First;Second;Third\r\n");
    const QByteArray t = nowText();
    // The [Other] section is passed over, "[ lines ]" matches despite blanks and case, and quotes
    // around a value are removed. "hung up" is no known state, so First has no connection, and the
    // second [Lines] section cannot give it one. All three kinds of line end are mixed on purpose.
    writeFile(linePath(),
              "; written by hand\r\n[Other]\r\nSecond=connected 1\r\n[ lines ]\r\n"
              "  third =  \"connected "
                  + t
                  + "\"  \n"
                    "Unknown=connected "
                  + t
                  + "\n"
                    "First=hung up\r"
                    "SECOND=dialling "
                  + t
                  + "\r\n"
                    "second=connected "
                  + t
                  + "\r\n" // duplicate: the first wins
                    "[Lines]\r\nFirst=connected "
                  + t + "\r\n"); // duplicate section: ignored
    // Third stands before Second in the file, yet the list follows SimEntries. Unknown is left out
    // because it is not among the entries.
    const std::vector<BackendConnection> active = connectionsOf(*backend);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].entryName, "Second");
    EXPECT_EQ(stateOf(*backend, active[0].id), LinkState::Dialling);
    EXPECT_EQ(active[1].entryName, "Third");
    EXPECT_EQ(stateOf(*backend, active[1].id), LinkState::Connected);
    EXPECT_NE(active[0].id, active[1].id);
}

TEST_F(SimulatedBackendTest, LineFileHasTheSettingsFileRulesForSectionsLineEndsAndRemovals)
{
    auto backend = start();
    const QByteArray t = nowText();
    // A header without its closing bracket opens no section, as in the settings file.
    writeFile(linePath(), "[Lines\r\nSimulated ISP=connected " + t + "\r\n");
    EXPECT_TRUE(connectionsOf(*backend).empty());

    // A hang-up takes out every line of the entry; the other lines keep their own line ends.
    writeFile(linePath(), "[Lines]\rSimulated ISP=connected " + t + "\rOther=x\nSIMULATED isp=dialling " + t + "\r");
    // The later dialling line names the same entry in other case. The first one counts, so there
    // is one connection and it is connected.
    const std::vector<BackendConnection> active = connectionsOf(*backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(stateOf(*backend, active[0].id), LinkState::Connected);
    EXPECT_EQ(backend->hangUp(active[0].id), 0);
    // Removing only the first line would let the dialling duplicate take effect and bring the
    // entry back, so both go. Other is not a configured entry, but its line is kept byte for byte.
    EXPECT_EQ(readFile(linePath()), QByteArray("[Lines]\rOther=x\n"));
    EXPECT_TRUE(connectionsOf(*backend).empty());
}

TEST_F(SimulatedBackendTest, OnePollLooksAtTheLineFileOnce)
{
    RecordingFileSystem files;
    // The platform holds a plain pointer, so files is declared before the back end and outlives
    // it.
    platform().fileSystem = &files;
    auto backend = start("SimEntries=One;Two\r\n");
    writeLines("One=connected " + nowText() + "\r\nTwo=dialling " + nowText() + "\r\n");
    for (int poll = 0; poll < 3; ++poll) {
        // Set back after the file was prepared and again for each round, so that the count belongs
        // to this poll alone.
        files.stamps = 0;
        // As a poll asks: the list, then each connection's state, then the statistics.
        const std::vector<BackendConnection> active = connectionsOf(*backend);
        ASSERT_EQ(active.size(), 2u);
        EXPECT_EQ(stateOf(*backend, active[0].id), LinkState::Connected);
        EXPECT_EQ(stateOf(*backend, active[1].id), LinkState::Dialling);
        LinkCounters c;
        EXPECT_EQ(backend->statistics(active[0].id, c), 0);
        // connections() looks at the file, and state() and statistics() answer from what it found.
        // That saves disk access and keeps the answers of one poll consistent with each other.
        EXPECT_EQ(files.stamps, 1) << "poll " << poll;
    }
    // A hang-up inside the poll is seen by the look-ups after it.
    const std::uint32_t one = connectionsOf(*backend).at(0).id;
    // The hang-up changes the line itself, so it must also renew what the look-ups answer from. No
    // connections() call comes between here and the next check.
    ASSERT_EQ(backend->hangUp(one), 0);
    EXPECT_EQ(stateOf(*backend, one), LinkState::Disconnected);
}

TEST_F(SimulatedBackendTest, DialWritesDiallingThenConnectedAndHangUpMakesTheLineIdle)
{
    RecordingFileSystem files;
    platform().fileSystem = &files;
    auto backend = start("SimDialDelayMs=1\r\n");
    writeFile(linePath(), "; kept\r\n[Lines]\r\n");

    std::uint32_t id = 0;
    // The name is given in lower case on purpose, as entries are found without regard to case.
    ASSERT_EQ(backend->dial("simulated isp", {}, id), 0);
    ASSERT_EQ(files.writes.size(), 2u);
    // nowText() is taken after the dial and must match the moment in both writes, so this relies
    // on the fixture's clock standing still while the dial runs.
    EXPECT_TRUE(files.writes[0].contains(QByteArray("=dialling " + nowText() + "\r\n")));
    EXPECT_TRUE(files.writes[1].contains(QByteArray("=connected " + nowText() + "\r\n")));
    EXPECT_TRUE(files.writes[1].startsWith("; kept\r\n[Lines]\r\n"));
    // The id can be worked out from the entry's position, 0, and the moment written to the file.
    // That is why the list below finds the same id by reading the line.
    EXPECT_EQ(id, SimulatedBackend::ConnectionId(0, nowMs()));
    const std::vector<BackendConnection> active = connectionsOf(*backend);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].id, id);

    // Dialling a connected entry answers with the existing connection.
    std::uint32_t again = 0;
    EXPECT_EQ(backend->dial("Simulated ISP", {}, again), 0);
    EXPECT_EQ(again, id);
    // Still two writes: a new moment in the file would change the id and start the counters again.
    EXPECT_EQ(files.writes.size(), 2u);

    EXPECT_EQ(backend->hangUp(id), 0);
    EXPECT_EQ(stateOf(*backend, id), LinkState::Disconnected);
    EXPECT_FALSE(readFile(linePath()).contains("Simulated"));
    EXPECT_TRUE(readFile(linePath()).startsWith("; kept\r\n"));
    EXPECT_EQ(backend->hangUp(id), static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE));

    // A later connection of the same entry is another connection.
    clock.advanceMs(60000);
    std::uint32_t later = 0;
    ASSERT_EQ(backend->dial("Simulated ISP", {}, later), 0);
    EXPECT_NE(later, id);
    EXPECT_NE(later, 0u);
}

TEST_F(SimulatedBackendTest, DialFailures)
{
    RecordingFileSystem files;
    platform().fileSystem = &files;
    auto failing = start("SimDialDelayMs=0\r\nSimDialError=678\r\n");
    // A start value other than 0 shows that the failed dial itself sets the id to 0.
    std::uint32_t id = 99;
    EXPECT_EQ(failing->dial("Simulated ISP", {}, id), 678);
    EXPECT_EQ(id, 0u);
    // The dialling line has to be taken out again after the failure, or the entry would seem to be
    // dialling for good.
    ASSERT_EQ(files.writes.size(), 2u); // dialling, then the line idle again
    EXPECT_TRUE(files.writes[0].contains("Simulated ISP=dialling "));
    EXPECT_FALSE(files.writes[1].contains("Simulated ISP"));
    EXPECT_TRUE(connectionsOf(*failing).empty());

    auto backend = start("SimDialDelayMs=0\r\n");
    DialCredentials credentials;
    EXPECT_EQ(backend->dialParams("Simulated ISP", credentials), 0);
    EXPECT_EQ(backend->dialParams("Elsewhere", credentials), static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
    EXPECT_EQ(backend->dial("Elsewhere", {}, id), static_cast<int>(ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
    EXPECT_EQ(id, 0u);

    // A line file that cannot be written is a failure, not a connection.
    files.failWrites = true;
    EXPECT_EQ(backend->dial("Simulated ISP", {}, id), static_cast<int>(ras::ERROR_BACKEND_FAILURE));
    EXPECT_EQ(id, 0u);
    EXPECT_TRUE(connectionsOf(*backend).empty());
}

} // namespace
} // namespace nettal::test
