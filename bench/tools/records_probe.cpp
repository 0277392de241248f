// Not a benchmark: what a settings file of many records costs outside the poll. Prints one
// line per step: "<step> <ms> <peak resident kB>".
//   records_probe write N FOLDER    writes N records as FOLDER/Nettal.ini
//   records_probe import FOLDER     the window ready, the history's import as the user starts
//                                   it, then its CSV export
//   records_probe own FOLDER        the same with the file read into the profile cache before:
//                                   each peak counts from there, so it is what the import and
//                                   the export keep and allocate themselves, apart from how the
//                                   file is held
//   records_probe report FOLDER     likewise the usage report of --report --json

#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "store/profile_file.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "support/bench_support.h"
#include "support/settings_files.h"
#include "ui/forms.h"
#include "ui/history/csv_export.h"
#include "ui/history/history_import.h"
#include "ui/history/history_window.h"
#include "ui/main/main_gui.h"
#include "usage/period_report.h"
#include "usage/usage_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace nettal;

// The high-water mark of the resident memory since the start or the last ResetPeak.
long PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Lowers the high-water mark to what is resident now (Linux 4.0 and later).
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void Say(const char* step, const QElapsedTimer& timer)
{
    std::printf("%s %lld %ld\n", step, static_cast<long long>(timer.elapsed()), PeakResidentKb());
    std::fflush(stdout);
}

// The file parsed and looked up once by section and key, as the readers' first look-ups would
// leave it in the profile cache.
void WarmProfileCache(const QString& file)
{
    HighestRecordKey(file);
    GetDate(file, 1);
    GetDate(file, 2);
}

class YesBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const QStringList&, MsgButtons, MsgIcon) override { return MsgAnswer::Yes; }
};

int Write(int count, const QString& folder)
{
    QFile file(folder + QStringLiteral("/Nettal.ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(benchkit::RecordsFile(count, 300)) < 0)
        return 1;
    return 0;
}

int Import(const QString& folder, bool warm)
{
    YesBoxes boxes;
    SystemClock clock;
    FixedProgramFolder programFolder(folder);
    PosixFileSystem fileSystem;
    Platform& p = platform();
    p.programFolder = &programFolder;
    p.fileSystem = &fileSystem;
    p.messageBoxes = &boxes;
    p.clock = &clock;
    store().IniFileName = OwnIniFilePath();
    if (warm)
        WarmProfileCache(store().IniFileName);
    auto window = std::make_unique<frmHistory>();
    forms().history = window.get();
    PreInitHistory();
    window->show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    if (warm)
        ResetPeak();
    Say("ready", timer);
    window->cmdImport_Click();
    QApplication::processEvents();
    Say("import", timer);
    if (!window->data.DataImported)
        return 1;
    if (warm) {
        ResetPeak();
        Say("imported", timer);
    }
    timer.restart();
    WriteHistoryCsv(folder + QStringLiteral("/export.csv"), window->data.HistoryEntries);
    Say("export", timer);
    return 0;
}

// `--report --json` as the command line forms it, the file read into the profile cache before.
int Report(const QString& folder)
{
    PosixFileSystem fileSystem;
    platform().fileSystem = &fileSystem;
    const QString file = folder + QStringLiteral("/Nettal.ini");
    WarmProfileCache(file);
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    Say("ready", timer);
    UsageFile usage;
    QString error;
    QString note;
    if (!ReadUsageFile(file, usage, error, note, UsageKeep::NewestRecord))
        return 1;
    const PeriodReport report = BuildPeriodReport(usage, PeriodKind::Month, QDateTime::currentDateTime(), QLocale());
    const QByteArray json = PeriodReportJson(report);
    Say("report", timer);
    return json.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchkit::WindowProgram program(argc, argv);
    installCorePlatform();
    const QStringList args = program.app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("write"))
        return Write(args.at(2).toInt(), args.at(3));
    if (args.size() == 3 && (args.at(1) == QLatin1String("import") || args.at(1) == QLatin1String("own")))
        return Import(args.at(2), args.at(1) == QLatin1String("own"));
    if (args.size() == 3 && args.at(1) == QLatin1String("report"))
        return Report(args.at(2));
    std::fprintf(stderr, "usage: records_probe write N FOLDER | import FOLDER | own FOLDER | report FOLDER\n");
    return 2;
}
