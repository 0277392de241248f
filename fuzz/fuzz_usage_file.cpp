// A settings file on any bytes as --report reads it: its settings, its records and their
// dates, totalled by every kind of period and written as JSON. It never fails or aborts: a
// file it cannot use gives one line saying why, and a report has rows or an error, not both.

#include "fuzz_require.h"
#include "platform/platform.h"
#include "store/profile_file.h"
#include "store/store_state.h"
#include "usage/period_report.h"
#include "usage/usage_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using nettal::fuzz::Require;

namespace {

// A folder of this process on a memory file system where there is one, gone when the run ends
// (a crash leaves it, with the input that crashed).
const QString& Folder()
{
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString own = base + QStringLiteral("/nettal-fuzz-usage-%1").arg(::getpid());
        QDir().mkpath(own);
        std::atexit([] { QDir(Folder()).removeRecursively(); });
        return own;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static nettal::PlatformState platformState;
    static const bool installed = (nettal::installCorePlatform(), true);
    (void)installed;
    const QString& folder = Folder();
    static const QLocale locales[] = {QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()};
    nettal::StoreState storeState;
    nettal::platform().locale = locales[size % std::size(locales)];

    const QString path = folder + QStringLiteral("/Nettal.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    nettal::ForgetProfileFile(path);

    nettal::UsageFile usage;
    QString error;
    QString note;
    if (!nettal::ReadUsageFile(path, usage, error, note)) {
        Require(!error.isEmpty() && !error.contains(QLatin1Char('\n')));
        return 0;
    }
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    // What --from, --to, --last and --top choose, after the file's bytes.
    nettal::ReportSelection selection;
    const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
    if (choice % 4 == 1)
        selection.last = 1 + choice / 4 % 5;
    else if (choice % 4 == 2)
        selection.top = 1 + choice / 4 % 5;
    else if (choice % 4 == 3) {
        selection.from = QDate(2024, 3, 1).addDays(choice / 4 % 8);
        selection.to = selection.from->addDays(choice / 32);
    }
    for (const nettal::PeriodKind kind : nettal::AllPeriodKinds) {
        const nettal::PeriodReport report =
            nettal::BuildPeriodReport(usage, kind, now, nettal::platform().locale, selection);
        Require(report.error.isEmpty() || report.rows.isEmpty());
        Require(report.labels.size() == report.rows.size());
        (void)nettal::PeriodReportJson(report);
    }
    return 0;
}
