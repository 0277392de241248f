#pragma once

// Settings files of generated records for the usage tests: names written as the program
// writes them (regional date "|" time), the totals running across records with resets.

#include "store/regional_format.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QRandomGenerator>
#include <QTime>

#include <algorithm>
#include <cstdint>

namespace nettal::test {

struct GeneratedRecord {
    QString name;
    std::optional<QDate> date; // none: the name holds no readable date
    // What the record counted, and the running totals it holds.
    std::int64_t sent = 0, rcvd = 0, duration = 0;
    std::int64_t totalSent = 0, totalRcvd = 0, totalDuration = 0;
};

// The running totals of generated records in order. A record after a reset keeps only part of
// what it counted, below the totals before it, as after every real reset.
struct RunningTotals {
    std::int64_t sent = 0, rcvd = 0, duration = 0;
    void add(GeneratedRecord& r, bool resetBefore, QRandomGenerator& random)
    {
        if (resetBefore && sent > 0) {
            r.sent = random.bounded(static_cast<quint32>(std::min<std::int64_t>(sent, 5000)));
            sent = rcvd = duration = 0;
        }
        sent += r.sent;
        rcvd += r.rcvd;
        duration += r.duration;
        r.totalSent = sent;
        r.totalRcvd = rcvd;
        r.totalDuration = duration;
    }
};

inline QString RecordName(const QDate& date, const QTime& time, const QLocale& locale)
{
    // Date and time written apart, so that a time a daylight-saving change skips stays.
    return locale.toString(date, RegionalShortDateFormat(locale)).trimmed() + QLatin1Char('|')
        + locale.toString(time, RegionalLongTimeFormat(locale)).trimmed();
}

inline QByteArray SettingsFileOf(const QList<GeneratedRecord>& records, const QByteArray& extraSettings = {})
{
    QByteArray sections;
    QByteArray settings = "[Settings]\r\n";
    for (qsizetype i = 0; i < records.size(); ++i) {
        const GeneratedRecord& r = records.at(i);
        const QByteArray name = r.name.toLocal8Bit();
        sections += "[" + name + "]\r\nSent=" + QByteArray::number(r.totalSent)
            + "\r\nRcvd=" + QByteArray::number(r.totalRcvd) + "\r\nDuration=" + QByteArray::number(r.totalDuration)
            + "\r\nIPAddress=\r\n";
        settings += "DateStamp" + QByteArray::number(i + 1) + "=" + name + "\r\n";
    }
    if (!records.isEmpty())
        settings += "LastState=" + records.last().name.toLocal8Bit() + "\r\n";
    settings += "LastDateStamp=" + QByteArray::number(records.size()) + "\r\n" + extraSettings;
    return sections + settings;
}

} // namespace nettal::test
