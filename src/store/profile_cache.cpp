#include "store/profile_cache.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/profile_file.h"

#include <QHash>

#include <chrono>
#include <memory>
#include <optional>

namespace nettal {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long a read trusts the cached file without asking the disk again.
constexpr auto RecheckInterval = std::chrono::milliseconds(10);
// Unchanged files kept besides the ones in use (imports read other files).
constexpr qsizetype CacheLimit = 4;

struct CachedProfile {
    enum class State { Missing, Loaded, Unreadable };
    State state = State::Missing;
    std::optional<FileStamp> stamp;
    IniDocument doc;
    bool dirty = false;
    SteadyClock::time_point checkedAt;
};

struct ProfileCache {
    QHash<QString, std::shared_ptr<CachedProfile>> files;
    int batchDepth = 0;
    bool batchFailed = false;
};

ProfileCache& cache()
{
    static ProfileCache instance;
    return instance;
}

FileSystem& fileSystem() { return *platform().fileSystem; }

void refresh(const QString& path, CachedProfile& entry)
{
    const std::optional<FileStamp> stamp = fileSystem().stamp(path);
    entry.checkedAt = SteadyClock::now();
    if (!stamp) {
        entry.state = CachedProfile::State::Missing;
        entry.stamp.reset();
        entry.doc = IniDocument();
        return;
    }
    if (entry.state == CachedProfile::State::Loaded && entry.stamp == stamp)
        return;
    const std::optional<QByteArray> data = fileSystem().readAll(path);
    if (!data) {
        entry.state = CachedProfile::State::Unreadable;
        entry.stamp.reset();
        entry.doc = IniDocument();
        return;
    }
    entry.doc = IniDocument::parse(*data);
    entry.state = CachedProfile::State::Loaded;
    entry.stamp = stamp;
}

void trimCache(const QString& keep)
{
    ProfileCache& c = cache();
    if (c.files.size() <= CacheLimit)
        return;
    for (auto it = c.files.begin(); it != c.files.end();) {
        if (!it.value()->dirty && it.key() != keep)
            it = c.files.erase(it);
        else
            ++it;
    }
}

CachedProfile& entryFor(const QString& path)
{
    ProfileCache& c = cache();
    auto it = c.files.find(path);
    if (it == c.files.end()) {
        trimCache(path);
        it = c.files.insert(path, std::make_shared<CachedProfile>());
        refresh(path, *it.value());
    }
    return *it.value();
}

bool writeOut(const QString& path, CachedProfile& entry)
{
    if (!fileSystem().writeAtomic(path, entry.doc.serialize())) {
        cache().files.remove(path);
        return false;
    }
    entry.dirty = false;
    entry.state = CachedProfile::State::Loaded;
    entry.stamp = fileSystem().stamp(path);
    entry.checkedAt = SteadyClock::now();
    if (!entry.stamp)
        cache().files.remove(path);
    return true;
}

} // namespace

const IniDocument* ProfileForReading(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    CachedProfile& entry = entryFor(path);
    if (!entry.dirty && SteadyClock::now() - entry.checkedAt >= RecheckInterval)
        refresh(path, entry);
    return entry.state == CachedProfile::State::Loaded || entry.dirty ? &entry.doc : nullptr;
}

IniDocument* ProfileForWriting(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const bool known = cache().files.contains(path);
    CachedProfile& entry = entryFor(path);
    if (entry.dirty)
        return &entry.doc;
    // A write always looks at the disk: the file may have been changed or become readable.
    if (known)
        refresh(path, entry);
    return entry.state == CachedProfile::State::Unreadable ? nullptr : &entry.doc;
}

bool ProfileChanged(const QString& path)
{
    ProfileCache& c = cache();
    const auto it = c.files.find(path);
    if (it == c.files.end())
        return false;
    // Keep the entry alive even if writing drops it from the table.
    const std::shared_ptr<CachedProfile> entry = it.value();
    if (c.batchDepth > 0) {
        entry->dirty = true;
        return true;
    }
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
    const auto files = c.files;   // writing may drop entries
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it.value()->dirty && !writeOut(it.key(), *it.value()))
            ok = false;
    return ok;
}

void ClearProfileCache()
{
    cache().files.clear();
}

void ForgetProfileFile(const QString& path)
{
    ProfileCache& c = cache();
    const auto it = c.files.find(path);
    if (it != c.files.end() && !it.value()->dirty)
        c.files.erase(it);
}

} // namespace nettal
