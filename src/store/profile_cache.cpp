#include "store/profile_cache.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/profile_file.h"
#include "store/store_state.h"

#include <QHash>

#include <ctime>
#include <memory>
#include <optional>

namespace nettal {

namespace {

// A coarse monotonic clock: reading it costs nanoseconds where a status call costs microseconds.
struct CoarseClock {
    using time_point = std::int64_t; // nanoseconds
    static time_point now()
    {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
};

// How long a read trusts the cached file without asking the disk again.
constexpr std::int64_t RecheckInterval = 10 * 1000000LL;
// Unchanged files kept besides the ones in use (imports read other files).
constexpr qsizetype CacheLimit = 4;

struct CachedProfile {
    enum class State { Missing, Loaded, Unreadable };
    State state = State::Missing;
    std::optional<FileStamp> stamp;
    ProfileDigest digest;
    // Why an unreadable file is so, and whether it reads but holds no text.
    QString reason;
    bool notText = false;
    // True while doc holds batch changes the disk does not have yet.
    bool dirty = false;
    CoarseClock::time_point checkedAt = 0;
    std::uint64_t version = 0;
};

// One counter serves all paths and starts at 1, so 0 stays free for "no path", and an entry
// dropped and loaded again cannot come back with a number a caller still remembers.
std::uint64_t nextVersion()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

struct ProfileCache {
    QHash<QString, std::shared_ptr<CachedProfile>> files;
    // The entry used last, found again without hashing its path.
    QString lastPath;
    CachedProfile* last = nullptr;
    int batchDepth = 0;
    // Why the last write failed.
    QString lastWriteError;
};

ProfileCache& cache() { return store().internals.get<ProfileCache>(); }

FileSystem& fileSystem() { return *platform().fileSystem; }

void refresh(const QString& path, CachedProfile& entry)
{
    const std::optional<FileStamp> stamp = fileSystem().stamp(path);
    entry.checkedAt = CoarseClock::now();
    if (!(entry.state == CachedProfile::State::Loaded && entry.stamp == stamp))
        entry.version = nextVersion();
    if (!stamp) {
        entry.state = CachedProfile::State::Missing;
        entry.stamp.reset();
        entry.digest.load(path, nullptr);
        return;
    }
    if (entry.state == CachedProfile::State::Loaded && entry.stamp == stamp)
        return;
    // Bytes that are no text read as nothing, and are never written over either.
    entry.reason.clear();
    const ProfileRead read = entry.digest.load(path, &entry.reason);
    entry.notText = read == ProfileRead::NotText;
    switch (read) {
    case ProfileRead::Read:
        entry.state = CachedProfile::State::Loaded;
        entry.stamp = stamp;
        break;
    case ProfileRead::Missing:
        entry.state = CachedProfile::State::Missing;
        entry.stamp.reset();
        break;
    case ProfileRead::Unreadable:
    case ProfileRead::NotText:
        entry.state = CachedProfile::State::Unreadable;
        entry.stamp.reset();
        break;
    }
}

void trimCache(const QString& keep)
{
    ProfileCache& c = cache();
    if (c.files.size() <= CacheLimit)
        return;
    // Every clean entry except keep goes, not just the oldest. The fifth path still fits, as the
    // table holds four when it arrives; the sixth finds five and clears out the clean ones.
    for (auto it = c.files.begin(); it != c.files.end();) {
        if (!it.value()->dirty && it.key() != keep) {
            if (it.value().get() == c.last)
                c.last = nullptr;
            it = c.files.erase(it);
        } else {
            ++it;
        }
    }
}

CachedProfile& entryFor(const QString& path)
{
    ProfileCache& c = cache();
    if (c.last && c.lastPath == path)
        return *c.last;
    auto it = c.files.find(path);
    if (it == c.files.end()) {
        trimCache(path);
        it = c.files.insert(path, std::make_shared<CachedProfile>());
        refresh(path, *it.value());
    }
    c.lastPath = path;
    c.last = it.value().get();
    return *c.last;
}

void dropEntry(const QString& path)
{
    ProfileCache& c = cache();
    // Cleared whichever entry goes; the cost is at most one extra hash lookup.
    c.last = nullptr;
    c.files.remove(path);
}

QString& lastWriteError() { return cache().lastWriteError; }

bool writeOut(const QString& path, CachedProfile& entry)
{
    // The edits go onto the file as it is on disk: when that is no longer the file the digest
    // was made of, the digest is read afresh afterwards.
    const bool current = fileSystem().stamp(path) == entry.stamp;
    if (!RewriteProfile(path, entry.digest.pending(), &lastWriteError())) {
        dropEntry(path);
        return false;
    }
    entry.digest.committed();
    entry.dirty = false;
    entry.state = CachedProfile::State::Loaded;
    entry.stamp = fileSystem().stamp(path);
    entry.checkedAt = CoarseClock::now();
    if (!entry.stamp || !current)
        dropEntry(path);
    return true;
}

} // namespace

QString LastProfileWriteError() { return lastWriteError(); }

ProfileDigest* ProfileForReading(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    CachedProfile& entry = entryFor(path);
    if (!entry.dirty && CoarseClock::now() - entry.checkedAt >= RecheckInterval)
        refresh(path, entry);
    return entry.state == CachedProfile::State::Loaded || entry.dirty ? &entry.digest : nullptr;
}

ProfileTrouble ProfileReadTrouble(const QString& path)
{
    if (!path.isEmpty() && !ProfileForReading(path)) {
        const CachedProfile& entry = entryFor(path);
        if (entry.state == CachedProfile::State::Unreadable)
            return {entry.reason.isEmpty() ? QStringLiteral("the file cannot be read") : entry.reason, entry.notText};
    }
    return {};
}

std::uint64_t ProfileVersion(const QString& path)
{
    if (path.isEmpty())
        return 0;
    // Called for its recheck, which may move the version read on the next line.
    ProfileForReading(path);
    return entryFor(path).version;
}

bool ChangeProfile(const QString& path, const ProfileEdit& edit)
{
    if (path.isEmpty())
        return false;
    ProfileCache& c = cache();
    const bool known = c.files.contains(path);
    entryFor(path);
    // Keep the entry alive even if writing drops it from the table.
    const std::shared_ptr<CachedProfile> entry = c.files.value(path);
    entry->version = nextVersion(); // about to change
    // A write always looks at the disk: the file may have been changed or become readable.
    if (!entry->dirty && known)
        refresh(path, *entry);
    if (!entry->dirty && entry->state == CachedProfile::State::Unreadable) {
        lastWriteError() = entry->reason.isEmpty() ? QStringLiteral("the file cannot be read") : entry->reason;
        return false;
    }
    entry->digest.apply(edit);
    entry->dirty = true;
    if (c.batchDepth > 0)
        return true;
    return writeOut(path, *entry);
}

void BeginProfileBatch() { ++cache().batchDepth; }

bool EndProfileBatch()
{
    ProfileCache& c = cache();
    if (c.batchDepth == 0)
        return true;
    if (--c.batchDepth > 0)
        return true;
    bool ok = true;
    const auto files = c.files; // writing may drop entries
    // One failed file makes the result false, but the others are still written.
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it.value()->dirty && !writeOut(it.key(), *it.value()))
            ok = false;
    return ok;
}

void ClearProfileCache()
{
    cache().last = nullptr;
    cache().files.clear();
}

void ForgetProfileFile(const QString& path)
{
    ProfileCache& c = cache();
    const auto it = c.files.find(path);
    if (it != c.files.end() && !it.value()->dirty)
        dropEntry(path);
}

} // namespace nettal
