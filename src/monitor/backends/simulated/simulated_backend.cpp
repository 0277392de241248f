/*
 * Plays a dial-up service from a configured list of entries and a file of line states. activeLines
 * joins the two and gives each line an id computed from its position and moment, so ids need not
 * be stored. connections keeps its result in listed_, which findLine reuses for a short while to
 * answer state, statistics and hangUp. dial and hangUp change the file and drop listed_ first, so
 * later look-ups read the file again. listed_ and monotonicStarts_ are shared without a lock here,
 * so calls must not overlap.
 */
#include "monitor/backends/simulated/simulated_backend.h"

#include "monitor/ras/ras_error_codes.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "store/name_index.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <thread>

namespace nettal {

namespace {

constexpr int ErrorInvalidHandle = ras::ERROR_INVALID_PORT_HANDLE; // no such connection
constexpr int ErrorCannotFindEntry = ras::ERROR_CANNOT_FIND_PHONEBOOK_ENTRY; // not one of SimEntries
constexpr int ErrorCannotWriteState = ras::ERROR_BACKEND_FAILURE; // the line file cannot be written

constexpr std::uint64_t FrameBytes = 1500;
constexpr std::uint64_t LineBitsPerSecond = 56000;

std::int64_t NowMs() { return platform().clock->now().toMSecsSinceEpoch(); }
std::int64_t MonotonicMs() { return platform().clock->monotonicMs(); }

// rate x ms / 1000 without the product overflowing for any realistic rate.
std::uint64_t BytesAfter(std::uint64_t ratePerSecond, std::uint64_t ms)
{
    // The thousands and the remainder are scaled apart, which loses nothing: 4500 per second over
    // 1500 ms is 4 x 1500 + 500 x 1500 / 1000 = 6750.
    return ratePerSecond / 1000 * ms + ratePerSecond % 1000 * ms / 1000;
}

// Rounds up: 1501 bytes take 2 frames, and 0 bytes take none.
std::uint64_t FramesFor(std::uint64_t bytes) { return (bytes + FrameBytes - 1) / FrameBytes; }

} // namespace

SimulatedBackend::SimulatedBackend(SimulatedConfig config, QString lineFile)
    : config_(std::move(config)), lines_(std::move(lineFile))
{
}

// The position sits above bit 48 and a present-day moment in ms needs fewer than 48 bits, so the
// two do not overlap before mixing. A new moment gives a new input: the id of a line seen dialling
// is not meant to carry over once it connects.
std::uint32_t SimulatedBackend::ConnectionId(std::size_t position, std::int64_t sinceMs)
{
    // splitmix64 of position and moment, folded to 31 bits.
    std::uint64_t x = (static_cast<std::uint64_t>(position) << 48) ^ static_cast<std::uint64_t>(sinceMs);
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Positive as a signed 32-bit number too: callers take a handle above 0 as a real one.
    const auto id = static_cast<std::uint32_t>(x ^ (x >> 32)) & 0x7FFFFFFFu;
    return id != 0 ? id : 1;
}

LinkCounters SimulatedBackend::CountersAfter(std::int64_t ms, std::uint64_t rcvdPerSecond, std::uint64_t sentPerSecond)
{
    // A negative time counts as 0; cast directly it would wrap to a huge number.
    const std::uint64_t elapsed = ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
    LinkCounters c;
    c.bytesRcvd = BytesAfter(rcvdPerSecond, elapsed);
    c.bytesSent = BytesAfter(sentPerSecond, elapsed);
    c.framesRcvd = FramesFor(c.bytesRcvd);
    c.framesSent = FramesFor(c.bytesSent);
    c.bitsPerSecond = LineBitsPerSecond;
    c.connectDurationMs = elapsed;
    return c;
}

std::optional<std::size_t> SimulatedBackend::positionOf(const QByteArray& entry) const
{
    for (std::size_t i = 0; i < config_.entries.size(); ++i) {
        // The first match wins. The index goes into the connection id, so reordering SimEntries
        // changes the ids of lines that are up.
        if (EqualIgnoringCase(QByteArrayView(config_.entries[i]), entry))
            return i;
    }
    return std::nullopt;
}

std::vector<SimulatedBackend::ActiveLine> SimulatedBackend::activeLines() const
{
    std::vector<ActiveLine> active;
    for (const SimLine& line : lines_.read()) {
        // A line of an entry that is not configured does not exist for the service.
        if (const std::optional<std::size_t> position = positionOf(line.entry))
            active.push_back({*position, line, ConnectionId(*position, line.sinceMs)});
    }
    // Puts the lines in the order of the configured entries, whatever their order in the file.
    std::stable_sort(active.begin(), active.end(),
                     [](const ActiveLine& a, const ActiveLine& b) { return a.position < b.position; });
    return active;
}

std::optional<SimulatedBackend::ActiveLine> SimulatedBackend::findLine(std::uint32_t id) const
{
    // The look-ups of one poll follow its enumeration at once: they take the lines it read
    // rather than looking at the file again for each connection.
    const bool samePoll = listed_ && std::chrono::steady_clock::now() - listed_->at < SamePollReuse;
    for (const ActiveLine& a : samePoll ? listed_->lines : activeLines()) {
        if (a.id == id)
            return a;
    }
    return std::nullopt;
}

// Turns the line's age on the wall clock into a start on the monotonic one. With now at 1005000,
// sinceMs at 1000000 and the monotonic clock at 8000, the age is 5000 and the start 3000. A start
// below 0 is fine, as callers use the difference.
std::int64_t SimulatedBackend::monotonicStart(const ActiveLine& a) const
{
    const auto found = monotonicStarts_.find(a.id);
    if (found != monotonicStarts_.end())
        return found->second;
    // A moment in the future gives age 0, as if the line had just begun.
    const std::int64_t age = std::max<std::int64_t>(0, NowMs() - a.line.sinceMs);
    const std::int64_t start = MonotonicMs() - age;
    monotonicStarts_.emplace(a.id, start);
    return start;
}

int SimulatedBackend::entries(std::vector<std::string>& names)
{
    names = config_.entries;
    return 0;
}

int SimulatedBackend::connections(std::vector<BackendConnection>& active)
{
    active.clear();
    listed_ = Listed{activeLines(), std::chrono::steady_clock::now()};
    const std::vector<ActiveLine>& lines = listed_->lines;
    for (const ActiveLine& a : lines)
        active.push_back({a.id, config_.entries[a.position], "modem", "Simulated Modem"});
    // Lines that ended take their moment with them.
    std::erase_if(monotonicStarts_, [&](const auto& entry) {
        return std::none_of(lines.begin(), lines.end(), [&](const ActiveLine& a) { return a.id == entry.first; });
    });
    return 0;
}

int SimulatedBackend::state(std::uint32_t id, LinkState& state)
{
    const std::optional<ActiveLine> a = findLine(id);
    // An unknown id is an ordinary answer here, a line that has ended, whereas statistics and
    // hangUp return an error for it.
    if (!a)
        state = LinkState::Disconnected;
    else
        state = a->line.state == SimLineState::Connected ? LinkState::Connected : LinkState::Dialling;
    return 0;
}

int SimulatedBackend::statistics(std::uint32_t id, LinkCounters& counters)
{
    const std::optional<ActiveLine> a = findLine(id);
    if (!a)
        return ErrorInvalidHandle;
    if (a->line.state != SimLineState::Connected) {
        counters = LinkCounters{}; // still dialling: nothing carried yet
        return 0;
    }
    counters = CountersAfter(MonotonicMs() - monotonicStart(*a), config_.rcvdPerSecond, config_.sentPerSecond);
    return 0;
}

int SimulatedBackend::dialParams(const std::string& entry, DialCredentials& credentials)
{
    // Cleared before the entry is looked up, so the caller gets blank credentials even with an
    // error.
    credentials = DialCredentials{};
    return positionOf(QByteArray::fromStdString(entry)) ? 0 : ErrorCannotFindEntry;
}

// Blocks the caller for dialDelayMs. On failure id stays 0, and after a failed or refused connect
// the entry is removed from the file so that it is not left dialling.
int SimulatedBackend::dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id)
{
    (void)credentials;
    id = 0;
    const QByteArray key = QByteArray::fromStdString(entry);
    const std::optional<std::size_t> position = positionOf(key);
    if (!position)
        return ErrorCannotFindEntry;
    for (const ActiveLine& a : activeLines()) {
        // A line that is still dialling is not reused: the new dial overwrites its state.
        if (a.position == *position && a.line.state == SimLineState::Connected) {
            id = a.id; // already connected: the existing connection, as the service answers
            return 0;
        }
    }
    listed_.reset(); // the lines change here
    // Written before the wait, so that readers of the file can see the line dialling meanwhile.
    if (!lines_.set(key, SimLineState::Dialling, NowMs()))
        return ErrorCannotWriteState;
    std::this_thread::sleep_for(std::chrono::milliseconds(config_.dialDelayMs));
    if (config_.dialError != 0) {
        lines_.remove(key);
        return config_.dialError;
    }
    // Taken once for both the file and the id. A second clock reading could differ, and the id
    // returned would then not match the one activeLines computes from the file.
    const std::int64_t connectedAt = NowMs();
    if (!lines_.set(key, SimLineState::Connected, connectedAt)) {
        lines_.remove(key);
        return ErrorCannotWriteState;
    }
    id = ConnectionId(*position, connectedAt);
    // Fixed at once, so a wall-clock step before the first statistics call cannot shift the start.
    monotonicStarts_[id] = MonotonicMs();
    return 0;
}

int SimulatedBackend::hangUp(std::uint32_t id)
{
    const std::optional<ActiveLine> a = findLine(id);
    if (!a)
        return ErrorInvalidHandle;
    // findLine returned a copy, so the line stays usable after the list is dropped.
    listed_.reset();
    // An entry already gone from the file counts as hung up, since remove succeeds when there is
    // no key to delete.
    return lines_.remove(a->line.entry) ? 0 : ErrorCannotWriteState;
}

} // namespace nettal
