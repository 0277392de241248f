#include "ui/history/history_window.h"

#include "core/error_report.h"
#include "core/run_time_error.h"
#include "core/texts.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/history/csv_export.h"
#include "ui/history/history_diagram.h"
#include "ui/history/history_texts.h"
#include "ui/history/ip_addresses.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

namespace nettal {

namespace {

void Inform(const QStringList& lines) { platform().messageBoxes->show(lines, MsgButtons::Ok, MsgIcon::Information); }

} // namespace

std::int32_t frmHistory::SelectedRecord() const
{
    const QAbstractItemModel* model = lvwCompleteLog->model();
    if (!model || model->rowCount() < 1)
        return 0;
    const QModelIndexList selected = lvwCompleteLog->selectionModel()->selectedRows();
    return selected.isEmpty() ? 1 : selected.first().row() + 1;
}

void frmHistory::cmdSetStart_Click()
{
    Guarded("cmdSetStart_Click", [&] {
        const std::int32_t s = SelectedRecord();
        if (s < 1)
            return;
        data.StartRecord = s;
        if (s > data.StopRecord) {
            data.StopRecord = s;
            Inform({HistoryText::tr("Start value was greater than stop value."),
                    HistoryText::tr("Stop value has been adjusted to start value.")});
        }
        diagram_->PlotRows();
        UpdateStartStop();
        Inform({HistoryText::tr("History diagram has been updated.")});
    });
}

void frmHistory::cmdSetStop_Click()
{
    Guarded("cmdSetStop_Click", [&] {
        const std::int32_t s = SelectedRecord();
        if (s < 1)
            return;
        data.StopRecord = s;
        if (s < data.StartRecord) {
            data.StartRecord = s;
            Inform({HistoryText::tr("Stop value was less than start value."),
                    HistoryText::tr("Start value has been adjusted to stop value.")});
        }
        diagram_->PlotRows();
        UpdateStartStop();
        Inform({HistoryText::tr("History diagram has been updated.")});
    });
}

void frmHistory::UpdateStartStop()
{
    Guarded("UpdateStartStop", [&] {
        const QList<HistoryEntry>& entries = data.HistoryEntries;
        const std::int32_t start = data.StartRecord;
        const std::int32_t stop = data.StopRecord;
        if (start < 1 || start > entries.size() || stop < 1 || stop > entries.size())
            raiseSubscript();
        // Each box shows its text from the start, the record number first.
        txtCurrentStart->setText(RangeBoxText(start, entries.at(start - 1)));
        txtCurrentStart->setCursorPosition(0);
        txtCurrentStop->setText(RangeBoxText(stop, entries.at(stop - 1)));
        txtCurrentStop->setCursorPosition(0);
    });
}

void frmHistory::lvwCompleteLog_DblClick()
{
    Guarded("lvwCompleteLog_DblClick", [&] {
        const std::int32_t k = SelectedRecord();
        if (k < 1)
            return;
        if (k > data.HistoryEntries.size())
            raiseSubscript();
        Inform(RecordDetailsLines(k, data.HistoryEntries.at(k - 1)));
    });
}

void frmHistory::cmdExport_Click()
{
    Guarded("cmdExport_Click", [&] {
        clsFileDialog dialog;
        dialog.Flag_Explorer = true;
        dialog.Flag_NoChangeDir = true;
        dialog.Flag_HideReadOnly = true;
        dialog.Flag_OverwritePrompt = true;
        dialog.setFilter(HistoryText::tr("CSV files *.csv|*.csv|All files *.*|*.*"));
        dialog.setDialogTitle(HistoryText::tr("Export history as CSV..."));
        dialog.setInitDir(platform().programFolder->path());
        dialog.ShowSave(this);
        if (dialog.DialogError().Number != 0) {
            if (dialog.DialogError().Number != dialog.CancelError())
                platform().messageBoxes->show({HistoryText::tr("Assertion failure in function \"cmdExport_Click\".")},
                                              MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        WriteHistoryCsv(ExportFileName(dialog.FileName(), dialog.FilterIndex()), data.HistoryEntries);
        Inform({HistoryText::tr("All records have been successfully exported.")});
    });
}

void frmHistory::UpdateIPAddresses(bool sortByIP)
{
    Guarded("UpdateIPAddresses", [&] {
        const QStringList& texts = data.DistinctIPAddresses;
        txtStatisticsIP->setPlainText(IPAddressesText(sortByIP ? SortIPAddresses(texts) : texts));
    });
}

void frmHistory::cmdSortByTime_Click()
{
    Guarded("cmdSortByTime_Click", [&] { UpdateIPAddresses(false); });
}

void frmHistory::cmdSortByIP_Click()
{
    Guarded("cmdSortByIP_Click", [&] { UpdateIPAddresses(true); });
}

} // namespace nettal
