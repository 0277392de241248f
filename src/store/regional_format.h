#pragma once

// Dates and times in the user's regional format, always with a four-digit year and without a
// time-zone name, so that a written moment reads back the same to the second.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace nettal {

QString RegionalShortDateFormat(const QLocale& locale);
QString RegionalLongTimeFormat(const QLocale& locale);
// Short date, and a blank and the long time unless the time is midnight.
QString DateTimeToText(const QDateTime& moment, const QLocale& locale);
std::optional<QDateTime> TextToDateTime(const QString& text, const QLocale& locale);
// The section name of a record: date "|" time.
QString RecordSectionName(const QDateTime& moment, const QLocale& locale);
std::optional<QDateTime> RecordSectionMoment(const QString& name, const QLocale& locale);

} // namespace nettal
