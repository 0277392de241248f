/*
 * Builds the configuration by starting from the defaults in SimulatedConfig and replacing only
 * those fields whose setting is present and usable.
 */
#include "monitor/backends/simulated/simulated_config.h"

#include "monitor/backends/backend_factory.h"

#include <charconv>
#include <optional>

namespace nettal {

namespace {

template <class Number>
std::optional<Number> ParseNumber(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    Number value{};
    const auto [end, ec] = std::from_chars(trimmed.constData(), trimmed.constData() + trimmed.size(), value);
    // The whole trimmed text must be a number in the range of the type: "12x", an empty text and
    // an overflowing value are all refused, as is a minus sign for an unsigned field.
    if (ec != std::errc() || end != trimmed.constData() + trimmed.size())
        return std::nullopt;
    return value;
}

template <class Number>
void ReadNumber(const QString& file, const char* key, Number& field)
{
    // The empty fallback fails to parse, so a missing key leaves the field untouched.
    if (const std::optional<Number> v = ParseNumber<Number>(ReadRemoteAccessSetting(file, key, QByteArray())))
        field = *v;
}

} // namespace

SimulatedConfig ReadSimulatedConfig(const QString& settingsFile)
{
    SimulatedConfig config;
    const QByteArray entries = ReadRemoteAccessSetting(settingsFile, "SimEntries", QByteArray());
    // A blank list keeps the default entry instead of leaving the service without one.
    if (!entries.trimmed().isEmpty())
        config.entries = SplitRemoteAccessList(entries);
    ReadNumber(settingsFile, "SimRecordSize", config.recordSize);
    ReadNumber(settingsFile, "SimRcvdPerSecond", config.rcvdPerSecond);
    ReadNumber(settingsFile, "SimSentPerSecond", config.sentPerSecond);
    ReadNumber(settingsFile, "SimDialDelayMs", config.dialDelayMs);
    ReadNumber(settingsFile, "SimDialError", config.dialError);
    // A negative delay such as -200 parses for this signed field, so it is raised to 0, which
    // means no wait.
    if (config.dialDelayMs < 0)
        config.dialDelayMs = 0;
    return config;
}

} // namespace nettal
