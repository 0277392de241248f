#pragma once

#include <QByteArray>
#include <QDateTime>

#include <cstdint>

namespace nettal::test {

// A settings file to start the real program on, in the order the program writes one: the
// record list, the settings after it, the line's back end, then the records.
class SettingsFileBuilder {
public:
    // Record k holds k times these figures.
    struct RecordSteps {
        std::int64_t sent = 0;
        std::int64_t rcvd = 0;
        std::int64_t duration = 0;
    };

    // count records a minute apart, the first a minute after start, named as in an English
    // locale.
    SettingsFileBuilder& records(int count, const QDateTime& start, const RecordSteps& steps,
                                 const QByteArray& ipAddress = {});
    // One line of the settings section; the lines stay in the order given.
    SettingsFileBuilder& setting(const QByteArray& key, const QByteArray& value);
    SettingsFileBuilder& setting(const QByteArray& key, std::int64_t value);
    // The periodic reset switched on: due at `period` (the options' list index), with or
    // without a backup, last done at `last` (as the program writes a moment).
    SettingsFileBuilder& periodicReset(int period, bool backup, const QByteArray& last);
    // The simulated line, carrying this many bytes a second.
    SettingsFileBuilder& simulatedLine(std::int64_t rcvdPerSecond, std::int64_t sentPerSecond);

    QByteArray build() const;

private:
    int count_ = 0;
    QByteArray recordList_;
    QByteArray newestRecord_;
    QByteArray recordSections_;
    QByteArray settings_;
    QByteArray remoteAccess_;
};

} // namespace nettal::test
