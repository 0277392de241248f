#include "monitor/backends/simulated/simulated_line_file.h"

#include "platform/file_system.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

namespace nettal {

namespace {

const QByteArray LinesSection = QByteArrayLiteral("Lines");

// Far above any file system's timestamp granularity (FAT: 2 s).
constexpr std::int64_t TrustedAgeNs = 3'000'000'000;

// File times are wall-clock times, so the age of a file is judged on the real clock, not on
// the program's (replaceable) clock.
std::int64_t WallClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<QByteArray> SplitLines(const QByteArray& text)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(text.mid(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.mid(start));
    return lines;
}

// The section named by a header line, or nullopt for any other line.
std::optional<QByteArray> SectionName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    return (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
}

struct KeyValue {
    QByteArray key;
    QByteArray value;
};

std::optional<KeyValue> ParseKeyLine(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return std::nullopt;
    KeyValue kv { t.left(eq).trimmed(), t.mid(eq + 1).trimmed() };
    if (kv.value.size() >= 2 && (kv.value.front() == '"' || kv.value.front() == '\'')
        && kv.value.back() == kv.value.front())
        kv.value = kv.value.mid(1, kv.value.size() - 2);
    return kv;
}

// [first, end) of the key lines of the first `Lines` section; first = -1 when there is none.
std::pair<qsizetype, qsizetype> LinesRange(const std::vector<QByteArray>& lines)
{
    const auto count = static_cast<qsizetype>(lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<QByteArray> name = SectionName(lines[static_cast<std::size_t>(i)]);
        if (!name || !SimLineFile::SameName(*name, LinesSection))
            continue;
        qsizetype end = i + 1;
        while (end < count && !SectionName(lines[static_cast<std::size_t>(end)]))
            ++end;
        return { i + 1, end };
    }
    return { -1, -1 };
}

std::optional<SimLine> ParseLine(const KeyValue& kv)
{
    const QList<QByteArray> parts = kv.value.simplified().split(' ');
    if (parts.size() != 2)
        return std::nullopt;
    SimLine line;
    line.entry = kv.key;
    const QByteArray word = parts[0].toLower();
    if (word == "connected")
        line.state = SimLineState::Connected;
    else if (word == "dialling")
        line.state = SimLineState::Dialling;
    else
        return std::nullopt;
    const QByteArray& number = parts[1];
    const auto [end, ec] = std::from_chars(number.constData(), number.constData() + number.size(), line.sinceMs);
    if (ec != std::errc() || end != number.constData() + number.size())
        return std::nullopt;
    return line;
}

QByteArray FormatValue(SimLineState state, std::int64_t sinceMs)
{
    return (state == SimLineState::Connected ? QByteArrayLiteral("connected ") : QByteArrayLiteral("dialling "))
        + QByteArray::number(sinceMs);
}

} // namespace

SimLineFile::SimLineFile(QString path)
    : path_(std::move(path))
{
}

bool SimLineFile::SameName(const QByteArray& a, const QByteArray& b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    const auto ascii = [](const QByteArray& t) { return std::all_of(t.begin(), t.end(), [](char c) { return (c & 0x80) == 0; }); };
    if (ascii(a) && ascii(b))
        return false;
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

QByteArray SimLineFile::load() const
{
    // A missing file means every line is idle.
    return platform().fileSystem->readAll(path_).value_or(QByteArray());
}

bool SimLineFile::store(const std::vector<QByteArray>& lines) const
{
    parsed_.valid = false;
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return platform().fileSystem->writeAtomic(path_, text);
}

std::vector<SimLine> SimLineFile::read() const
{
    FileSystem& files = *platform().fileSystem;
    const std::optional<FileStamp> stamp = files.stamp(path_);
    if (!stamp) {
        parsed_.valid = false;   // no file: every line idle
        return {};
    }
    if (parsed_.valid && *stamp == parsed_.stamp && stamp->mtimeNs < parsed_.readAtNs - TrustedAgeNs)
        return parsed_.lines;
    // Taken before the read: a write after it carries a later time than this.
    const std::int64_t readAtNs = WallClockNs();
    const std::vector<QByteArray> lines = SplitLines(files.readAll(path_).value_or(QByteArray()));
    const auto [first, end] = LinesRange(lines);
    std::vector<SimLine> result;
    std::vector<QByteArray> keys;
    for (qsizetype i = first; first >= 0 && i < end; ++i) {
        const std::optional<KeyValue> kv = ParseKeyLine(lines[static_cast<std::size_t>(i)]);
        if (!kv)
            continue;
        // The first of duplicate keys wins, even when its value is not a state.
        if (std::any_of(keys.begin(), keys.end(), [&](const QByteArray& k) { return SameName(k, kv->key); }))
            continue;
        keys.push_back(kv->key);
        if (const std::optional<SimLine> line = ParseLine(*kv))
            result.push_back(*line);
    }
    parsed_ = { true, *stamp, readAtNs, result };
    return result;
}

bool SimLineFile::set(const QByteArray& entry, SimLineState state, std::int64_t sinceMs)
{
    std::vector<QByteArray> lines = SplitLines(load());
    const auto [first, end] = LinesRange(lines);
    if (first < 0) {
        if (!lines.empty() && !lines.back().trimmed().isEmpty())
            lines.emplace_back();
        lines.push_back("[" + LinesSection + "]");
        lines.push_back(entry + "=" + FormatValue(state, sinceMs));
        return store(lines);
    }
    qsizetype insertAt = first;
    for (qsizetype i = first; i < end; ++i) {
        const std::optional<KeyValue> kv = ParseKeyLine(lines[static_cast<std::size_t>(i)]);
        if (!kv)
            continue;
        if (SameName(kv->key, entry)) {
            // A re-written key keeps the spelling it has in the file.
            lines[static_cast<std::size_t>(i)] = kv->key + "=" + FormatValue(state, sinceMs);
            return store(lines);
        }
        insertAt = i + 1;
    }
    lines.insert(lines.begin() + insertAt, entry + "=" + FormatValue(state, sinceMs));
    return store(lines);
}

bool SimLineFile::remove(const QByteArray& entry)
{
    std::vector<QByteArray> lines = SplitLines(load());
    const auto [first, end] = LinesRange(lines);
    if (first < 0)
        return true;
    std::vector<QByteArray> kept;
    kept.reserve(lines.size());
    bool removed = false;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
        const QByteArray& line = lines[static_cast<std::size_t>(i)];
        if (i >= first && i < end) {
            const std::optional<KeyValue> kv = ParseKeyLine(line);
            if (kv && SameName(kv->key, entry)) {
                removed = true;
                continue;
            }
        }
        kept.push_back(line);
    }
    return !removed || store(kept);
}

} // namespace nettal
