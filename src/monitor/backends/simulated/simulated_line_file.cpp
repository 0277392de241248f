#include "monitor/backends/simulated/simulated_line_file.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/ini_document.h"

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

std::optional<SimLine> ParseLine(const IniLine& key)
{
    const QList<QByteArray> parts = key.value().toByteArray().simplified().split(' ');
    if (parts.size() != 2)
        return std::nullopt;
    SimLine line;
    line.entry = key.name().toByteArray();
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

std::vector<SimLine> ParseSimLines(QByteArrayView text)
{
    const IniDocument document = IniDocument::parse(text);
    std::vector<SimLine> result;
    if (const IniSection* section = document.section(LinesSection)) {
        for (std::size_t i = 0; i < section->lines.size(); ++i) {
            const IniLine& key = section->lines[i];
            // The first of duplicate keys wins, even when its value is not a state.
            if (key.kind != IniLine::Kind::Key || section->find(key.name()) != static_cast<int>(i))
                continue;
            if (const std::optional<SimLine> line = ParseLine(key))
                result.push_back(*line);
        }
    }
    return result;
}

SimLineFile::SimLineFile(QString path) : path_(std::move(path)) {}

QByteArray SimLineFile::load() const
{
    // A missing file means every line is idle.
    return platform().fileSystem->readAll(path_).value_or(QByteArray());
}

bool SimLineFile::store(const IniDocument& document) const
{
    parsed_.valid = false;
    return platform().fileSystem->writeAtomic(path_, document.serialize());
}

std::vector<SimLine> SimLineFile::read() const
{
    FileSystem& files = *platform().fileSystem;
    const std::optional<FileStamp> stamp = files.stamp(path_);
    if (!stamp) {
        parsed_.valid = false; // no file: every line idle
        return {};
    }
    if (parsed_.valid && *stamp == parsed_.stamp && stamp->mtimeNs < parsed_.readAtNs - TrustedAgeNs)
        return parsed_.lines;
    // Taken before the read: a write after it carries a later time than this.
    const std::int64_t readAtNs = WallClockNs();
    std::vector<SimLine> result = ParseSimLines(files.readAll(path_).value_or(QByteArray()));
    parsed_ = {true, *stamp, readAtNs, result};
    return result;
}

bool SimLineFile::set(const QByteArray& entry, SimLineState state, std::int64_t sinceMs)
{
    // A re-written key keeps the spelling it has in the file.
    IniDocument document = IniDocument::parse(load());
    document.setValue(LinesSection, entry, FormatValue(state, sinceMs));
    return store(document);
}

bool SimLineFile::remove(const QByteArray& entry)
{
    IniDocument document = IniDocument::parse(load());
    return !document.removeKey(LinesSection, entry) || store(document);
}

} // namespace nettal
