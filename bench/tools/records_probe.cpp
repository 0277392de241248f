// Not a benchmark: what a settings file of many records costs outside the poll. Prints one
// line per step: "<step> <ms> <peak resident kB>".
//   records_probe write N FOLDER    writes N records as FOLDER/Nettal.ini
//   records_probe import FOLDER     the window ready, the history's import as the user starts
//                                   it, then its CSV export
//                                   ("kept": what stays resident after the import, the freed
//                                   memory given back)

#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "store/profile_file.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "support/bench_support.h"
#include "support/resident_memory.h"
#include "support/settings_files.h"
#include "ui/forms.h"
#include "ui/history/csv_export.h"
#include "ui/history/history_import.h"
#include "ui/history/history_window.h"
#include "ui/main/main_gui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <memory>
#include <malloc.h>

namespace {

using namespace nettal;

void Say(const char* step, const QElapsedTimer& timer)
{
    std::printf("%s %lld %ld\n", step, static_cast<long long>(timer.elapsed()), PeakResidentKb());
    std::fflush(stdout);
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

int Import(const QString& folder)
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
    auto window = std::make_unique<frmHistory>();
    forms().history = window.get();
    PreInitHistory();
    window->show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    ::malloc_trim(0);
    const long before = ResidentKb();
    Say("ready", timer);
    window->cmdImport_Click();
    QApplication::processEvents();
    Say("import", timer);
    if (!window->data.DataImported)
        return 1;
    ::malloc_trim(0);
    std::printf("kept %lld %ld\n", static_cast<long long>(timer.elapsed()), ResidentKb() - before);
    timer.restart();
    WriteHistoryCsv(folder + QStringLiteral("/export.csv"), window->data.HistoryEntries);
    Say("export", timer);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchkit::WindowProgram program(argc, argv);
    installCorePlatform();
    const QStringList args = program.app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("write"))
        return Write(args.at(2).toInt(), args.at(3));
    if (args.size() == 3 && args.at(1) == QLatin1String("import"))
        return Import(args.at(2));
    std::fprintf(stderr, "usage: records_probe write N FOLDER | import FOLDER\n");
    return 2;
}
