/*
 * Imports the transfer records of a settings file and brings the window up to date with them.
 * cmdImport_Click settles the source file, checks that it holds records and calls ImportHistory,
 * which refills data, the IP list and the charted range. Only after that are the controls enabled,
 * the totals by period replaced and the chart drawn. WidenFor then serves both the log and the
 * period page by growing the window to fit a list's columns.
 */
#include "ui/history/history_window.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/settings_store.h"
#include "store/transfer_records.h"
#include "ui/dialogs/ini_file_dialog.h"
#include "ui/history/complete_log_model.h"
#include "ui/history/history_diagram.h"
#include "ui/history/history_import.h"
#include "ui/history/list_view_columns.h"
#include "ui/window_placement.h"
#include "ui/history/period_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeView>

namespace nettal {

namespace {

// Ends the log's change however the reading ends, so the view shows what was read.
class LogChange {
public:
    explicit LogChange(CompleteLogModel& model) : model_(model) { model_.beginChange(); }
    ~LogChange() { model_.endChange(); }
    // A copy would call endChange a second time for a single beginChange.
    LogChange(const LogChange&) = delete;
    LogChange& operator=(const LogChange&) = delete;

private:
    CompleteLogModel& model_;
};

} // namespace

void frmHistory::cmdImport_Click()
{
    Guarded("cmdImport_Click", [&] {
        MessageBoxes& boxes = *platform().messageBoxes;
        const MsgAnswer answer = boxes.show({HistoryText::tr("Ok to import recorded transfers from the"),
                                             HistoryText::tr("INI-file located in the application folder?"), QString(),
                                             HistoryText::tr("(Press \"No\" to select another file.)")},
                                            MsgButtons::YesNoCancel, MsgIcon::Question);
        // Leaves before ImportFileName is assigned, so an earlier import stays as it was.
        if (answer == MsgAnswer::Cancel)
            return;
        // Only this window's source changes: the program keeps reading and writing its own file.
        // No: the user picks another file; the store is handed the path.
        ImportFileName = answer == MsgAnswer::No ? ShowIniFileDialog() : LocateIniFile(false, ImportFileName);
        const std::int32_t n = GetNumRecords(ImportFileName);
        if (n < 1) {
            data.DataImported = false;
            ToggleControls(false);
            boxes.show({HistoryText::tr("Error: The INI-File does not contain any recorded transfers.")},
                       MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        data.DataImported = ImportHistory(n);
        ToggleControls(data.DataImported);
        // After a failed import the empty list clears the totals of the previous one.
        periodView->setRecords(data.DataImported ? data.HistoryEntries : QList<HistoryEntry>(), ImportFileName);
        if (data.DataImported) {
            // Plotting needs the range that ImportHistory has set, so it comes after it.
            diagram_->PlotRows();
            UpdateStartStop();
        }
    });
}

// The count found decided that there is something to import; the reading goes on to the
// highest record key present.
bool frmHistory::ImportHistory(std::int32_t /*count*/)
{
    bool imported = false;
    QList<RecordGap> gaps;
    Guarded("ImportHistory", [&] {
        {
            // The inner braces end the model's change before the IP list is rebuilt and before a
            // message box can appear.
            const LogChange change(*logModel_);
            gaps = ReadHistoryRecords(ImportFileName, data);
        }
        UpdateIPAddresses(false);
        data.StartRecord = 1;
        // The range counts positions in the list, not numbers in the file: if records 1, 2 and 4
        // were read, the stop is 3 although the highest record is 4.
        data.StopRecord = static_cast<std::int32_t>(data.HistoryEntries.size());
        // Set last, so an error on the way leaves it false even if some entries were read.
        imported = !data.HistoryEntries.isEmpty();
    });
    const std::int32_t highest = data.HistoryEntries.isEmpty() ? 0 : data.HistoryEntries.constLast().Record;
    if (const QStringList lines = RecordGapLines(gaps, highest); !lines.isEmpty())
        platform().messageBoxes->show(lines, MsgButtons::Ok, MsgIcon::Exclamation);
    return imported;
}

void frmHistory::ToggleControls(bool enabled)
{
    Guarded("ToggleControls", [&] {
        for (QWidget* control : std::initializer_list<QWidget*>{
                 cboChartType, cboDataType, cboTransferUnit, cboDataToShow, chkShowXLines, chkShowYLines,
                 lvwCompleteLog, cmdSetStart, cmdSetStop, cmdExport, txtCurrentStart, txtCurrentStop, txtStatisticsIP,
                 cmdSortByIP, cmdSortByTime})
            control->setEnabled(enabled);
        // Each column fits its cells and its header, which is the longer in German.
        if (enabled) {
            // The columns are sized first because WidenFor measures their total length.
            SetOptimalHeaderWidth(lvwCompleteLog, true);
            WidenFor(lvwCompleteLog);
        }
    });
}

void frmHistory::WidenFor(QTreeView* list)
{
    // A hidden window is left alone, and a maximized or full-screen one has no room to grow.
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    // Room for the vertical scroll bar is counted whether or not it shows. With columns of 600, a
    // frame of 1 and a bar of 16, 618 is needed; pages 500 wide make the window 118 wider.
    const int needed =
        list->header()->length() + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    const int missing = needed - views->width();
    // The window only grows here; a list that already fits never shrinks it.
    if (missing <= 0)
        return;
    resize(width() + missing, height());
    FitToScreen(this);
}

} // namespace nettal
