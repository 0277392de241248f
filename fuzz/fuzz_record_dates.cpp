// The reader of the dates in record names on any bytes: it never fails, every date it gives
// is valid, and a name written under a locale reads back to its own date.

#include "store/regional_format.h"
#include "usage/record_date_reader.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using nettal::RecordDateReader;
    static const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Japanese, QLocale::Japan),
    };
    if (size < 4)
        return 0;
    const QLocale& locale = locales[data[0] % std::size(locales)];

    // Bytes 1 to 3: a moment between 2000 and 2099, written as the program names a record.
    const QDate date = QDate(2000, 1, 1).addDays(((data[1] << 8) | data[2]) % 36524);
    const QTime time(data[3] % 24, data[3] % 60, data[3] % 59);
    const QString written = nettal::RecordSectionName(QDateTime(date, time), locale);
    if (RecordDateReader::forNames({written}, locale)(written) != date)
        std::abort();

    // The rest: names of one file, a line each.
    const QStringList names =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4))
            .split(QLatin1Char('\n'))
            .mid(0, 256);
    RecordDateReader reader = RecordDateReader::forNames(names, locale);
    for (const QString& name : names) {
        const std::optional<QDate> read = reader(name);
        if (read && !read->isValid())
            std::abort();
        QString rest;
        const std::optional<QDate> leading = reader.leadingDate(name, &rest);
        if (leading && !leading->isValid())
            std::abort();
    }
    return 0;
}
