/*
 * Assembles the bytes of a settings file from chained calls that collect text fragments, which
 * build() joins. records() writes each record twice, as a numbered line of the list and as a
 * section of its own, and the two must carry the same name. build() fixes the order of the parts,
 * so the calls may come in any order.
 */
#include "support/store/settings_file_builder.h"

#include "store/regional_format.h"

#include <QLocale>

namespace nettal::test {

SettingsFileBuilder& SettingsFileBuilder::records(int count, const QDateTime& start, const RecordSteps& steps,
                                                  const QByteArray& ipAddress)
{
    const QLocale locale(QStringLiteral("en_US"));
    // Record k lies 60 * k seconds after start: with steps.sent = 100 the third is three minutes
    // later and holds Sent=300.
    for (int k = 1; k <= count; ++k) {
        newestRecord_ = RecordSectionName(start.addSecs(60LL * k), locale).toLatin1();
        recordList_ += "DateStamp" + QByteArray::number(k) + "=" + newestRecord_ + "\r\n";
        recordSections_ += "[" + newestRecord_ + "]\r\nSent=" + QByteArray::number(k * steps.sent)
            + "\r\nRcvd=" + QByteArray::number(k * steps.rcvd)
            + "\r\nDuration=" + QByteArray::number(k * steps.duration) + "\r\nIPAddress=" + ipAddress + "\r\n";
    }
    // Replaced, while the list and the sections are appended to and numbered from 1: one call of
    // records() per file.
    count_ = count;
    return *this;
}

SettingsFileBuilder& SettingsFileBuilder::setting(const QByteArray& key, const QByteArray& value)
{
    settings_ += key + "=" + value + "\r\n";
    return *this;
}

SettingsFileBuilder& SettingsFileBuilder::setting(const QByteArray& key, std::int64_t value)
{
    return setting(key, QByteArray::number(value));
}

SettingsFileBuilder& SettingsFileBuilder::periodicReset(int period, bool backup, const QByteArray& last)
{
    return setting("TransferResetEnable", 1)
        .setting("TransferReset", period)
        .setting("TransferResetBackup", backup ? 1 : 0)
        .setting("TransferResetLast", last);
}

SettingsFileBuilder& SettingsFileBuilder::simulatedLine(std::int64_t rcvdPerSecond, std::int64_t sentPerSecond)
{
    // Assigned, not appended, so a later call replaces the line.
    remoteAccess_ = "[RemoteAccess]\r\nBackend=simulated\r\nSimRcvdPerSecond=" + QByteArray::number(rcvdPerSecond)
        + "\r\nSimSentPerSecond=" + QByteArray::number(sentPerSecond) + "\r\n";
    return *this;
}

QByteArray SettingsFileBuilder::build() const
{
    // The settings go before remoteAccess_, whose header would otherwise end their section.
    return "[Settings]\r\n" + recordList_ + "LastState=" + newestRecord_
        + "\r\nLastDateStamp=" + QByteArray::number(count_) + "\r\n" + settings_ + remoteAccess_ + recordSections_;
}

} // namespace nettal::test
